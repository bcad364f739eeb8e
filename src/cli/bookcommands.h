// The subcommands that work on a sheet book file: check, export, import.
#pragma once

#include "commands.h"
#include "model/sheetbook.h"

namespace cs::cli {

void appendBookCommands(std::vector<Subcommand>& table);

// Reads a book the way the program's Open does: existence, format mark, then the blocks. On a
// fault the reason goes to the error stream and the result is false.
bool loadBook(const QString& path, SheetBook& book, const Io& io);

} // namespace cs::cli
