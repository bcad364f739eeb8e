// Lengths that carry their unit in their type: millimetres on the page, the tenths of a millimetre
// the print calibration is kept in, and pixels of the device drawn on. Each conversion between them
// is written here once; adding one unit to another, or handing one where another is expected, does
// not compile.
#pragma once

#include <cstdint>
#include <limits>

namespace cs {

constexpr double MmPerInch = 25.4;
constexpr double MetresPerInch = 0.0254;
constexpr int PointsPerInch = 72;

// Nearest integer, halves to the even neighbour (the floating-point unit's default rounding,
// whatever rounding mode is set); a value beyond the integers gives the nearest end, not an
// undefined one.
constexpr int roundHalfEven(double v)
{
    if (v != v)
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    v = v < lowest ? lowest : v > highest ? highest : v;
    // Both the truncation and the remainder are exact for every double in the int range.
    const auto whole = static_cast<long long>(v);
    const double rest = v - static_cast<double>(whole);
    const bool odd = (whole & 1) != 0;
    if (rest > 0.5 || (rest == 0.5 && odd))
        return static_cast<int>(whole + 1);
    if (rest < -0.5 || (rest == -0.5 && odd))
        return static_cast<int>(whole - 1);
    return static_cast<int>(whole);
}

// The largest device coordinate or length a conversion gives either way. Far beyond any page at
// any resolution, and with room to spare for the renderer's sums of positions, lengths and font
// metrics, none of which may overflow.
constexpr int MaxDevicePixels = 1 << 28;

// roundHalfEven of v held to +-MaxDevicePixels.
constexpr int devicePixels(double v)
{
    if (v != v)
        return 0;
    constexpr double limit = MaxDevicePixels;
    return roundHalfEven(v < -limit ? -limit : v > limit ? limit : v);
}

// a * b / c exactly, halves away from zero; -1 when c is 0.
constexpr int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    // Unsigned, so that twice the largest product still fits.
    const std::uint64_t n = product < 0 ? 0 - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
    const std::uint64_t d = c < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(c)) : static_cast<std::uint64_t>(c);
    const auto q = static_cast<std::int64_t>((2 * n + d) / (2 * d));
    return static_cast<int>(negative ? -q : q);
}

// The comparisons below are written out rather than defaulted through <=>: this header reaches
// files that moc reads, and moc cannot read <compare>.

// A position or length on the page in millimetres.
class Mm {
public:
    constexpr Mm() = default;
    constexpr explicit Mm(double mm) : mm_(mm) {}
    constexpr double value() const { return mm_; }

    constexpr Mm operator+(Mm other) const { return Mm(mm_ + other.mm_); }
    constexpr Mm operator-(Mm other) const { return Mm(mm_ - other.mm_); }
    constexpr Mm operator-() const { return Mm(-mm_); }
    constexpr Mm& operator+=(Mm other) { mm_ += other.mm_; return *this; }
    constexpr Mm& operator-=(Mm other) { mm_ -= other.mm_; return *this; }
    constexpr Mm operator*(double factor) const { return Mm(mm_ * factor); }
    constexpr Mm operator/(double divisor) const { return Mm(mm_ / divisor); }
    friend constexpr bool operator==(Mm a, Mm b) { return a.mm_ == b.mm_; }
    friend constexpr bool operator!=(Mm a, Mm b) { return a.mm_ != b.mm_; }
    friend constexpr bool operator<(Mm a, Mm b) { return a.mm_ < b.mm_; }
    friend constexpr bool operator<=(Mm a, Mm b) { return a.mm_ <= b.mm_; }
    friend constexpr bool operator>(Mm a, Mm b) { return a.mm_ > b.mm_; }
    friend constexpr bool operator>=(Mm a, Mm b) { return a.mm_ >= b.mm_; }

private:
    double mm_ = 0.0;
};

constexpr Mm operator*(double factor, Mm length)
{
    return length * factor;
}

