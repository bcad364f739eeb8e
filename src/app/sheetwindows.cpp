// The main window's side of the two sheet dialogs: it runs them over the book and hands what the
// user chose to the editor session.
#include "mainwindow.h"

#include "editor/session.h"
#include "editor/sheetview.h"
#include "sheetlist/sheetlistdialog.h"
#include "sheetlist/sheetselectiondialog.h"

namespace cs {

// A name typed into the name box is stored as the box loses the focus, which a menu command does
// not take from it: it is stored here, so the dialog shows it and registering does not undo it.
void TfrmPrint30::storeTypedSheetName()
{
    session_->storeSheetName(view_->nameBox()->text());
}

void TfrmPrint30::chooseSheet()
{
    storeTypedSheetName();
    const EditorDocument& doc = session_->document();
    const int chosen = TfrmIchiran::chooseSheet(doc.book, doc.state.currentSheet, workDir_, desktop_.busy, this);
    if (chosen != 0)
        session_->switchToSheet(chosen);
}

void TfrmPrint30::openSheetList()
{
    storeTypedSheetName();
    const std::optional<SheetRows> registered =
        TfrmNaisen::run(sheetRowsOf(session_->document().book), workDir_, desktop_.busy, this);
    session_->closeSheetList(registered);
    view_->nameBox()->setFocus(Qt::OtherFocusReason);
}

} // namespace cs
