// The commands that change how the selected key looks: colours, font face, size and style, and
// the text's alignment. Each writes the key, records the old value for undo and has the key shown
// again; none moves the selection or closes the key editor.
#pragma once

#include "formathost.h"

namespace cs {

class KeyFormatting {
public:
    struct Host {
        std::function<void()> showKey;      // the selected key, its cell and the format controls
        std::function<void()> bookChanged;
    };

    KeyFormatting(FormatContext context, Host host) : c_(context), host_(std::move(host)) {}

    void chooseBackColor();
    void chooseTextColor();
    void chooseFont();
    // The text of the font name box, typed or chosen.
    void setFontName(const QString& text);
    // The text of the size box, on every change.
    void setFontSize(const QString& text);
    // Enlarge (+1) and shrink (-1), within 8..72.
    void stepFontSize(int delta);
    void toggleStyle(FontStyleSet flag);
    void setAlignment(TextAlignment alignment);
    void setLayout(TextLayout layout);

private:
    KeyCell& key();
    void record(UndoKinds kinds);
    void changed();
    void chooseColor(Color KeyCell::*field, UndoKinds kind);
    void writeSize(int size);

    FormatContext c_;
    Host host_;
    SizeEntryRun sizeRun_;
};

} // namespace cs