// Whole tenths of a millimetre: the unit of the print calibration in the settings file, the print
// position dialog and the command line.
class TenthMm {
public:
    constexpr TenthMm() = default;
    constexpr explicit TenthMm(std::int32_t tenths) : tenths_(tenths) {}
    constexpr std::int32_t tenths() const { return tenths_; }
    friend constexpr bool operator==(TenthMm a, TenthMm b) { return a.tenths_ == b.tenths_; }
    friend constexpr bool operator!=(TenthMm a, TenthMm b) { return a.tenths_ != b.tenths_; }
    friend constexpr bool operator<(TenthMm a, TenthMm b) { return a.tenths_ < b.tenths_; }
    friend constexpr bool operator<=(TenthMm a, TenthMm b) { return a.tenths_ <= b.tenths_; }
    friend constexpr bool operator>(TenthMm a, TenthMm b) { return a.tenths_ > b.tenths_; }
    friend constexpr bool operator>=(TenthMm a, TenthMm b) { return a.tenths_ >= b.tenths_; }

private:
    std::int32_t tenths_ = 0;
};

// A coordinate or length in pixels of the device drawn on.
class DevicePx {
public:
    constexpr DevicePx() = default;
    constexpr explicit DevicePx(int pixels) : px_(pixels) {}
    constexpr int value() const { return px_; }

    constexpr DevicePx operator+(DevicePx other) const { return DevicePx(px_ + other.px_); }
    constexpr DevicePx operator-(DevicePx other) const { return DevicePx(px_ - other.px_); }
    constexpr DevicePx operator-() const { return DevicePx(-px_); }
    constexpr DevicePx& operator+=(DevicePx other) { px_ += other.px_; return *this; }
    constexpr DevicePx& operator-=(DevicePx other) { px_ -= other.px_; return *this; }
    // Scaled and divided lengths land on whole pixels, halves to the even neighbour.
    constexpr DevicePx operator*(double factor) const { return DevicePx(roundHalfEven(px_ * factor)); }
    constexpr DevicePx operator/(double divisor) const { return DevicePx(roundHalfEven(px_ / divisor)); }
    friend constexpr bool operator==(DevicePx a, DevicePx b) { return a.px_ == b.px_; }
    friend constexpr bool operator!=(DevicePx a, DevicePx b) { return a.px_ != b.px_; }
    friend constexpr bool operator<(DevicePx a, DevicePx b) { return a.px_ < b.px_; }
    friend constexpr bool operator<=(DevicePx a, DevicePx b) { return a.px_ <= b.px_; }
    friend constexpr bool operator>(DevicePx a, DevicePx b) { return a.px_ > b.px_; }
    friend constexpr bool operator>=(DevicePx a, DevicePx b) { return a.px_ >= b.px_; }

private:
    int px_ = 0;
};

// A point on the page in millimetres.
struct MmPoint {
    Mm x;
    Mm y;
    constexpr bool operator==(const MmPoint&) const = default;
};

// A rectangle on the page in millimetres, by its four edges.
struct MmRect {
    Mm left;
    Mm top;
    Mm right;
    Mm bottom;
    constexpr bool operator==(const MmRect&) const = default;
};

constexpr Mm toMm(TenthMm length)
{
    // A real division: 0.1 mm steps are no whole millimetres.
    return Mm(length.tenths() / 10.0);
}

// A length or position at dpi pixels per inch, halves to even, held to +-MaxDevicePixels.
constexpr DevicePx toDevicePx(Mm length, int dpi)
{
    return DevicePx(devicePixels(dpi * length.value() / MmPerInch));
}

// The em of a font of `points` at dpi, as MulDiv(points, dpi, 72): halves away from zero.
constexpr DevicePx pointsToDevicePx(int points, int dpi)
{
    return DevicePx(mulDiv(points, dpi, PointsPerInch));
}

// The point size of an em of `em` pixels at dpi, rounded as pointsToDevicePx rounds.
constexpr int devicePxToPoints(DevicePx em, int dpi)
{
    return mulDiv(em.value(), PointsPerInch, dpi);
}

constexpr Mm pointsToMm(double points)
{
    return Mm(points / PointsPerInch * MmPerInch);
}

// The length in whole millimetres, halves to even.
constexpr Mm wholeMm(Mm length)
{
    return Mm(roundHalfEven(length.value()));
}

// The resolution as a picture file records it: dots per metre, to the nearest whole one.
constexpr int dotsPerMetre(int dpi)
{
    return roundHalfEven(dpi / MetresPerInch);
}

} // namespace cs
