#include "formathost.h"

#include "desktop/prompts.h"
#include "model/cp932.h"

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

std::optional<FontDialogAnswer> askFont(const FormatContext& c, const FontChoice& initial)
{
    if (!c.desktop.choices)
        return std::nullopt;
    const std::optional<FontChoice> chosen = c.desktop.choices->chooseFont(initial);
    if (!chosen)
        return std::nullopt;
    FontDialogAnswer answer{*chosen, std::nullopt};
    // The face left as the dialog showed it is no choice: the stored name stays, whether or not
    // this machine has that face.
    if (chosen->name == initial.name)
        return answer;
    if (c.fonts.usable.contains(chosen->name))
        answer.face = cp932::encode(chosen->name);
    if (!answer.face && c.desktop.prompts)
        c.desktop.prompts->warning(QStringLiteral("日本語対応フォントを選択してください。"));
    return answer;
}

} // namespace cs
