// The subcommands that work on a sheet book file: check, export, import.
#pragma once

#include "commands.h"

namespace cs::cli {

void appendBookCommands(std::vector<Subcommand>& table);

} // namespace cs::cli
