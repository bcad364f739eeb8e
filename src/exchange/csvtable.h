// Comma-separated tables as spreadsheets write them (RFC 4180): cells as the bytes between the
// separators, quotes taken off. The bytes are not decoded here, so a code page 932 file and a
// UTF-8 one parse alike: neither puts a comma, a quote or a line end inside a character.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

namespace cs::csv {

using Record = std::vector<QByteArray>;

struct ParseError {
    int row = 0;     // 1-based record of the table
    int column = 0;  // 1-based cell of the record
};

struct Table {
    std::vector<Record> records;
    std::optional<ParseError> unclosedQuote;  // a quoted cell that the file never closes
};

// The records of the text. CR LF, LF and a lone CR all end a record outside quotes and are kept
// as they are inside them; a missing line end after the last record is no fault. A quote inside
// an unquoted cell, or after a closing quote, is taken as a character, as the spreadsheets do.
Table parse(QByteArrayView text);

// A cell as it goes into a file: quoted, with its quotes doubled, when it holds a comma, a quote
// or a line end; otherwise as it is.
void appendCell(QByteArray& out, QByteArrayView cell);

} // namespace cs::csv
