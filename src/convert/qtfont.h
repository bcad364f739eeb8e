// The style bits of a key or caption font as a QFont and back, the same for the screen, the
// printer and the font dialog.
#pragma once

#include "model/sheetbook.h"

#include <QFont>

namespace cs {

inline void applyFontStyle(QFont& font, FontStyleSet style)
{
    font.setBold(style & FontStyle::Bold);
    font.setItalic(style & FontStyle::Italic);
    font.setUnderline(style & FontStyle::Underline);
    font.setStrikeOut(style & FontStyle::StrikeOut);
}

inline FontStyleSet fontStyleOf(const QFont& font)
{
    FontStyleSet style = FontStyle::Plain;
    if (font.bold())
        style |= FontStyle::Bold;
    if (font.italic())
        style |= FontStyle::Italic;
    if (font.underline())
        style |= FontStyle::Underline;
    if (font.strikeOut())
        style |= FontStyle::StrikeOut;
    return style;
}

} // namespace cs
