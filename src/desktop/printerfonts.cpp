#include "printerfonts.h"

#include "model/cp932.h"

#include <fontconfig/fontconfig.h>

#include <QSet>

namespace cs {
namespace {

QStringList familyNames(FcPattern* pattern)
{
    QStringList names;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        names << QString::fromUtf8(reinterpret_cast<const char*>(value));
    return names;
}

// The patterns handed to visit belong to the font set and die with it, so visit must copy what it
// keeps. An object set naming FC_FAMILY alone leaves a font's other properties out of them.
template <typename Visit>
void forEachFont(FcPattern* pattern, Visit visit)
{
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    if (fonts) {
        for (int i = 0; i < fonts->nfont; ++i)
            visit(fonts->fonts[i]);
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
}

} // namespace

void loadFontConfiguration()
{
    FcInit();
}

QStringList allPrinterFontNames()
{
    QSet<QString> seen;
    // A pattern without properties matches every font.
    FcPattern* all = FcPatternCreate();
    forEachFont(all, [&seen](FcPattern* font) {
        for (const QString& name : familyNames(font))
            seen.insert(name);
    });
    FcPatternDestroy(all);
    QStringList names(seen.begin(), seen.end());
    names.sort();
    return names;
}

bool isPrinterFontUsable(const QString& name)
{
    // Character by character from the start, as the double-byte test reads a code page 932 text;
    // a character code page 932 cannot hold is no double-byte character of it.
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype length = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const auto bytes = cp932::encode(name.mid(i, length));
        // One such character is enough: "ＭＳ" passes at "Ｍ", which encodes as 82 6C, while "Arial"
        // gives single bytes throughout and fails. Half-width katakana are single bytes too and do
        // not count.
        if (bytes && bytes->size() == 2 && cp932::isLeadByte(static_cast<unsigned char>(bytes->at(0))))
            return true;
        i += length;
    }
    return false;
}

QStringList printerFonts()
{
    QStringList usable;
    for (const QString& name : allPrinterFontNames())
        if (isPrinterFontUsable(name))
            usable << name;
    return usable;
}

QStringList familyNamesOf(const QString& name)
{
    QStringList names;
    FcPattern* pattern = FcPatternCreate();
    // fontconfig copies the string, so the temporary UTF-8 buffer may go after this call.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.toUtf8().constData()));
    forEachFont(pattern, [&names](FcPattern* font) {
        for (const QString& n : familyNames(font))
            if (!names.contains(n))
                names << n;
    });
    FcPatternDestroy(pattern);
    return names;
}

QString japaneseFamilyName(const QString& family)
{
    QString result = family;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    bool found = false;
    forEachFont(pattern, [&](FcPattern* font) {
        // The listing cannot be stopped early; the flag keeps later fonts from replacing the first
        // hit.
        if (found)
            return;
        for (const QString& name : familyNames(font)) {
            if (isPrinterFontUsable(name)) {
                result = name;
                found = true;
                return;
            }
        }
    });
    FcPatternDestroy(pattern);
    return result;
}

QString japaneseStandIn(const QString& name)
{
    QString family;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.toUtf8().constData()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    // FcFontMatch expects both substitutions first: the configuration's rules add their aliases,
    // then defaults fill the properties still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* value = nullptr;
        // The string belongs to match, so it is copied before match is destroyed.
        if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
            family = QString::fromUtf8(reinterpret_cast<const char*>(value));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return family;
}

} // namespace cs
