// Millimetre geometry of a printed sheet and its conversion to device pixels. One object holds the
// conversion state of a drawing; the drawing routines set it up and then only use its operations.
#pragma once

#include "printcalibration.h"

#include <QRect>

class QPainter;

namespace cs {

// Nearest integer, halves to the even neighbour (the default floating-point rounding); a value
// beyond the integers gives the nearest end, not an undefined one.
int roundHalfEven(double v);

// The largest device coordinate or length a conversion gives either way. Far beyond any page at
// any resolution, and with room to spare for the renderer's sums of positions, lengths and font
// metrics, none of which may overflow.
constexpr int MaxDevicePixels = 1 << 28;
// roundHalfEven of v held to +-MaxDevicePixels.
int devicePixels(double v);
// a * b / c exactly, halves away from zero; -1 when c is 0.
int mulDiv(int a, int b, int c);

// A rectangle in page millimetres, by its four edges.
struct MmRect {
    double left;
    double top;
    double right;
    double bottom;
};

class Subroutins {
public:
    static constexpr double PageOriginX = 26.5;
    static constexpr double PageOriginY = 39.9;

    int deviceDpi = 96;
    double pageOriginX = PageOriginX;
    double pageOriginY = PageOriginY;
    double offsetXmm = 0.0;
    double offsetYmm = 0.0;
    // The printer's scale correction as factors (1.0 is true size). Positions scale around the
    // page origin and lengths with them; letters keep their point size and the pen its width.
    double scaleX = 1.0;
    double scaleY = 1.0;

    // Origins and resolution, the first steps of every drawing.
    void beginDrawing(int dpi);
    // The calibration, re-read at each drawing: positive jyoge moves the print up.
    void applyPrintOffset(const PrintOffset& offset);
    // The offset and the scale of the printer drawn for.
    void applyPrintCalibration(const PrintCalibration& calibration);

    int mmToDeviceX(double x) const;
    int mmToDeviceY(double y) const;
    int mmToDeviceWidth(double w) const;
    int mmToDeviceHeight(double h) const;
    // Each edge converted as a position of its own, so coinciding edges coincide in pixels.
    QRect mmToDeviceRect(const MmRect& r) const;

    // Text at its true point size: the font's em becomes MulDiv(points, dpi, 72) pixels.
    void setDeviceFontSize(int points, QPainter& canvas) const;
    void setDevicePenWidth(int n, QPainter& canvas) const;
    // The point size of the canvas font as read back from its pixel height.
    int canvasFontPoints(const QPainter& canvas) const;
    // Whole millimetres of a text of byteCount code page 932 bytes, half an em per byte.
    int estimateTextWidthMm(int byteCount, const QPainter& canvas) const;
    int fontHeightMm(const QPainter& canvas) const;

    // The reference point R of the sheet layout.
    double rx() const { return offsetXmm + 18.0; }
    double ry() const { return offsetYmm + 4.0; }
};

// The sheet layout, in mm from the reference point R. Columns 1..6 from the left, rows 1..5 from
// the bottom; position p = (row - 1) * 6 + column.
namespace layout {

constexpr double PictureLeft = -1.5;
constexpr double PictureTop = -1.5;
constexpr double PictureWidth = 114.0;
constexpr double PictureHeight = 218.3;
constexpr double SheetNameX = 0.0;
constexpr double SheetNameY = 224.4;
constexpr double CrossHalf = 5.0;
// The rulers of the calibration page: from ScaleBarGap beyond the cross's centre, to the right
// along its horizontal arm and down along its vertical one, with a tick every ScaleBarTickStep mm.
constexpr double ScaleBarGap = 15.0;
constexpr int ScaleBarLength = 100;
constexpr int ScaleBarTickStep = 10;
constexpr double ScaleBarEndTick = 6.0;

constexpr double KeyBoxWidth = 14.7;
constexpr double KeyBoxHeight = 6.5;
constexpr double KeyPitchX = 17.2;
constexpr double KeyPitchY = 11.5;
constexpr double KeyStripHeight = 4.7;

inline int columnOf(int position) { return (position - 1) % 6 + 1; }
inline int rowOf(int position) { return (position - 1) / 6 + 1; }

MmRect keyTextBox(int position);
MmRect keyBackground(int position);
MmRect keyButtonStrip(int position);

struct Point {
    double x;
    double y;
};
// Anchor of fixed label 5..10: the caption's width is centred on x + 0.5, its height ends 1.5 above y.
Point captionAnchor(int label);

// The telephone outline drawn over the preview.
MmRect displayWindow();
MmRect smallCircle();
MmRect separatorBand();
MmRect keyGridCell(int column, int row);       // column 1..3, row 1..4
MmRect bottomButton(int i, double height);      // i 1..3
MmRect rightButton(int i, double height);       // i 1..3, top to bottom
Point halfRoundCentre();
constexpr double HalfRoundRadius = 16.9;
constexpr double HalfRoundRectWidth = 16.1;

} // namespace layout
} // namespace cs
