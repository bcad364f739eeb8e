// The commands of the main window and the table that runs them. Menu items, tool buttons and the
// buttons of the settings group all run commands through the table, so a test can put its own
// work behind any control.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

namespace cs {

enum class Command {
    // File menu
    New, Open, Save, SelectSheet, SheetList, ImportSheetList, ExportSheetList, PrintPosition, Preview, Print, ExportPdf, Exit,
    // Edit menu
    Undo, Redo, Deselect, CopyFormat, PasteFormat, Copy, Cut, Paste, CopyAll, CutAll, PasteAll,
    // Fixed caption and Help menus
    EditFixedCaptions, Help, Version,
    // Buttons of the settings group
    SelectBackground, RemoveBackground, KeyBackColor, KeyTextColor, KeyFont, FixedFont, FixedTextColor,
    // Key formatting on the tool bar
    FontLarger, FontSmaller, Bold, Italic, Underline,
    AlignLeft, AlignCenter, AlignRight, LayoutTop, LayoutMiddle, LayoutBottom,
    Count
};

constexpr std::size_t CommandCount = static_cast<std::size_t>(Command::Count);

class CommandTable {
public:
    void set(Command command, std::function<void()> handler) { handlers_[index(command)] = std::move(handler); }
    void run(Command command) const
    {
        if (const auto& handler = handlers_[index(command)])
            handler();
    }

private:
    static std::size_t index(Command command) { return static_cast<std::size_t>(command); }
    std::array<std::function<void()>, CommandCount> handlers_;
};

} // namespace cs
