// The .tmr sheet book file: 40 blocks of 326 lines in code page 932, every block starting with
// the format mark. Reading replaces the whole book; writing writes the whole book.
#pragma once

#include "fileerror.h"
#include "sheetbook.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace cs {

inline constexpr char FormatMark[] = "CardScriberV2.0";
constexpr int LinesPerBlock = 326;

// A real book is about 100 KB; anything this far beyond it is no book, and reading it would only
// cost memory and time (a single line of a gigabyte is a single string of a gigabyte).
constexpr qint64 MaxSheetBookFileBytes = 16LL * 1024 * 1024;

struct FormatCheck {
    bool hasMark = false;
    std::optional<FileError> error;
};

// True when the first line of the file is exactly the format mark. Reads only the few bytes the
// mark needs, whatever the size of the file.
FormatCheck hasFormatMark(const QString& path);

// Reads the 40 blocks into a book the caller has reset with resetBook. On an error the book keeps
// what was read before the failing line and its reset values after it. A file larger than
// MaxSheetBookFileBytes is refused before anything is read.
//
// A file that ends before the last line of sheet 40 is no error: the values past its end read as
// empty and 0. When endedEarlyInSheet is given it receives the sheet (1..40) that was being read
// when the file ended, or 0 when the file held every line.
std::optional<FileError> readSheetBook(const QString& path, SheetBook& book, int* endedEarlyInSheet = nullptr);

// The same reader over bytes already in memory (the tests and the tools use it).
std::optional<FileError> readSheetBookBytes(const QByteArray& bytes, SheetBook& book,
                                            int* endedEarlyInSheet = nullptr);

// "ファイルが大きすぎます…": the message for a file beyond MaxSheetBookFileBytes.
QString bookFileTooLargeText(qint64 bytes);

// "ファイルが途中で終わっています…": what to tell about a book that ended in the sheet.
QString bookEndedEarlyText(int sheet);

// A text of the book whose bytes code page 932 cannot decode. The book keeps such bytes as they
// are (they are written back unchanged), but they cannot be shown or exchanged as text.
struct UndecodableText {
    int sheet = 0;       // 1..40
    int fixedLabel = 0;  // 1..10 for a caption's field, else 0
    int key = 0;         // 1..30 for a key's field, else 0
    const char* field = "";  // the field's name: "name", "text", "line1"...

    // Where it is, in the form the JSON of cardscriber-cli names places: "sheets[1].keys[2].line2".
    QString place() const;
};

// Every such text, in the order of the file.
std::vector<UndecodableText> undecodableTexts(const SheetBook& book);

// "シート 2 のキー 3 の line2（sheets[1].keys[2].line2）に…": what to tell about one.
QString undecodableTextMessage(const UndecodableText& text);

// The file's bytes for a book: CR LF after every line.
QByteArray sheetBookBytes(const SheetBook& book);

// Writes the whole book. The file is replaced only once everything has been written, so a failed
// write leaves an existing file as it was.
std::optional<FileError> writeSheetBook(const QString& path, const SheetBook& book);

// File words of the byte-wide enums; nullptr for a value without a word.
const char* alignmentWord(TextAlignment a);
const char* layoutWord(TextLayout l);
std::optional<TextAlignment> alignmentFromWord(QByteArrayView word);
std::optional<TextLayout> layoutFromWord(QByteArrayView word);

} // namespace cs
