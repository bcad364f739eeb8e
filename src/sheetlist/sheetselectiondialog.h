// The sheet selection dialog: the 40 sheets by number and name in two columns, the current one
// preselected; the user decides by button, double click or Enter.
#pragma once

#include "model/sheetbook.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace cs {

class BusyPointer;

class TfrmIchiran : public QDialog {
    Q_OBJECT
public:
    TfrmIchiran(const SheetBook& book, int currentSheet, const QString& workDir, BusyPointer* busy,
                QWidget* parent = nullptr);

    // The sheet decided on, or 0 when the dialog was cancelled or closed.
    int chosenSheet() const { return chosen_; }
    QListWidget* list() const { return list_; }

    // Runs the dialog modally: the chosen sheet, or 0.
    static int chooseSheet(const SheetBook& book, int currentSheet, const QString& workDir, BusyPointer* busy,
                           QWidget* parent);

    // "(07) name": the entry of sheet i.
    static QString entryText(int sheet, const QByteArray& name);

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void decide();

    const SheetBook& book_;
    int currentSheet_;
    QString workDir_;
    BusyPointer* busy_;
    QListWidget* list_ = nullptr;
    int chosen_ = 0;
    bool filled_ = false;
};

} // namespace cs
