// The sheet books name their fonts by the faces of the system they were made on. On this desktop
// the same texts are drawn with the IPA fonts, which have the same metrics family.
#pragma once

#include <QStringList>

namespace cs {

// Makes "ＭＳ Ｐゴシック", "ＭＳ ゴシック", "ＭＳ 明朝" and "ＭＳ Ｐ明朝" resolve to the installed
// IPA faces. Safe to call more than once.
void installJapaneseFontSubstitutes();

// Those of the names above whose stand-ins are installed here, sorted.
QStringList substitutedJapaneseFamilies();

// The family of this name (in any case) as the font database spells it; empty when it is not
// installed.
QString installedFamily(const QString& name);

// The family a font name of a book is drawn with here: the name itself where such a family is
// installed, otherwise its first installed stand-in, otherwise the name as it is. Qt reaches the
// same face through the stand-ins, but only after asking fontconfig for a list of fallbacks for
// every script of the text, which a family it has spares it.
QString drawnFamily(const QString& family);

} // namespace cs
