// The sheet book as JSON for scripts: field names as in the book, texts as Unicode, alignment and
// layout as their file words, every number an integer.
#pragma once

#include "model/sheetbook.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace cs {

struct JsonError {
    QString place;   // e.g. "sheets[3].keys[12].line1"
    QString message;
    QString describe() const;
};

// Fails when a text of the book is not valid code page 932.
std::optional<JsonError> bookToJson(const SheetBook& book, QJsonObject& out);

// Fills a book that the caller has reset; fields that are missing keep their reset values.
std::optional<JsonError> bookFromJson(const QJsonObject& root, SheetBook& book);

} // namespace cs
