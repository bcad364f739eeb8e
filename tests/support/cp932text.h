// Code page 932 bytes from a literal written in UTF-8, for fixtures and expected values.
#pragma once

#include "model/cp932.h"

#include <QByteArray>
#include <QString>

namespace cs::test {

// The text must be one that code page 932 can hold; a test typo fails loudly here.
inline QByteArray sjis(const QString& text)
{
    return cp932::encode(text).value();
}

inline QByteArray sjis(const char* utf8)
{
    return sjis(QString::fromUtf8(utf8));
}

} // namespace cs::test
