// The sheet list as a spreadsheet table: sheet names, phone types and the two lines of each key,
// read from and written to CSV so that an office's extension list and the book stay in step.
// Only those texts travel; fonts, colours, alignment, pictures and captions stay in the book.
#pragma once

#include "model/sheetbook.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace cs {

// The columns of the table, in file order.
enum class ListColumn { Sheet = 1, Name = 2, Type = 3, Key = 4, Line1 = 5, Line2 = 6 };
constexpr int ListColumnCount = 6;

// A sheet name is what the editor's name box accepts.
constexpr int ListNameMaxBytes = 16;
// A key line holds what fits the key's box at the smallest size of the size list (8 points):
// twelve half-width or six double-byte characters.
constexpr int ListKeyLineMaxBytes = 12;
// A list of 40 sheets of 30 keys is about 50 KB; far larger is no such list.
constexpr qint64 MaxSheetListBytes = 4LL * 1024 * 1024;

// Where and why a list was refused.
struct ListError {
    int row = 0;     // 1-based record of the table, the header being row 1
    int column = 0;  // 1-based, 0 when the fault is the row's as a whole
    QString message;
    // "3行目 5列（1行目）: …", the column with its header name.
    QString describe() const;
};

enum class ListEncoding { Cp932, Utf8 };

// One sheet row: the name, and the phone type when the row gives one.
struct ListSheetRow {
    int sheet = 0;
    QByteArray name;
    std::optional<PhoneType> type;
};

// One key row: the key's two lines.
struct ListKeyRow {
    int sheet = 0;
    int key = 0;
    QByteArray line1;
    QByteArray line2;
};

// A whole list that passed every check, with its texts in code page 932.
struct SheetList {
    ListEncoding encoding = ListEncoding::Cp932;
    std::vector<ListSheetRow> sheets;
    std::vector<ListKeyRow> keys;
};

struct ListRead {
    std::optional<SheetList> list;
    std::optional<ListError> error;  // the first fault, when list is empty
};

// Reads and checks the whole file against the book it is meant for (a key number is checked
// against the sheet's phone type, the one the file gives or else the book's). The encoding is
// found from the bytes: a UTF-8 byte order mark, or valid UTF-8 with a character beyond ASCII,
// is UTF-8; anything else is code page 932.
ListRead readSheetList(QByteArrayView bytes, const SheetBook& book);

// Writes the list's texts into the book; everything the list does not name stays as it was.
void applySheetList(const SheetList& list, SheetBook& book);

// Reads, checks and applies: the book changes only when the whole file is good.
std::optional<ListError> importSheetList(QByteArrayView bytes, SheetBook& book, SheetList* read = nullptr);

struct ListWrite {
    QByteArray bytes;
    std::optional<QString> error;  // a text of the book that the encoding cannot carry
};

// The list of a book: the header, a row for each of the 40 sheets, then a row for each key with
// text, in sheet and key order; CR LF after every row. Code page 932 as the book holds it, or
// UTF-8 with a byte order mark. A sheet of 18 buttons lists keys 1..18 only: its keys 19..30
// are not on the sheet, and the file could not give them back.
ListWrite sheetListBytes(const SheetBook& book, ListEncoding encoding);

// The header names of the columns, Japanese and English.
QString listColumnName(int column);
QString listColumnEnglishName(int column);

// "ファイルが大きすぎます…" for a list beyond MaxSheetListBytes.
QString sheetListTooLargeText(qint64 bytes);

} // namespace cs
