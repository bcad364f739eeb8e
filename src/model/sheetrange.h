// Which sheets a job prints: a range typed as "1-5,8" on the command line or in the PDF dialog,
// the print dialog's pages (sheet numbers), or every sheet that is in use.
#pragma once

#include "sheetbook.h"

#include <QList>
#include <QString>
#include <optional>

namespace cs {

// Sheet numbers 1..40 in the order written, from a list of numbers and ranges "A-B" (A <= B)
// separated by commas. Nothing, with *error saying what is wrong, for an empty text, a number
// outside 1..40, a range that runs backwards, a sheet named twice or anything else.
std::optional<QList<int>> parseSheetRange(const QString& text, QString* error);

// A sheet in use has a name or a text in one of its keys.
bool sheetInUse(const Sheet& sheet);
// The sheets in use, in order.
QList<int> sheetsInUse(const SheetBook& book);

// first..last.
QList<int> sheetSpan(int first, int last);

} // namespace cs
