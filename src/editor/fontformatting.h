// The font commands that keys and fixed captions share, written once over what is formatted: the
// font dialog, the font name box, the size box and a colour. A change is recorded with its old
// values before it is written, and what is formatted is shown again.
#pragma once

#include "formathost.h"

#include <cstdint>

namespace cs {

// What is formatted: the selected key or the selected fixed caption of the current sheet.
enum class Formatted { SelectedKey, SelectedCaption };

// The font of what is formatted, as it stands in the book.
struct FontFields {
    QByteArray& name;
    Color& color;
    FontStyleSet& style;
    std::int32_t& size;
};

class FontFormatting {
public:
    FontFormatting(FormatContext context, Formatted what) : c_(context), what_(what) {}

    void chooseFont();
    // The text of the font name box, typed or chosen.
    void setFontName(const QString& text);
    // The text of the size box, on every change.
    void setFontSize(const QString& text);
    // The colour dialog for one colour of what is formatted.
    void chooseColor(Color& field, UndoKinds kind);

    // Before changed values are written: the kinds about to change, kept with their old values.
    void record(UndoKinds kinds);
    // Shown again as stored; a box that holds what was not taken goes back to it.
    void show();
    // Shown again and announced as written.
    void changed();

private:
    FontFields fields();
    // The key position or caption number, for a run of size-box edits.
    int number() const;

    FormatContext c_;
    Formatted what_;
    SizeEntryRun sizeRun_;
};

} // namespace cs
