// The subcommands that draw: render (a sheet of a book, as printed or as previewed) and
// calibration (the reference cross alone), to PNG or PDF.
#pragma once

#include "commands.h"

namespace cs::cli {

void appendRenderCommands(std::vector<Subcommand>& table);

} // namespace cs::cli
