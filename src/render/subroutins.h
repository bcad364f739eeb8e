// Millimetre geometry of a printed sheet and its conversion to device pixels. One object holds the
// conversion state of a drawing; the drawing routines set it up and then only use its operations.
#pragma once

#include "printcalibration.h"
#include "units.h"

#include <QPoint>
#include <QRect>

class QPainter;

namespace cs {

inline QPoint devicePoint(DevicePx x, DevicePx y)
{
    return QPoint(x.value(), y.value());
}

// The paper every sheet and calibration page is printed on: A4 portrait.
constexpr Mm A4Width(210.0);
constexpr Mm A4Height(297.0);

class Subroutins {
public:
    static constexpr Mm PageOriginX = Mm(26.5);
    static constexpr Mm PageOriginY = Mm(39.9);

    int deviceDpi = 96;
    Mm pageOriginX = PageOriginX;
    Mm pageOriginY = PageOriginY;
    Mm offsetXmm;
    Mm offsetYmm;
    // The printer's scale correction as factors (1.0 is true size). Positions scale around the
    // page origin and lengths with them; letters keep their point size and the pen its width.
    double scaleX = 1.0;
    double scaleY = 1.0;

    // Origins and resolution, the first steps of every drawing.
    void beginDrawing(int dpi);
    // The calibration, re-read at each drawing.
    void applyPrintOffset(const PrintOffset& offset);
    // The offset and the scale of the printer drawn for.
    void applyPrintCalibration(const PrintCalibration& calibration);

    DevicePx mmToDeviceX(Mm x) const;
    DevicePx mmToDeviceY(Mm y) const;
    DevicePx mmToDeviceWidth(Mm w) const;
    DevicePx mmToDeviceHeight(Mm h) const;
    QPoint mmToDevicePoint(MmPoint p) const { return devicePoint(mmToDeviceX(p.x), mmToDeviceY(p.y)); }
    // Each edge converted as a position of its own, so coinciding edges coincide in pixels.
    QRect mmToDeviceRect(const MmRect& r) const;

    // Text at its true point size: the font's em becomes MulDiv(points, dpi, 72) pixels.
    void setDeviceFontSize(int points, QPainter& canvas) const;
    void setDevicePenWidth(int n, QPainter& canvas) const;
    // The point size of the canvas font as read back from its pixel height.
    int canvasFontPoints(const QPainter& canvas) const;
    // Whole millimetres of a text of byteCount code page 932 bytes, half an em per byte.
    Mm estimateTextWidthMm(int byteCount, const QPainter& canvas) const;
    Mm fontHeightMm(const QPainter& canvas) const;

    // The reference point R of the sheet layout.
    Mm rx() const { return offsetXmm + Mm(18.0); }
    Mm ry() const { return offsetYmm + Mm(4.0); }
    // The page point or rectangle of a displacement from R.
    MmPoint fromR(MmPoint p) const { return {rx() + p.x, ry() + p.y}; }
    MmRect rectFromR(const MmRect& r) const { return {rx() + r.left, ry() + r.top, rx() + r.right, ry() + r.bottom}; }
};

// The sheet layout, in mm from the reference point R. Columns 1..6 from the left, rows 1..5 from
// the bottom; position p = (row - 1) * 6 + column.
namespace layout {

constexpr MmPoint PictureTopLeft{Mm(-1.5), Mm(-1.5)};
constexpr Mm PictureWidth(114.0);
constexpr Mm PictureHeight(218.3);
constexpr MmPoint SheetName{Mm(0.0), Mm(224.4)};
constexpr Mm CrossHalf(5.0);
// The rulers of the calibration page: from ScaleBarGap beyond the cross's centre, to the right
// along its horizontal arm and down along its vertical one, with a tick every ScaleBarTickStep.
constexpr Mm ScaleBarGap(15.0);
constexpr Mm ScaleBarLength(100.0);
constexpr Mm ScaleBarTickStep(10.0);
constexpr Mm ScaleBarEndTick(6.0);

constexpr Mm KeyBoxWidth(14.7);
constexpr Mm KeyBoxHeight(6.5);
constexpr Mm KeyPitchX(17.2);
constexpr Mm KeyPitchY(11.5);
constexpr Mm KeyStripHeight(4.7);

inline int columnOf(int position) { return (position - 1) % 6 + 1; }
inline int rowOf(int position) { return (position - 1) / 6 + 1; }

MmRect keyTextBox(int position);
MmRect keyBackground(int position);
MmRect keyButtonStrip(int position);

// Anchor of fixed label 5..10: the caption's width is centred on x + 0.5, its height ends 1.5 above y.
MmPoint captionAnchor(int label);

// The telephone outline drawn over the preview.
MmRect displayWindow();
MmRect smallCircle();
MmRect separatorBand();
MmRect keyGridCell(int column, int row);       // column 1..3, row 1..4
MmRect bottomButton(int i, Mm height);          // i 1..3
MmRect rightButton(int i, Mm height);           // i 1..3, top to bottom
MmPoint halfRoundCentre();
constexpr Mm HalfRoundRadius(16.9);
constexpr Mm HalfRoundRectWidth(16.1);

} // namespace layout
} // namespace cs
