// How QCOMPARE shows a length with its unit when the comparison fails.
#pragma once

#include "render/units.h"

#include <QByteArray>
#include <QtTest>

namespace cs {

inline char* toString(Mm length)
{
    return qstrdup(QByteArray::number(length.value(), 'g', 17).append(" mm").constData());
}

inline char* toString(TenthMm length)
{
    return qstrdup(QByteArray::number(length.tenths()).append(" x 0.1 mm").constData());
}

inline char* toString(DevicePx length)
{
    return qstrdup(QByteArray::number(length.value()).append(" px").constData());
}

} // namespace cs
