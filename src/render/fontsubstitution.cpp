#include "fontsubstitution.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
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

// Each name is looked up once: the sheets ask for the same few names for every key they show.
// Screen and print threads both ask.
QMutex drawnLock;
QHash<QString, QString> drawn;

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
        if (!QFont::substitutes(family).contains(substitute)) {
            QFont::insertSubstitution(family, substitute);
            const QMutexLocker lock(&drawnLock);
            drawn.clear();
        }
    }
}

QString installedFamily(const QString& name)
{
    for (const QString& family : QFontDatabase::families())
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return family;
    return {};
}

QString drawnFamily(const QString& family)
{
    const QMutexLocker lock(&drawnLock);
    const auto known = drawn.constFind(family);
    if (known != drawn.cend())
        return *known;
    QString face = family;
    // Qt keeps the stand-ins' names in lower case; the face is named as the database spells it.
    if (installedFamily(family).isEmpty())
        for (const QString& substitute : QFont::substitutes(family)) {
            const QString spelled = installedFamily(substitute);
            if (!spelled.isEmpty()) {
                face = spelled;
                break;
            }
        }
    drawn.insert(family, face);
    return face;
}

} // namespace cs
