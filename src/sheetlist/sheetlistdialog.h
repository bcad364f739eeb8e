// The sheet list register: all 40 sheets with their names and phone types in two columns,
// edited together and stored only when the user registers them.
#pragma once

#include "editor/sheetrows.h"
#include "widgets/focuskeys.h"

#include <array>
#include <optional>

class QPushButton;
class QRadioButton;

namespace cs {

class BusyPointer;
class SheetNameField;

class TfrmNaisen : public FocusStepDialog {
    Q_OBJECT
public:
    TfrmNaisen(const SheetRows& rows, const QString& workDir, BusyPointer* busy, QWidget* parent = nullptr);

    // What was registered, or nothing when the dialog was cancelled or closed.
    const std::optional<SheetRows>& registered() const { return registered_; }

    // Runs the dialog modally.
    static std::optional<SheetRows> run(const SheetRows& rows, const QString& workDir, BusyPointer* busy,
                                        QWidget* parent);

    // In order: register, cancel, then each row's name field and its checked phone type button.
    QList<QWidget*> focusStops() const;

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildColumn(int firstSheet, int left);
    void fill();
    void registerRows();

    SheetRows rows_;
    QString workDir_;
    BusyPointer* busy_;
    QPushButton* registerButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    std::array<SheetNameField*, SheetCount> names_{};
    std::array<QRadioButton*, SheetCount> thirty_{};
    std::array<QRadioButton*, SheetCount> eighteen_{};
    std::optional<SheetRows> registered_;
    bool filled_ = false;
};

} // namespace cs
