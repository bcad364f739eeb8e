// The open document as the editor works on it: the sheet book and the state kept beside it.
// The editor session owns it for the life of the process; its commands write it, views read it.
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
