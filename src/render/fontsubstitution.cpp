#include "fontsubstitution.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace cs {

namespace {

struct Pair {
    const char16_t* family;
    const char16_t* substitute;
};
// Proportional faces first fall back to the fixed-pitch ones of the same style and vice versa,
// so a box with only one of the two still draws Japanese text.
const Pair pairs[] = {
    {u"ＭＳ Ｐゴシック", u"IPAPGothic"}, {u"ＭＳ Ｐゴシック", u"IPAGothic"},
    {u"ＭＳ ゴシック", u"IPAGothic"},   {u"ＭＳ ゴシック", u"IPAPGothic"},
    {u"ＭＳ Ｐ明朝", u"IPAPMincho"},     {u"ＭＳ Ｐ明朝", u"IPAMincho"},
    {u"ＭＳ 明朝", u"IPAMincho"},       {u"ＭＳ 明朝", u"IPAPMincho"},
};

} // namespace

QStringList substitutedJapaneseFamilies()
{
    const QStringList installed = QFontDatabase::families();
    QStringList names;
    for (const Pair& p : pairs) {
        const QString family = QString::fromUtf16(p.family);
        if (installed.contains(QString::fromUtf16(p.substitute)) && !names.contains(family))
            names << family;
    }
    names.sort();
    return names;
}

void installJapaneseFontSubstitutes()
{
    for (const Pair& p : pairs) {
        const QString family = QString::fromUtf16(p.family);
        const QString substitute = QString::fromUtf16(p.substitute);
        if (!QFont::substitutes(family).contains(substitute))
            QFont::insertSubstitution(family, substitute);
    }
}

} // namespace cs
