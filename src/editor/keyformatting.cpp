#include "keyformatting.h"

#include <algorithm>

namespace cs {

KeyCell& KeyFormatting::key()
{
    return selectedKey(c_.doc.book, c_.doc.state);
}

FontFields KeyFormatting::font()
{
    KeyCell& k = key();
    return FontFields{k.fontName, k.textColor, k.fontStyle, k.fontSize};
}

void KeyFormatting::record(UndoKinds kinds)
{
    c_.clipboard.recordKeyUndo(kinds, key());
}

void KeyFormatting::show()
{
    c_.events.redrawKey(c_.doc.state.currentKey);
}

int KeyFormatting::number() const
{
    return c_.doc.state.currentKey - c_.doc.state.keyNumberOffset;
}

void KeyFormatting::stepFontSize(int delta)
{
    const int size = std::clamp(key().fontSize + delta, 8, 72);
    if (size == key().fontSize) {
        show();
        return;
    }
    record(UndoKind::FontSize);
    key().fontSize = size;
    font_.changed();
}

void KeyFormatting::toggleStyle(FontStyleSet flag)
{
    record(UndoKind::FontStyle);
    key().fontStyle = static_cast<FontStyleSet>(key().fontStyle ^ flag);
    font_.changed();
}

void KeyFormatting::setAlignment(TextAlignment alignment)
{
    if (key().alignment == alignment)
        return;
    record(UndoKind::Alignment);
    key().alignment = alignment;
    font_.changed();
}

void KeyFormatting::setLayout(TextLayout layout)
{
    if (key().layout == layout)
        return;
    record(UndoKind::Layout);
    key().layout = layout;
    font_.changed();
}

} // namespace cs
