// The font names the program offers for key and caption texts. On this desktop they come from
// fontconfig with every localized family name, so Japanese fonts appear under their Japanese
// names whatever the process locale, and the double-byte rule keeps exactly those.
#pragma once

#include <QString>
#include <QStringList>

namespace cs {

// Every family name fontconfig knows, each localized name separately, sorted, without repeats.
QStringList allPrinterFontNames();

// Reads fontconfig's configuration and font caches, which every later font lookup of the process
// shares. Done once; any thread may call it, and calls after the first return at once.
void loadFontConfiguration();

// True when the name holds a double-byte character of code page 932.
bool isPrinterFontUsable(const QString& name);

// allPrinterFontNames() narrowed to the usable names.
QStringList printerFonts();

// Every name, in every language, of the fonts that have this family name.
QStringList familyNamesOf(const QString& name);

// The first name of the family that passes isPrinterFontUsable, or the family itself.
QString japaneseFamilyName(const QString& family);

// The family fontconfig draws Japanese text with when a font of this name is asked for: the font
// itself where it is installed, else its stand-in. Empty when fontconfig finds none.
QString japaneseStandIn(const QString& name);

} // namespace cs
