// The program's colours are 0x00BBGGRR integers (red in the low byte); Qt wants QColor.
#pragma once

#include "model/sheetbook.h"

#include <QColor>

namespace cs {

inline QColor toQColor(Color c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline Color fromQColor(const QColor& c)
{
    return static_cast<Color>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

} // namespace cs
