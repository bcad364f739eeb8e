// The subcommands that work on a sheet book file: check, export, import.
#pragma once

#include "commands.h"
#include "model/sheetbook.h"

namespace cs::cli {

void appendBookCommands(std::vector<Subcommand>& table);

// What a book that opened was short of. Every command hears of it the same way, as warnings on the
// error stream from loadBook; check fails on any of it, export on what JSON cannot hold, and the
// commands that draw the book go on, as the program's Open does.
struct LoadNotes {
    int endedEarlyInSheet = 0;  // the sheet the file ended in, 0 for a whole file
    int undecodableTexts = 0;   // texts whose bytes code page 932 cannot decode (drawn with U+FFFD)
    bool whole() const { return endedEarlyInSheet == 0 && undecodableTexts == 0; }
};

// Reads a book the way the program's Open does: existence, format mark, then the blocks. On a
// fault the reason goes to the error stream and the result is false. A book that ends early or
// holds texts code page 932 cannot decode is read like the program reads it, with a warning for
// each on the error stream; notes, when given, receives them.
bool loadBook(const QString& path, SheetBook& book, const Io& io, LoadNotes* notes = nullptr);

// Writes all the bytes to the device and makes sure they left the process; false (with a message
// on the error stream, naming the output) when they could not be written.
bool writeOutput(QIODevice* out, const QByteArray& bytes, const QString& name, const Io& io);

// Writes the bytes to the named output: a regular file is replaced only once everything is
// written (a failed write leaves the old one); a device or a pipe is written straight. False,
// with the message on the error stream, when it could not be written.
bool writeOutputFile(const QString& output, const QByteArray& bytes, const Io& io);

} // namespace cs::cli
