// The subcommands that work on a sheet book file: check, export, import.
#pragma once

#include "commands.h"
#include "model/sheetbook.h"

namespace cs::cli {

void appendBookCommands(std::vector<Subcommand>& table);

// Reads a book the way the program's Open does: existence, format mark, then the blocks. On a
// fault the reason goes to the error stream and the result is false. A book that ends early is
// read like the program reads it, with a warning on the error stream; endedEarlyInSheet, when
// given, receives the sheet it ended in (0 for a whole file).
bool loadBook(const QString& path, SheetBook& book, const Io& io, int* endedEarlyInSheet = nullptr);

// Writes all the bytes to the device and makes sure they left the process; false (with a message
// on the error stream, naming the output) when they could not be written.
bool writeOutput(QIODevice* out, const QByteArray& bytes, const QString& name, const Io& io);

// Writes the bytes to the named output: a regular file is replaced only once everything is
// written (a failed write leaves the old one); a device or a pipe is written straight. False,
// with the message on the error stream, when it could not be written.
bool writeOutputFile(const QString& output, const QByteArray& bytes, const Io& io);

} // namespace cs::cli
