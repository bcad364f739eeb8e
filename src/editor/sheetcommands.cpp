// Moving between the sheets of the book and registering their names and phone types.
#include "session.h"

namespace cs {

SheetRows sheetRowsOf(const SheetBook& book)
{
    SheetRows rows;
    for (int i = 1; i <= SheetCount; ++i)
        rows[static_cast<size_t>(i - 1)] = SheetRow{book.sheets[i].name, book.sheets[i].phoneType};
    return rows;
}

void EditorSession::switchToSheet(int sheet)
{
    if (!decltype(doc_.book.sheets)::contains(sheet))
        return;
    closeKeyEditor();
    DocumentState& s = doc_.state;
    emit keyChanged(s.currentKey);
    s.currentSheet = sheet;
    // The selection always starts on the first key, also when the layout stays as it was.
    const PhoneType type = doc_.sheet().phoneType == PhoneType::Buttons30 ? PhoneType::Buttons30 : PhoneType::Buttons18;
    s.keyNumberOffset = keyNumberOffsetFor(type);
    s.currentKey = firstPositionFor(type);
    showWholeSheet();
}

void EditorSession::closeSheetList(const std::optional<SheetRows>& registered)
{
    closeKeyEditor();
    if (registered) {
        bool changed = false;
        for (int i = 1; i <= SheetCount; ++i) {
            const SheetRow& row = (*registered)[static_cast<size_t>(i - 1)];
            Sheet& sheet = doc_.book.sheets[i];
            // Only the two named types can be registered: anything else is shown as 18 buttons.
            const PhoneType type = row.phoneType == PhoneType::Buttons30 ? PhoneType::Buttons30 : PhoneType::Buttons18;
            changed = changed || sheet.name != row.name || sheet.phoneType != type;
            sheet.name = row.name;
            sheet.phoneType = type;
        }
        if (changed)
            emit bookChanged();
    }
    showSheetHeader();
    emit keysChanged();
    emit selectionChanged();
}

} // namespace cs
