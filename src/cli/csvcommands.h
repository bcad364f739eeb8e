// The subcommands that exchange a book's sheet names, phone types and key lines with a
// spreadsheet: csv-export and csv-import.
#pragma once

#include "commands.h"

namespace cs::cli {

void appendCsvCommands(std::vector<Subcommand>& table);

} // namespace cs::cli
