// The font commands that keys and fixed captions share, written once over what is formatted: the
// font dialog, the font name box, the size box and a colour. A change is recorded with its old
// values before it is written, and what is formatted is shown again.
#pragma once

#include "formathost.h"

#include <cstdint>

namespace cs {

// The font of what is formatted, as it stands in the book.
struct FontFields {
    QByteArray& name;
    Color& color;
    FontStyleSet& style;
    std::int32_t& size;
};

// What is formatted: the selected key or the selected fixed caption of the current sheet.
class FormatTarget {
public:
    virtual ~FormatTarget() = default;
    virtual FontFields font() = 0;
    // Before changed values are written: the kinds about to change, kept with their old values.
    virtual void record(UndoKinds kinds) = 0;
    // Shown again as stored; a box that holds what was not taken goes back to it.
    virtual void show() = 0;
    // The key position or caption number, for a run of size-box edits.
    virtual int number() const = 0;
};

class FontFormatting {
public:
    FontFormatting(FormatContext context, FormatTarget& target) : c_(context), target_(target) {}

    void chooseFont();
    // The text of the font name box, typed or chosen.
    void setFontName(const QString& text);
    // The text of the size box, on every change.
    void setFontSize(const QString& text);
    // The colour dialog for one colour of what is formatted.
    void chooseColor(Color& field, UndoKinds kind);
    // Shown again and announced as written.
    void changed();

private:
    FormatContext c_;
    FormatTarget& target_;
    SizeEntryRun sizeRun_;
};

} // namespace cs
