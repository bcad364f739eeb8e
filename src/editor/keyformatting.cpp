#include "keyformatting.h"

#include "model/cp932.h"

#include <algorithm>

namespace cs {

KeyCell& KeyFormatting::key()
{
    return selectedKey(c_.doc.book, c_.doc.state);
}

void KeyFormatting::record(UndoKinds kinds)
{
    c_.clipboard.recordKeyUndo(kinds, key());
}

void KeyFormatting::changed()
{
    host_.showKey();
    host_.bookChanged();
}

void KeyFormatting::chooseColor(Color KeyCell::*field, UndoKinds kind)
{
    if (!c_.desktop.choices)
        return;
    const std::optional<Color> chosen = c_.desktop.choices->chooseColor(key().*field);
    if (!chosen)
        return;
    if (*chosen == key().*field) {
        host_.showKey();
        return;
    }
    record(kind);
    key().*field = *chosen;
    changed();
}

void KeyFormatting::chooseBackColor()
{
    chooseColor(&KeyCell::backColor, UndoKind::BackColor);
}

void KeyFormatting::chooseTextColor()
{
    chooseColor(&KeyCell::textColor, UndoKind::TextColor);
}

void KeyFormatting::chooseFont()
{
    const KeyCell& k = key();
    const FontChoice initial{cp932::toDisplay(k.fontName), k.textColor, k.fontStyle, k.fontSize};
    const std::optional<FontDialogAnswer> answer = askFont(c_, initial);
    if (!answer)
        return;
    const FontChoice* chosen = &answer->choice;
    const std::optional<QByteArray>& face = answer->face;

    UndoKinds kinds = 0;
    if (face && *face != k.fontName)
        kinds |= UndoKind::FontName;
    if (chosen->color != k.textColor)
        kinds |= UndoKind::TextColor;
    if (chosen->style != k.fontStyle)
        kinds |= UndoKind::FontStyle;
    if (chosen->size != k.fontSize)
        kinds |= UndoKind::FontSize;
    // A confirmed dialog that changes nothing leaves the undo record and any pending copy alone.
    if (!kinds)
        return;

    record(kinds);
    KeyCell& target = key();
    if (kinds & UndoKind::FontName)
        target.fontName = *face;
    if (kinds & UndoKind::TextColor)
        target.textColor = chosen->color;
    if (kinds & UndoKind::FontStyle)
        target.fontStyle = chosen->style;
    if (kinds & UndoKind::FontSize)
        target.fontSize = limitedFontSize(chosen->size);
    changed();
}

void KeyFormatting::setFontName(const QString& text)
{
    KeyCell& k = key();
    if (text == cp932::toDisplay(k.fontName))
        return;
    const std::optional<QByteArray> name = cp932::encode(text);
    if (!name || !isPrinterFont(c_.fonts, text)) {
        // The box goes back to the key's font.
        host_.showKey();
        return;
    }
    record(UndoKind::FontName);
    k.fontName = *name;
    changed();
}

void KeyFormatting::writeSize(int size)
{
    key().fontSize = size;
    changed();
}

void KeyFormatting::setFontSize(const QString& text)
{
    // Text that is no number (an emptied box, a letter) changes nothing and stays for typing on.
    const std::optional<long long> typed = sizeBoxNumber(text);
    if (!typed)
        return;
    const int size = limitedFontSize(*typed);
    if (size == key().fontSize) {
        if (size != *typed)
            host_.showKey();
        return;
    }
    // Typing "12" passes through 1; one Undo still goes back to the size before the typing.
    const DocumentState& s = c_.doc.state;
    const int target = s.currentKey - s.keyNumberOffset;
    if (!sizeRun_.continues(c_.clipboard, s.currentSheet, target)) {
        record(UndoKind::FontSize);
        sizeRun_.started(c_.clipboard, s.currentSheet, target);
    }
    writeSize(size);
}

void KeyFormatting::stepFontSize(int delta)
{
    const int size = std::clamp(key().fontSize + delta, 8, 72);
    if (size == key().fontSize) {
        host_.showKey();
        return;
    }
    record(UndoKind::FontSize);
    writeSize(size);
}

void KeyFormatting::toggleStyle(FontStyleSet flag)
{
    record(UndoKind::FontStyle);
    key().fontStyle = static_cast<FontStyleSet>(key().fontStyle ^ flag);
    changed();
}

void KeyFormatting::setAlignment(TextAlignment alignment)
{
    if (key().alignment == alignment)
        return;
    record(UndoKind::Alignment);
    key().alignment = alignment;
    changed();
}

void KeyFormatting::setLayout(TextLayout layout)
{
    if (key().layout == layout)
        return;
    record(UndoKind::Layout);
    key().layout = layout;
    changed();
}

} // namespace cs
