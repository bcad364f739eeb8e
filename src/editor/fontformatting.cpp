#include "fontformatting.h"

#include "model/cp932.h"

namespace cs {

void FontFormatting::changed()
{
    target_.show();
    c_.events.bookWritten();
}

void FontFormatting::chooseColor(Color& field, UndoKinds kind)
{
    if (!c_.desktop.choices)
        return;
    const std::optional<Color> chosen = c_.desktop.choices->chooseColor(field);
    if (!chosen)
        return;
    if (*chosen == field) {
        target_.show();
        return;
    }
    target_.record(kind);
    field = *chosen;
    changed();
}

void FontFormatting::chooseFont()
{
    const FontFields font = target_.font();
    const FontChoice initial{cp932::toDisplay(font.name), font.color, font.style, font.size};
    const std::optional<FontDialogAnswer> answer = askFont(c_, initial);
    if (!answer)
        return;
    const FontChoice& chosen = answer->choice;
    const std::optional<QByteArray>& face = answer->face;

    UndoKinds kinds = 0;
    if (face && *face != font.name)
        kinds |= UndoKind::FontName;
    if (chosen.color != font.color)
        kinds |= UndoKind::TextColor;
    if (chosen.style != font.style)
        kinds |= UndoKind::FontStyle;
    if (chosen.size != font.size)
        kinds |= UndoKind::FontSize;
    // A confirmed dialog that changes nothing records no step and leaves any pending copy alone.
    if (!kinds)
        return;

    target_.record(kinds);
    if (kinds & UndoKind::FontName)
        font.name = *face;
    if (kinds & UndoKind::TextColor)
        font.color = chosen.color;
    if (kinds & UndoKind::FontStyle)
        font.style = chosen.style;
    if (kinds & UndoKind::FontSize)
        font.size = limitedFontSize(chosen.size);
    changed();
}

void FontFormatting::setFontName(const QString& text)
{
    const FontFields font = target_.font();
    if (text == cp932::toDisplay(font.name))
        return;
    const std::optional<QByteArray> name = cp932::encode(text);
    if (!name || !isPrinterFont(c_.fonts, text)) {
        // The box goes back to the stored font.
        target_.show();
        return;
    }
    target_.record(UndoKind::FontName);
    font.name = *name;
    changed();
}

void FontFormatting::setFontSize(const QString& text)
{
    // Text that is no number (an emptied box, a letter) changes nothing and stays for typing on.
    const std::optional<long long> typed = sizeBoxNumber(text);
    if (!typed)
        return;
    const FontFields font = target_.font();
    const int size = limitedFontSize(*typed);
    if (size == font.size) {
        if (size != *typed)
            target_.show();
        return;
    }
    // Typing "12" passes through 1; one Undo still goes back to the size before the typing.
    const int sheet = c_.doc.state.currentSheet;
    if (!sizeRun_.continues(c_.history, sheet, target_.number())) {
        target_.record(UndoKind::FontSize);
        sizeRun_.started(c_.history, sheet, target_.number());
    }
    font.size = size;
    changed();
}

} // namespace cs
