// The subcommand that prints: a sheet of a book, or the calibration cross, through a CUPS queue,
// with the same jobs as the program's print commands.
#pragma once

#include "commands.h"

namespace cs::cli {

void appendPrintCommands(std::vector<Subcommand>& table);

} // namespace cs::cli
