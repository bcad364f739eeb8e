// The print correction as text: how the print position dialog shows a stored value, how it
// reformats what was typed, and how it reads a field back into a value.
#pragma once

#include "render/printcalibration.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace cs {

// A stored value: decimal, right-aligned in at least four characters ("  12", "  -8"). The
// offsets show their 0.1 mm steps, the scales their 0.01 % steps.
QString formatStoredOffset(std::int32_t value);
QString formatStoredOffset(TenthMm value);

// A typed value after leaving its field: rounded to a whole number, with the thousands
// separator, right-aligned in at least four characters ("  13", "1,000").
QString formatEnteredOffset(double value);

// What a field's text says as a real number: leading and trailing spaces and thousands
// separators allowed, so everything the field itself shows reads back. Nothing for other text.
std::optional<double> readEnteredNumber(const QString& text);

// The field's text as a correction: the real number rounded to whole tenths of a millimetre.
// Nothing when it is no number or lies beyond MaxPrintOffset either way.
std::optional<TenthMm> readOffsetField(const QString& text);

// A scale field's text as a scale correction in 0.01 %: the real number rounded to a whole one.
// Nothing when it is no number or lies outside MinPrintScale..MaxPrintScale.
std::optional<std::int32_t> readScaleField(const QString& text);

// The message for a text that is no number, for a number beyond the correction's range, and for
// one beyond the scale's.
QString notANumberMessage(const QString& text);
QString outOfRangeMessage(const QString& text);
QString scaleOutOfRangeMessage(const QString& text);

} // namespace cs
