// A key's two lines as the screen shows them: the non-empty ones, one below the other.
#pragma once

#include "model/cp932.h"
#include "model/sheetbook.h"

#include <QByteArray>
#include <QString>

namespace cs {

inline QString keyDisplayText(const KeyCell& key)
{
    QString text = cp932::toDisplay(key.line1);
    if (!key.line2.isEmpty()) {
        if (!key.line1.isEmpty())
            text += QLatin1Char('\n');
        text += cp932::toDisplay(key.line2);
    }
    return text;
}

// The two lines typed for a key, in code page 932.
struct KeyLines {
    QByteArray line1;
    QByteArray line2;
};

} // namespace cs
