// What the key and caption format commands need from the session they run in: the printer's
// font names, the dialogs, the clipboard that records a change, and the session's events.
#pragma once

#include "clipboard.h"
#include "desktop/dialogs.h"
#include "document.h"
#include "history.h"
#include "sessionevents.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace cs {

struct PrinterFontLists {
    QStringList all;     // every font name the printer offers
    QStringList usable;  // those with a double-byte character in their name
};

struct FormatContext {
    EditorDocument& doc;
    KeyClipboard& clipboard;
    const EditHistory& history;
    SessionEvents& events;
    const Desktop& desktop;
    const PrinterFontLists& fonts;
};

// Whole-number reading of a size box's text, as typed (surrounding blanks allowed).
std::optional<long long> sizeBoxNumber(const QString& text);
// A size limited to 1..72.
int limitedFontSize(long long size);
// The name in the printer's complete font list, compared without regard to letter case.
bool isPrinterFont(const PrinterFontLists& fonts, const QString& name);

// The font dialog's answer, with the face it names when that face can hold Japanese text.
struct FontDialogAnswer {
    FontChoice choice;
    std::optional<QByteArray> face;
};
// Asks the font dialog from initial; a face without a double-byte character is not taken (the
// other choices still are) and the user is told so; the face left as it was is not taken either,
// without a word. Nothing when cancelled or without a dialog.
std::optional<FontDialogAnswer> askFont(const FormatContext& c, const FontChoice& initial);

// A run of size-box edits on one target keeps one step: the size before the run, as long as that
// step is still the last one.
class SizeEntryRun {
public:
    bool continues(const EditHistory& history, int sheet, int target) const
    {
        return active_ && history.revision() == stamp_ && sheet == sheet_ && target == target_;
    }
    void started(const EditHistory& history, int sheet, int target)
    {
        active_ = true;
        stamp_ = history.revision();
        sheet_ = sheet;
        target_ = target;
    }

private:
    bool active_ = false;
    std::uint64_t stamp_ = 0;
    int sheet_ = 0;
    int target_ = 0;
};

} // namespace cs
