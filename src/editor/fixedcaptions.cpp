/*
 * Commands on the current sheet's captions take two routes. Font changes go through font_, which
 * looks up the caption by state.currentFixedLabel, so select decides what they act on. Texts are
 * copied out and written back directly, all ten together.
 */
#include "fixedcaptions.h"

namespace cs {

FixedLabel& FixedCaptions::label()
{
    return c_.doc.sheet().fixedLabels[c_.doc.state.currentFixedLabel];
}

void FixedCaptions::select(int number)
{
    // The number becomes an index into fixedLabels, so one outside the range is dropped and the
    // previous selection stays.
    if (number < 1 || number > FixedLabelCount)
        return;
    c_.doc.state.currentFixedLabel = number;
    font_.show();
}

void FixedCaptions::chooseFont()
{
    c_.events.closeEditorFirst();
    font_.chooseFont();
}

void FixedCaptions::chooseColor()
{
    c_.events.closeEditorFirst();
    font_.chooseColor(label().textColor, UndoKind::TextColor);
}

FixedCaptionTexts FixedCaptions::texts() const
{
    FixedCaptionTexts texts;
    for (int j = 1; j <= FixedLabelCount; ++j)
        texts[static_cast<size_t>(j)] = c_.doc.sheet().fixedLabels[j].text;
    return texts;
}

void FixedCaptions::setTexts(const FixedCaptionTexts& texts)
{
    bool any = false;
    for (int j = 1; j <= FixedLabelCount; ++j) {
        QByteArray& text = c_.doc.sheet().fixedLabels[j].text;
        if (text != texts[static_cast<size_t>(j)]) {
            text = texts[static_cast<size_t>(j)];
            any = true;
        }
    }
    font_.show();
    // The captions are redrawn in any case, but the book counts as written only when at least one
    // text differed.
    if (any)
        c_.events.bookWritten();
}

} // namespace cs
