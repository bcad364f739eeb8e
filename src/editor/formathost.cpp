#include "formathost.h"

namespace cs {

std::optional<long long> sizeBoxNumber(const QString& text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

int limitedFontSize(long long size)
{
    if (size > 72)
        return 72;
    if (size < 1)
        return 1;
    return static_cast<int>(size);
}

bool isPrinterFont(const PrinterFontLists& fonts, const QString& name)
{
    return fonts.all.contains(name, Qt::CaseInsensitive);
}

} // namespace cs
