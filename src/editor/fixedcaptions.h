// The commands on the fixed captions of the current sheet: choosing the caption to format, its
// font face, size, style and colour (recorded for undo), and the texts of all ten captions.
#pragma once

#include "formathost.h"

#include <array>

namespace cs {

// The texts of fixed labels 1..10 at [1..10].
using FixedCaptionTexts = std::array<QByteArray, FixedLabelCount + 1>;

class FixedCaptions {
public:
    struct Host {
        std::function<void()> showFixedLabels;
        std::function<void()> bookChanged;
        std::function<void()> closeKeyEditor;
    };

    FixedCaptions(FormatContext context, Host host) : c_(context), host_(std::move(host)) {}

    // A click on a caption: label 5..10.
    void select(int label);
    void setFontName(const QString& text);
    void setFontSize(const QString& text);
    void chooseFont();
    void chooseColor();

    FixedCaptionTexts texts() const;
    // What the caption editor registers; recorded nowhere for undo.
    void setTexts(const FixedCaptionTexts& texts);

private:
    FixedLabel& label();
    void record(UndoKinds kinds);
    void changed();

    FormatContext c_;
    Host host_;
    SizeEntryRun sizeRun_;
};

} // namespace cs
