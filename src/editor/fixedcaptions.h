// The commands on the fixed captions of the current sheet: choosing the caption to format, its
// font face, size, style and colour (each a step of the history), and the texts of all ten captions.
#pragma once

#include "fontformatting.h"

#include <array>

namespace cs {

// The texts of fixed labels 1..10 at [1..10].
using FixedCaptionTexts = std::array<QByteArray, FixedLabelCount + 1>;

class FixedCaptions {
public:
    explicit FixedCaptions(FormatContext context) : c_(context), font_(context, Formatted::SelectedCaption) {}

    // A click on a caption: label 5..10.
    void select(int label);
    void setFontName(const QString& text) { font_.setFontName(text); }
    void setFontSize(const QString& text) { font_.setFontSize(text); }
    void chooseFont();
    void chooseColor();

    FixedCaptionTexts texts() const;
    // What the caption editor registers; recorded nowhere in the history.
    void setTexts(const FixedCaptionTexts& texts);

private:
    FixedLabel& label();

    FormatContext c_;
    FontFormatting font_;
};

} // namespace cs
