#include "fixedcaptions.h"

#include "model/cp932.h"

namespace cs {

FixedLabel& FixedCaptions::label()
{
    return c_.doc.sheet().fixedLabels[c_.doc.state.currentFixedLabel];
}

void FixedCaptions::record(UndoKinds kinds)
{
    c_.clipboard.recordFixedUndo(kinds, label());
}

void FixedCaptions::changed()
{
    host_.showFixedLabels();
    host_.bookChanged();
}

void FixedCaptions::select(int number)
{
    if (number < 1 || number > FixedLabelCount)
        return;
    c_.doc.state.currentFixedLabel = number;
    host_.showFixedLabels();
}

void FixedCaptions::setFontName(const QString& text)
{
    FixedLabel& l = label();
    if (text == cp932::toDisplay(l.fontName))
        return;
    const std::optional<QByteArray> name = cp932::encode(text);
    if (!name || !isPrinterFont(c_.fonts, text)) {
        host_.showFixedLabels();
        return;
    }
    record(UndoKind::FixedFontName);
    l.fontName = *name;
    changed();
}

void FixedCaptions::setFontSize(const QString& text)
{
    const std::optional<long long> typed = sizeBoxNumber(text);
    if (!typed)
        return;
    const int size = limitedFontSize(*typed);
    if (size == label().fontSize) {
        if (size != *typed)
            host_.showFixedLabels();
        return;
    }
    const DocumentState& s = c_.doc.state;
    if (!sizeRun_.continues(c_.clipboard, s.currentSheet, s.currentFixedLabel)) {
        record(UndoKind::FixedFontSize);
        sizeRun_.started(c_.clipboard, s.currentSheet, s.currentFixedLabel);
    }
    label().fontSize = size;
    changed();
}

void FixedCaptions::chooseFont()
{
    host_.closeKeyEditor();
    const FixedLabel& l = label();
    const FontChoice initial{cp932::toDisplay(l.fontName), l.textColor, l.fontStyle, l.fontSize};
    const std::optional<FontDialogAnswer> answer = askFont(c_, initial);
    if (!answer)
        return;
    const FontChoice* chosen = &answer->choice;
    const std::optional<QByteArray>& face = answer->face;

    UndoKinds kinds = 0;
    if (face && *face != l.fontName)
        kinds |= UndoKind::FixedFontName;
    if (chosen->color != l.textColor)
        kinds |= UndoKind::FixedTextColor;
    if (chosen->style != l.fontStyle)
        kinds |= UndoKind::FixedFontStyle;
    if (chosen->size != l.fontSize)
        kinds |= UndoKind::FixedFontSize;
    // A confirmed dialog that changes nothing leaves the undo record and any pending copy alone.
    if (!kinds)
        return;

    record(kinds);
    FixedLabel& target = label();
    if (kinds & UndoKind::FixedFontName)
        target.fontName = *face;
    if (kinds & UndoKind::FixedTextColor)
        target.textColor = chosen->color;
    if (kinds & UndoKind::FixedFontStyle)
        target.fontStyle = chosen->style;
    if (kinds & UndoKind::FixedFontSize)
        target.fontSize = limitedFontSize(chosen->size);
    changed();
}

void FixedCaptions::chooseColor()
{
    host_.closeKeyEditor();
    if (!c_.desktop.choices)
        return;
    const std::optional<Color> chosen = c_.desktop.choices->chooseColor(label().textColor);
    if (!chosen)
        return;
    if (*chosen == label().textColor) {
        host_.showFixedLabels();
        return;
    }
    record(UndoKind::FixedTextColor);
    label().textColor = *chosen;
    changed();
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
    host_.showFixedLabels();
    if (any)
        host_.bookChanged();
}

} // namespace cs
