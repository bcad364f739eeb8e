/*
 * Finds the command behind a tool button's number through a fixed switch, so that 221 gives Copy;
 * a number without a case, such as the 0 that marks a separator, gives an empty optional.
 */
#include "commands.h"

namespace cs {

std::optional<Command> toolCommand(int number)
{
    switch (number) {
    case 111: return Command::New;
    case 112: return Command::Open;
    case 113: return Command::Save;
    case 131: return Command::PrintPosition;
    case 132: return Command::Preview;
    case 133: return Command::Print;
    case 311: return Command::SelectBackground;
    case 221: return Command::Copy;
    case 222: return Command::Cut;
    case 223: return Command::Paste;
    case 231: return Command::CopyAll;
    case 232: return Command::CutAll;
    case 233: return Command::PasteAll;
    case 411: return Command::KeyBackColor;
    case 412: return Command::KeyTextColor;
    case 511: return Command::FixedTextColor;
    default: return std::nullopt;
    }
}

} // namespace cs
