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

} // namespace cs
