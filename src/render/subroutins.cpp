#include "subroutins.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdint>

namespace cs {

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
    const MmPoint shift = offset.onPage();
    offsetXmm = shift.x;
    offsetYmm = shift.y;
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

// Positions scale around the page origin, lengths by the same factor.
DevicePx Subroutins::mmToDeviceX(Mm x) const
{
    return toDevicePx(pageOriginX + x * scaleX, deviceDpi);
}

DevicePx Subroutins::mmToDeviceY(Mm y) const
{
    return toDevicePx(pageOriginY + y * scaleY, deviceDpi);
}

DevicePx Subroutins::mmToDeviceWidth(Mm w) const
{
    return toDevicePx(w * scaleX, deviceDpi);
}

DevicePx Subroutins::mmToDeviceHeight(Mm h) const
{
    return toDevicePx(h * scaleY, deviceDpi);
}

QRect Subroutins::mmToDeviceRect(const MmRect& r) const
{
    const DevicePx left = mmToDeviceX(r.left);
    const DevicePx top = mmToDeviceY(r.top);
    return QRect(left.value(), top.value(), (mmToDeviceX(r.right) - left).value(), (mmToDeviceY(r.bottom) - top).value());
}

void Subroutins::setDeviceFontSize(int points, QPainter& canvas) const
{
    QFont font = canvas.font();
    // A pixel size keeps the em independent of the logical dpi Qt assumes for the device.
    font.setPixelSize(std::max(1, pointsToDevicePx(points, deviceDpi).value()));
    canvas.setFont(font);
}

void Subroutins::setDevicePenWidth(int n, QPainter& canvas) const
{
    // n is in 1/144 inch, half a point.
    int width = mulDiv(n, deviceDpi, 2 * PointsPerInch);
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
    return devicePxToPoints(DevicePx(pixels), deviceDpi);
}

Mm Subroutins::estimateTextWidthMm(int byteCount, const QPainter& canvas) const
{
    // Half an em per byte.
    return wholeMm(pointsToMm(canvasFontPoints(canvas) * byteCount / 2.0));
}

Mm Subroutins::fontHeightMm(const QPainter& canvas) const
{
    return wholeMm(pointsToMm(canvasFontPoints(canvas)));
}

namespace layout {

MmRect keyTextBox(int position)
{
    const int c = columnOf(position);
    const int r = rowOf(position);
    const Mm left = Mm(5.15) + KeyPitchX * (c - 1);
    const Mm top = Mm(65.25) + KeyPitchY * (5 - r);
    return {left, top, left + KeyBoxWidth, top + KeyBoxHeight};
}

MmRect keyBackground(int position)
{
    const MmRect box = keyTextBox(position);
    const int c = columnOf(position);
    // The outer columns reach a little further, to the edge of the key window.
    const Mm leftMargin(c == 1 ? 1.45 : 1.25);
    const Mm rightMargin(c == 6 ? 1.45 : 1.25);
    return {box.left - leftMargin, box.top, box.right + rightMargin, box.top + Mm(7.5)};
}

MmRect keyButtonStrip(int position)
{
    const MmRect box = keyTextBox(position);
    return {box.left, box.bottom, box.right, box.bottom + KeyStripHeight};
}

MmPoint captionAnchor(int label)
{
    switch (label) {
    case 5: return {Mm(95.0), Mm(173.6)};
    case 6: return {Mm(95.0), Mm(187.6)};
    case 7: return {Mm(14.0), Mm(202.25)};
    case 8: return {Mm(38.0), Mm(202.25)};
    case 9: return {Mm(62.0), Mm(202.25)};
    case 10: return {Mm(95.0), Mm(202.25)};
    default: return {};
    }
}

MmRect displayWindow()
{
    return {Mm(9.8), Mm(13.2), Mm(9.8) + Mm(91.4), Mm(13.2) + Mm(32.0)};
}

MmRect smallCircle()
{
    const MmPoint centre{Mm(15.5), Mm(6.1)};
    const Mm radius(4.3);
    return {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
}

MmRect separatorBand()
{
    return {Mm(-100.0), Mm(58.4), Mm(200.0), Mm(63.4)};
}

MmRect keyGridCell(int column, int row)
{
    const Mm left = Mm(5.15) + Mm((column - 1) * 24);
    const Mm top = Mm(130.15) + Mm((row - 1) * 17);
    return {left, top, left + Mm(17.7), top + Mm(12.7)};
}

MmRect bottomButton(int i, Mm height)
{
    const Mm left = Mm(5.1) + Mm((i - 1) * 24);
    const Mm top(202.25);
    return {left, top, left + Mm(17.8), top + height};
}

MmRect rightButton(int i, Mm height)
{
    static constexpr Mm tops[] = {Mm(173.6), Mm(187.1), Mm(202.25)};
    const Mm top = tops[std::clamp(i, 1, 3) - 1];
    const Mm left(86.1);
    return {left, top, left + Mm(17.8), top + height};
}

MmPoint halfRoundCentre()
{
    return {Mm(91.5), Mm(145.9)};
}

} // namespace layout
} // namespace cs
