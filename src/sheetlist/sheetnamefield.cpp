/*
 * Applies the sheet name's byte limit to a general entry field.
 */
#include "sheetnamefield.h"

#include "editor/sheetsettings.h"

namespace cs {

SheetNameField::SheetNameField(QWidget* parent) : EntryField(parent)
{
    setByteLimit(SheetNameMaxBytes);
}

} // namespace cs
