/*
 * Applies size, style, alignment and layout to the selected key, with font_.record before the
 * write, while the old value is still there, and font_.changed after it.
 */
#include "keyformatting.h"

#include <algorithm>

namespace cs {

KeyCell& KeyFormatting::key()
{
    return selectedKey(c_.doc.book, c_.doc.state);
}

void KeyFormatting::stepFontSize(int delta)
{
    // At 72 a step of +1 clamps back to 72, so no undo step is recorded.
    const int size = std::clamp(key().fontSize + delta, 8, 72);
    if (size == key().fontSize) {
        font_.show();
        return;
    }
    font_.record(UndoKind::FontSize);
    key().fontSize = size;
    font_.changed();
}

void KeyFormatting::toggleStyle(FontStyleSet flag)
{
    font_.record(UndoKind::FontStyle);
    // Exclusive or flips just the given flag: set becomes clear, clear becomes set, and the other
    // styles stay.
    key().fontStyle = static_cast<FontStyleSet>(key().fontStyle ^ flag);
    font_.changed();
}

void KeyFormatting::setAlignment(TextAlignment alignment)
{
    if (key().alignment == alignment)
        return;
    font_.record(UndoKind::Alignment);
    key().alignment = alignment;
    font_.changed();
}

void KeyFormatting::setLayout(TextLayout layout)
{
    if (key().layout == layout)
        return;
    font_.record(UndoKind::Layout);
    key().layout = layout;
    font_.changed();
}

} // namespace cs
