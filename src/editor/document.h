// The open document as the editor works on it: the sheet book and the state kept beside it.
// The main window owns one for the life of the process; the view and every command share it.
#pragma once

#include "model/sheetbook.h"

namespace cs {

struct EditorDocument {
    SheetBook book;
    DocumentState state;

    Sheet& sheet() { return book.sheets[state.currentSheet]; }
    const Sheet& sheet() const { return book.sheets[state.currentSheet]; }
};

} // namespace cs
