#include "subroutins.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace cs {

int roundHalfEven(double v)
{
    if (std::isnan(v))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::nearbyint(std::clamp(v, lowest, highest)));
}

int devicePixels(double v)
{
    if (std::isnan(v))
        return 0;
    return roundHalfEven(std::clamp(v, double(-MaxDevicePixels), double(MaxDevicePixels)));
}

int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t n = std::llabs(product);
    const std::int64_t d = std::llabs(static_cast<std::int64_t>(c));
    const std::int64_t q = (2 * n + d) / (2 * d);
    return static_cast<int>(negative ? -q : q);
}

void Subroutins::beginDrawing(int dpi)
{
    pageOriginX = PageOriginX;
    pageOriginY = PageOriginY;
    deviceDpi = dpi;
    // A scale is the printer's, given again with its calibration for every drawing.
    scaleX = 1.0;
    scaleY = 1.0;
}

void Subroutins::applyPrintOffset(const PrintOffset& offset)
{
    offsetXmm = offset.sayu / 10.0;
    // Negated as a real number: the smallest 32-bit value has no positive counterpart.
    offsetYmm = -(offset.jyoge / 10.0);
}

void Subroutins::applyPrintCalibration(const PrintCalibration& calibration)
{
    applyPrintOffset(calibration.offset);
    // Held to the range here as well: a factor of 0 or a huge one would fold or blow up the page.
    const auto factor = [](std::int32_t scale) {
        return isPrintScaleInRange(scale) ? scale / double(NoPrintScale) : 1.0;
    };
    scaleX = factor(calibration.scaleX);
    scaleY = factor(calibration.scaleY);
}

int Subroutins::mmToDeviceX(double x) const
{
    return devicePixels(deviceDpi * (pageOriginX + x * scaleX) / 25.4);
}

int Subroutins::mmToDeviceY(double y) const
{
    return devicePixels(deviceDpi * (pageOriginY + y * scaleY) / 25.4);
}

int Subroutins::mmToDeviceWidth(double w) const
{
    return devicePixels(deviceDpi * w * scaleX / 25.4);
}

int Subroutins::mmToDeviceHeight(double h) const
{
    return devicePixels(deviceDpi * h * scaleY / 25.4);
}

QRect Subroutins::mmToDeviceRect(const MmRect& r) const
{
    const int left = mmToDeviceX(r.left);
    const int top = mmToDeviceY(r.top);
    return QRect(left, top, mmToDeviceX(r.right) - left, mmToDeviceY(r.bottom) - top);
}

void Subroutins::setDeviceFontSize(int points, QPainter& canvas) const
{
    QFont font = canvas.font();
    // A pixel size keeps the em independent of the logical dpi Qt assumes for the device.
    font.setPixelSize(std::max(1, mulDiv(points, deviceDpi, 72)));
    canvas.setFont(font);
}

void Subroutins::setDevicePenWidth(int n, QPainter& canvas) const
{
    int width = mulDiv(deviceDpi, n, 144);
    if (width <= 0)
        width = 1;
    QPen pen = canvas.pen();
    pen.setWidth(width);
    canvas.setPen(pen);
}

int Subroutins::canvasFontPoints(const QPainter& canvas) const
{
    const int pixels = canvas.font().pixelSize();
    if (pixels <= 0)
        return canvas.font().pointSize();
    return mulDiv(pixels, 72, deviceDpi);
}

int Subroutins::estimateTextWidthMm(int byteCount, const QPainter& canvas) const
{
    return roundHalfEven(canvasFontPoints(canvas) * byteCount / 144.0 * 25.4);
}

int Subroutins::fontHeightMm(const QPainter& canvas) const
{
    return roundHalfEven(canvasFontPoints(canvas) / 72.0 * 25.4);
}

namespace layout {

MmRect keyTextBox(int position)
{
    const int c = columnOf(position);
    const int r = rowOf(position);
    const double left = 5.15 + (c - 1) * KeyPitchX;
    const double top = 65.25 + (5 - r) * KeyPitchY;
    return {left, top, left + KeyBoxWidth, top + KeyBoxHeight};
}

MmRect keyBackground(int position)
{
    const MmRect box = keyTextBox(position);
    const int c = columnOf(position);
    // The outer columns reach a little further, to the edge of the key window.
    const double leftMargin = c == 1 ? 1.45 : 1.25;
    const double rightMargin = c == 6 ? 1.45 : 1.25;
    return {box.left - leftMargin, box.top, box.right + rightMargin, box.top + 7.5};
}

MmRect keyButtonStrip(int position)
{
    const MmRect box = keyTextBox(position);
    return {box.left, box.bottom, box.right, box.bottom + KeyStripHeight};
}

Point captionAnchor(int label)
{
    switch (label) {
    case 5: return {95.0, 173.6};
    case 6: return {95.0, 187.6};
    case 7: return {14.0, 202.25};
    case 8: return {38.0, 202.25};
    case 9: return {62.0, 202.25};
    case 10: return {95.0, 202.25};
    default: return {0.0, 0.0};
    }
}

MmRect displayWindow()
{
    return {9.8, 13.2, 9.8 + 91.4, 13.2 + 32.0};
}

MmRect smallCircle()
{
    return {15.5 - 4.3, 6.1 - 4.3, 15.5 + 4.3, 6.1 + 4.3};
}

MmRect separatorBand()
{
    return {-100.0, 58.4, 200.0, 63.4};
}

MmRect keyGridCell(int column, int row)
{
    const double left = 5.15 + (column - 1) * 24;
    const double top = 130.15 + (row - 1) * 17;
    return {left, top, left + 17.7, top + 12.7};
}

MmRect bottomButton(int i, double height)
{
    const double left = 5.1 + (i - 1) * 24;
    return {left, 202.25, left + 17.8, 202.25 + height};
}

MmRect rightButton(int i, double height)
{
    static const double tops[] = {173.6, 187.1, 202.25};
    const double top = tops[std::clamp(i, 1, 3) - 1];
    return {86.1, top, 86.1 + 17.8, top + height};
}

Point halfRoundCentre()
{
    return {91.5, 145.9};
}

} // namespace layout
} // namespace cs
