// The standard dialogs the commands use (files, pictures, colours, fonts) and the desktop's own
// services, behind interfaces so that every command also runs in a headless test.
#pragma once

#include "busypointer.h"
#include "jobdialogs.h"
#include "printdialogs.h"
#include "model/sheetbook.h"
#include "prompts.h"

#include <QString>
#include <functional>
#include <optional>

namespace cs {

struct FileFilter {
    QString description;  // e.g. "示名条片ﾌｧｲﾙ"
    QString pattern;      // e.g. "*.tmr"
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen file, or nothing when cancelled. startPath preselects a file (may be empty);
    // defaultSuffix is appended to a typed name without an extension.
    virtual std::optional<QString> openFile(const QString& startPath, const FileFilter& filter,
                                            const QString& defaultSuffix) = 0;
    // The save dialog does not ask about overwriting; the command does.
    virtual std::optional<QString> saveFile(const QString& startPath, const FileFilter& filter,
                                            const QString& defaultSuffix) = 0;
    // A BMP or JPEG picture, with a preview of the picture.
    virtual std::optional<QString> openPicture(const QString& startPath) = 0;
};

// What the font dialog shows and returns.
struct FontChoice {
    QString name;
    Color color = Black;
    FontStyleSet style = FontStyle::Plain;
    int size = 9;
};

class ChoiceDialogs {
public:
    virtual ~ChoiceDialogs() = default;
    // Any solid colour, preset to initial (0x00BBGGRR); nothing when cancelled.
    virtual std::optional<Color> chooseColor(Color initial) = 0;
    // Face, colour, style and size; nothing when cancelled.
    virtual std::optional<FontChoice> chooseFont(const FontChoice& initial) = 0;
};

class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // Opens the file in the desktop's application for it. When the desktop has no application for
    // it, or that cannot show it, `notShown` runs: at once, or once the desktop has answered.
    virtual void openDocument(const QString& path, std::function<void()> notShown) = 0;
};

// Everything of the desktop a command may need, handed down from main.
struct Desktop {
    Prompts* prompts = nullptr;
    FileDialogs* files = nullptr;
    ChoiceDialogs* choices = nullptr;
    BusyPointer* busy = nullptr;
    DocumentOpener* opener = nullptr;
    PrintDialogs* printDialogs = nullptr;  // null where the program has no print service
    JobDialogs* jobs = nullptr;            // null: long jobs show no progress window
};

} // namespace cs
