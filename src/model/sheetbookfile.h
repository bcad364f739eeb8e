// The .tmr sheet book file: 40 blocks of 326 lines in code page 932, every block starting with
// the format mark. Reading replaces the whole book; writing writes the whole book.
#pragma once

#include "fileerror.h"
#include "sheetbook.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace cs {

inline constexpr char FormatMark[] = "CardScriberV2.0";
constexpr int LinesPerBlock = 326;

struct FormatCheck {
    bool hasMark = false;
    std::optional<FileError> error;
};

// True when the first line of the file is exactly the format mark.
FormatCheck hasFormatMark(const QString& path);

// Reads the 40 blocks into a book the caller has reset with resetBook. On an error the book keeps
// what was read before the failing line and its reset values after it.
std::optional<FileError> readSheetBook(const QString& path, SheetBook& book);

// The same reader over bytes already in memory (the tests and the tools use it).
std::optional<FileError> readSheetBookBytes(const QByteArray& bytes, SheetBook& book);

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
