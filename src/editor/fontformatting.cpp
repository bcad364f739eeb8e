/*
 * One set of font commands serves both keys and captions, with what_ choosing the record. A
 * command gets the new value, compares it with the stored one and, if they differ, calls record,
 * writes the field and calls changed. That order matters: record passes on the record as it stands
 * in the book, so calling it after the write would keep the new values as the old ones.
 */
#include "fontformatting.h"

#include "model/cp932.h"

namespace cs {
namespace {

template <typename Record>
FontFields fontOf(Record& record)
{
    return FontFields{record.fontName, record.textColor, record.fontStyle, record.fontSize};
}

} // namespace

// The result holds references into the book, so assigning to a member of a const FontFields in the
// commands below still changes the stored record.
FontFields FontFormatting::fields()
{
    if (what_ == Formatted::SelectedKey)
        return fontOf(selectedKey(c_.doc.book, c_.doc.state));
    return fontOf(c_.doc.sheet().fixedLabels[c_.doc.state.currentFixedLabel]);
}

int FontFormatting::number() const
{
    const DocumentState& s = c_.doc.state;
    return what_ == Formatted::SelectedKey ? s.currentKey - s.keyNumberOffset : s.currentFixedLabel;
}

void FontFormatting::record(UndoKinds kinds)
{
    if (what_ == Formatted::SelectedKey)
        c_.clipboard.recordKeyUndo(kinds, selectedKey(c_.doc.book, c_.doc.state));
    else
        c_.clipboard.recordFixedUndo(kinds, c_.doc.sheet().fixedLabels[c_.doc.state.currentFixedLabel]);
}

void FontFormatting::show()
{
    if (what_ == Formatted::SelectedKey)
        c_.events.redrawKey(c_.doc.state.currentKey);
    else
        c_.events.redrawFixedCaptions();
}

void FontFormatting::changed()
{
    show();
    c_.events.bookWritten();
}

// The field must belong to the selected key or caption, because record keeps that one's values
// whichever field is passed in.
void FontFormatting::chooseColor(Color& field, UndoKinds kind)
{
    if (!c_.desktop.choices)
        return;
    const std::optional<Color> chosen = c_.desktop.choices->chooseColor(field);
    if (!chosen)
        return;
    if (*chosen == field) {
        show();
        return;
    }
    record(kind);
    field = *chosen;
    changed();
}

void FontFormatting::chooseFont()
{
    const FontFields font = fields();
    const FontChoice initial{cp932::toDisplay(font.name), font.color, font.style, font.size};
    const std::optional<FontDialogAnswer> answer = askFont(c_, initial);
    if (!answer)
        return;
    const FontChoice& chosen = answer->choice;
    const std::optional<QByteArray>& face = answer->face;

    // All differences are collected before anything is written, so one confirmed dialog makes one
    // record call. A new size and style together give FontSize | FontStyle.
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

    record(kinds);
    // The FontName bit is set only when a face is present, so the optional can be dereferenced
    // here.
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
    const FontFields font = fields();
    // Compared as displayed, so an untouched name is not encoded again and keeps its stored bytes.
    if (text == cp932::toDisplay(font.name))
        return;
    const std::optional<QByteArray> name = cp932::encode(text);
    if (!name || !isPrinterFont(c_.fonts, text)) {
        // The box goes back to the stored font.
        show();
        return;
    }
    record(UndoKind::FontName);
    font.name = *name;
    changed();
}

void FontFormatting::setFontSize(const QString& text)
{
    // Text that is no number (an emptied box, a letter) changes nothing and stays for typing on.
    const std::optional<long long> typed = sizeBoxNumber(text);
    if (!typed)
        return;
    const FontFields font = fields();
    const int size = limitedFontSize(*typed);
    // With 72 stored, typing 100 is limited to 72: nothing is written, but show puts the box back
    // to 72. Typing 72 itself needs no redraw.
    if (size == font.size) {
        if (size != *typed)
            show();
        return;
    }
    // Typing "12" passes through 1; one Undo still goes back to the size before the typing.
    const int sheet = c_.doc.state.currentSheet;
    // With 10 stored, "1" records the 10 and writes 1; "12" then continues the run and writes 12
    // without recording, so one Undo returns to 10. The run is stamped after record, because a
    // revision taken before the new step would no longer match at the next edit.
    if (!sizeRun_.continues(c_.history, sheet, number())) {
        record(UndoKind::FontSize);
        sizeRun_.started(c_.history, sheet, number());
    }
    font.size = size;
    changed();
}

} // namespace cs
