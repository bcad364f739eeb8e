// The version window: the program's icon, name and version, our notice and OK. It takes its place
// and title from the settings section Version whenever it becomes active, and OK writes them back.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace cs {

class BusyPointer;

inline constexpr int VersionClientWidth = 444;
inline constexpr int VersionClientHeight = 104;

class TfrmVersion : public QDialog {
    Q_OBJECT
public:
    TfrmVersion(const QString& workDir, BusyPointer* busy, QWidget* parent = nullptr);

    // Shows the window modally; it is destroyed by the caller when this returns.
    static void showVersion(const QString& workDir, BusyPointer* busy, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void readSettings();
    void confirm();

    QString workDir_;
    BusyPointer* busy_;
};

} // namespace cs
