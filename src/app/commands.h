// The commands of the main window and the table that maps each to its handler. Menu items,
// tool buttons and buttons of the settings group all run commands through the table, so the
// commands still to come plug in by registering handlers.
#pragma once

#include <QHash>
#include <functional>
#include <optional>

namespace cs {

enum class Command {
    New, Open, Save, SelectSheet, SheetList, PrintPosition, Preview, Print, Exit,
    Undo, Deselect, CopyFormat, PasteFormat, Copy, Cut, Paste, CopyAll, CutAll, PasteAll,
    EditFixedCaptions, Help, Version,
    SelectBackground, RemoveBackground, KeyBackColor, KeyTextColor, KeyFont, FixedFont, FixedTextColor,
};

// The command of a tool button's number (the digits after "ToolButton"); nothing for the
// buttons that have handlers of their own.
std::optional<Command> toolCommand(int number);

class CommandTable {
public:
    void set(Command command, std::function<void()> handler) { handlers_[command] = std::move(handler); }
    bool has(Command command) const { return handlers_.contains(command); }
    // A command without a handler does nothing.
    void run(Command command) const
    {
        const auto it = handlers_.constFind(command);
        if (it != handlers_.constEnd() && *it)
            (*it)();
    }

private:
    QHash<Command, std::function<void()>> handlers_;
};

} // namespace cs
