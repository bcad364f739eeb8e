// The commands that change how the selected key looks: colours, font face, size and style, and
// the text's alignment. Each records a step with the old value, writes the key and has it shown
// again; none moves the selection or closes the key editor.
#pragma once

#include "fontformatting.h"

namespace cs {

class KeyFormatting {
public:
    explicit KeyFormatting(FormatContext context) : c_(context), font_(context, Formatted::SelectedKey) {}

    void chooseBackColor() { font_.chooseColor(key().backColor, UndoKind::BackColor); }
    void chooseTextColor() { font_.chooseColor(key().textColor, UndoKind::TextColor); }
    void chooseFont() { font_.chooseFont(); }
    void setFontName(const QString& text) { font_.setFontName(text); }
    void setFontSize(const QString& text) { font_.setFontSize(text); }
    // Enlarge (+1) and shrink (-1), within 8..72.
    void stepFontSize(int delta);
    void toggleStyle(FontStyleSet flag);
    void setAlignment(TextAlignment alignment);
    void setLayout(TextLayout layout);

private:
    KeyCell& key();

    FormatContext c_;
    FontFormatting font_;
};

} // namespace cs
