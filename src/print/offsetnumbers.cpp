/*
 * Converts print corrections between numbers and field text. Both field readers go through the
 * same steps: readEnteredNumber parses the text, roundedWhole rounds it, and the range is tested
 * on the rounded value. The formatter for typed values uses the same rounding and locale, so what
 * a field shows agrees with what is read from it.
 */
#include "offsetnumbers.h"

#include <QLocale>
#include <cmath>

namespace cs {
namespace {

// The program speaks Japanese whatever the system's locale, and so do its numbers.
QLocale numberLocale()
{
    QLocale locale(QLocale::Japanese, QLocale::Japan);
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
}

// Halves away from zero, as the field's formatting has always rounded; -0.4 becomes 0, not -0.
double roundedWhole(double value)
{
    // std::round turns -0.4 into negative zero, and adding 0.0 makes that a plain zero.
    return std::round(value) + 0.0;
}

} // namespace

QString formatStoredOffset(std::int32_t value)
{
    return QString::asprintf("%4d", static_cast<int>(value));
}

QString formatStoredOffset(TenthMm value)
{
    return formatStoredOffset(value.tenths());
}

QString formatEnteredOffset(double value)
{
    return QStringLiteral("%1").arg(numberLocale().toString(roundedWhole(value), 'f', 0), 4);
}

std::optional<double> readEnteredNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = numberLocale().toDouble(trimmed, &ok);
    // The C locale is tried only after the Japanese one has refused the text; ok then tells of
    // this second attempt.
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    // A NaN must stop here: it compares false with both limits, so it would pass the callers'
    // range tests.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<TenthMm> readOffsetField(const QString& text)
{
    const std::optional<double> value = readEnteredNumber(text);
    if (!value)
        return std::nullopt;
    const double whole = roundedWhole(*value);
    // Tested while still a double, because converting one that does not fit into int32 is
    // undefined. The text "12.5" becomes 13, which is 1.3 mm.
    if (whole < -MaxPrintOffset || whole > MaxPrintOffset)
        return std::nullopt;
    return TenthMm(static_cast<std::int32_t>(whole));
}

std::optional<std::int32_t> readScaleField(const QString& text)
{
    const std::optional<double> value = readEnteredNumber(text);
    if (!value)
        return std::nullopt;
    const double whole = roundedWhole(*value);
    if (whole < MinPrintScale || whole > MaxPrintScale)
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

QString notANumberMessage(const QString& text)
{
    return QStringLiteral("'%1' は浮動小数点数ではありません").arg(text);
}

QString outOfRangeMessage(const QString& text)
{
    return QStringLiteral("'%1' は有効な整数値ではありません").arg(text);
}

QString scaleOutOfRangeMessage(const QString& text)
{
    return QStringLiteral("'%1' は倍率の範囲外です。%2 から %3 までの値を入力してください（10000 で等倍、10100 で 1％大きく印刷します）。")
        .arg(text)
        .arg(MinPrintScale)
        .arg(MaxPrintScale);
}

} // namespace cs
