// The names and phone types of all sheets, as the sheet list dialog shows and registers them.
#pragma once

#include "model/sheetbook.h"

#include <array>

namespace cs {

struct SheetRow {
    QByteArray name;
    PhoneType phoneType = PhoneType::Buttons18;
    bool operator==(const SheetRow&) const = default;
};

// Row i - 1 belongs to sheet i.
using SheetRows = std::array<SheetRow, SheetCount>;

SheetRows sheetRowsOf(const SheetBook& book);

} // namespace cs
