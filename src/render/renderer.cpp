/*
 * Draws a telephone key sheet, or a calibration page, through a QPainter, turning millimetre
 * geometry into device pixels by way of the shared Subroutins object. Both drawing entry points
 * first call beginDrawing and then setUp, because the pen width and every later conversion depend
 * on the resolution, offset and scale stored there. renderSheet then paints from back to front:
 * picture, sheet name, cross, key cells, captions and, for the preview, the telephone outline. The
 * helpers pass pen, brush and font to one another through the canvas, so the order of their calls
 * matters.
 */
#include "renderer.h"

#include "convert/qtfont.h"
#include "fontsubstitution.h"
#include "model/cp932.h"
#include "picturefile.h"
#include "sheetpicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <cstring>
#include <vector>

namespace cs {
namespace {

// Lines, rectangles and the stretched picture land on exact device pixels; flat caps keep a
// stroke between its two end points whatever the pen width.
void prepareCanvas(QPainter& canvas, int dpi)
{
    canvas.setRenderHint(QPainter::Antialiasing, false);
    // At printer resolutions a device pixel is a few hundredths of a millimetre and smoothing
    // letters gains nothing on paper; there Qt draws letters from their outlines (they are above
    // its glyph cache size) and smoothing them would double the time of the whole page.
    canvas.setRenderHint(QPainter::TextAntialiasing, dpi < 300);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    QPen pen = canvas.pen();
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    canvas.setPen(pen);
}

// Works on a copy of the current pen, so the width and flat caps chosen in setUp survive a change
// of colour.
void setPenColour(QPainter& canvas, const QColor& colour)
{
    QPen pen = canvas.pen();
    pen.setColor(colour);
    pen.setStyle(Qt::SolidLine);
    canvas.setPen(pen);
}

void setCanvasFont(QPainter& canvas, const Subroutins& units, const QByteArray& name, FontStyleSet style,
                   int points)
{
    QFont font(drawnFamily(cp932::toDisplay(name)));
    applyFontStyle(font, style);
    // The font has to be on the canvas before its size is set: setDeviceFontSize reads the canvas
    // font back, changes its pixel size and stores it again. At 600 dpi, 10 points become 83
    // pixels.
    canvas.setFont(font);
    units.setDeviceFontSize(points, canvas);
}

// One unbroken line with its top-left corner at the point; nothing clips it.
void drawTextLine(QPainter& canvas, const QPoint& topLeft, const QString& text)
{
    if (text.isEmpty())
        return;
    // drawText takes the baseline, so the ascent of the current canvas font is added to the top
    // edge. The font must therefore be set before this call.
    canvas.drawText(topLeft + QPoint(0, canvas.fontMetrics().ascent()), text);
}

// The centre is the print offset itself, not the reference point R. With no offset it falls on the
// page origin, 26.5 mm across and 39.9 mm down, whatever the scale.
void drawCross(QPainter& canvas, const Subroutins& u)
{
    const Mm cx = u.offsetXmm;
    const Mm cy = u.offsetYmm;
    canvas.drawLine(u.mmToDevicePoint({cx - layout::CrossHalf, cy}), u.mmToDevicePoint({cx + layout::CrossHalf, cy}));
    canvas.drawLine(u.mmToDevicePoint({cx, cy - layout::CrossHalf}), u.mmToDevicePoint({cx, cy + layout::CrossHalf}));
}

// Two rulers of 100 mm on the calibration page, one across and one down, in line with the arms of
// the cross: laid against a ruler they show how much larger or smaller the printer prints, which
// the scale correction of the print position dialog then takes out.
void drawScaleBars(QPainter& canvas, const Subroutins& u)
{
    using namespace layout;
    const Mm cx = u.offsetXmm;
    const Mm cy = u.offsetYmm;
    // Draws strokes in either direction. Both ends are converted as positions, so the printer's
    // scale correction stretches the rulers too.
    const auto across = [&](MmPoint from, MmPoint to) {
        canvas.drawLine(u.mmToDevicePoint(from), u.mmToDevicePoint(to));
    };
    // The cross's arm ends 5 mm from the centre, which leaves 10 mm free before the ruler starts
    // at 15 mm; it ends at 115 mm.
    const Mm start = cx + ScaleBarGap;
    const Mm top = cy + ScaleBarGap;
    across({start, cy}, {start + ScaleBarLength, cy});
    across({cx, top}, {cx, top + ScaleBarLength});
    // Eleven ticks, at 0, 10 and so on to 100 mm, reaching 3 mm to each side at the ends, 2 mm at
    // 50 and 1 mm elsewhere. The equality tests need a step that divides both 50 and 100: with 15
    // mm the middle and the far end would get no tick.
    for (Mm at; at <= ScaleBarLength; at += ScaleBarTickStep) {
        // The two ends long, the middle a little shorter, the rest short.
        const Mm half = at == Mm() || at == ScaleBarLength ? ScaleBarEndTick / 2
                        : at == ScaleBarLength / 2        ? ScaleBarEndTick / 3
                                                          : ScaleBarEndTick / 6;
        across({start + at, cy - half}, {start + at, cy + half});
        across({cx - half, top + at}, {cx + half, top + at});
    }
}

// A rectangle from R-relative millimetres.
QRect fromR(const Subroutins& u, const MmRect& r)
{
    return u.mmToDeviceRect(u.rectFromR(r));
}

// Four strokes from the top-left corner clockwise back to it.
void outline(QPainter& canvas, const QRect& r)
{
    // The far corners use left + width because QRect::right() is one less: for left 10 and width 5
    // it gives 14, while the converted edge lies at 15.
    const QPoint tl(r.left(), r.top());
    const QPoint tr(r.left() + r.width(), r.top());
    const QPoint br(r.left() + r.width(), r.top() + r.height());
    const QPoint bl(r.left(), r.top() + r.height());
    canvas.drawPolyline(QPolygon({tl, tr, br, bl, tl}));
}

// Uses the brush and pen the caller has set. The fill stops one pixel short of its far edges, and
// the outline is drawn after it so that its strokes stay on top.
void fillAndOutline(QPainter& canvas, const QRect& fill, const QRect& border)
{
    canvas.fillRect(fill, canvas.brush());
    outline(canvas, border);
}

void drawKeyCell(QPainter& canvas, const Subroutins& u, int position, const KeyCell& key)
{
    // Comes first because it also leaves the key's font on the canvas, which drawTextLine below
    // relies on for the baseline and the letters.
    const KeyTextLayout text = layoutKeyText(canvas, u, position, key);
    canvas.fillRect(keyBackgroundOnDevice(u, position), toQColor(key.backColor));
    canvas.setBrush(Qt::NoBrush);
    // The old width is carried over, so strokes drawn after the keys, such as the preview outline,
    // keep the width from setUp.
    canvas.setPen(QPen(toQColor(key.textColor), canvas.pen().widthF(), Qt::SolidLine, Qt::FlatCap));
    drawTextLine(canvas, devicePoint(text.at.x1, text.at.y1), text.line1);
    if (text.at.twoLines)
        drawTextLine(canvas, devicePoint(text.at.x2, text.at.y2), text.line2);
}

void drawCaption(QPainter& canvas, const Subroutins& u, int label, const FixedLabel& caption)
{
    setCanvasFont(canvas, u, caption.fontName, caption.fontStyle, caption.fontSize);
    canvas.setBrush(Qt::NoBrush);
    // An estimate from the byte count, not a measurement: 6 bytes at 10 points count as 30 points,
    // about 10.6 mm, which is then made a whole number. It reads the size from the canvas, so the
    // caption's font must already be set.
    const Mm w = u.estimateTextWidthMm(static_cast<int>(caption.text.size()), canvas);
    const Mm h = u.fontHeightMm(canvas);
    const MmPoint anchor = layout::captionAnchor(label);
    QPen pen = canvas.pen();
    pen.setColor(toQColor(caption.textColor));
    canvas.setPen(pen);
    // For label 7, anchored at (14, 202.25), a caption estimated at 10 by 4 mm starts at (9.5,
    // 196.75) from R.
    drawTextLine(canvas,
                 u.mmToDevicePoint({u.rx() + anchor.x - w / 2.0 + Mm(0.5), u.ry() + anchor.y - h - Mm(1.5)}),
                 cp932::toDisplay(caption.text));
}

void drawHalfRound(QPainter& canvas, const Subroutins& u)
{
    const MmPoint c = layout::halfRoundCentre();
    const Mm r = layout::HalfRoundRadius;
    const QRect bounds = fromR(u, {c.x - r, c.y - r, c.x + r, c.y + r});
    const QPointF centre(bounds.left() + bounds.width() / 2.0, bounds.top() + bounds.height() / 2.0);
    // Counter-clockwise from the radial through (C.x + 1, C.y - r) to the one through (C.x + 1, C.y + r).
    const QPointF from(u.mmToDevicePoint({u.rx() + c.x + Mm(1.0), u.ry() + c.y - r}));
    const QPointF to(u.mmToDevicePoint({u.rx() + c.x + Mm(1.0), u.ry() + c.y + r}));
    // Device y grows downwards while Qt counts angles counter-clockwise, hence centre.y minus the
    // point's y. The radials lie at about 86.6 and -86.6 degrees; adding 360 to the second gives
    // 273.4, so the arc sweeps about 186.8 degrees round the left side. drawArc wants sixteenths
    // of a degree.
    const double degrees = 180.0 / M_PI;
    const double start = std::atan2(centre.y() - from.y(), from.x() - centre.x()) * degrees;
    double end = std::atan2(centre.y() - to.y(), to.x() - centre.x()) * degrees;
    while (end <= start)
        end += 360.0;
    canvas.drawArc(bounds, qRound(start * 16), qRound((end - start) * 16));

    // The white block starts at the arc's centre line and so covers the 1 mm by which the arc ends
    // run past it. Its outline stays open on the left, where the arc continues the shape.
    const QRect block = fromR(u, {c.x, c.y - r, c.x + layout::HalfRoundRectWidth, c.y + r});
    canvas.fillRect(block, Qt::white);
    const QPoint tl(block.left(), block.top());
    const QPoint tr(block.left() + block.width(), block.top());
    const QPoint br(block.left() + block.width(), block.top() + block.height());
    const QPoint bl(block.left(), block.top() + block.height());
    canvas.drawPolyline(QPolygon({tl, tr, br, bl}));
}

void drawOverlay(QPainter& canvas, const Subroutins& u, const QColor& backColor, PhoneType type)
{
    setPenColour(canvas, Qt::black);
    canvas.setBrush(Qt::white);
    fillAndOutline(canvas, fromR(u, layout::displayWindow()), fromR(u, layout::displayWindow()));
    canvas.drawEllipse(fromR(u, layout::smallCircle()));

    // Wider than the picture on both sides, the band paints over what lies between the display
    // window, which ends at 45.2 mm, and the top key row, which starts at 65.25 mm.
    canvas.fillRect(fromR(u, layout::separatorBand()), backColor);

    setPenColour(canvas, Qt::black);
    canvas.setBrush(Qt::white);
    for (int position = 1; position <= KeyCount; ++position) {
        if (!isPositionVisible(type, position))
            continue;
        // The strip hangs directly below the text box: for position 1 the box spans 111.25 to
        // 117.75 mm from R and the strip goes on to 122.45. It leaves the key's text box
        // uncovered.
        const QRect strip = fromR(u, layout::keyButtonStrip(position));
        fillAndOutline(canvas, strip, strip);
    }
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 3; ++column)
            canvas.drawRect(fromR(u, layout::keyGridCell(column, row)));
    }
    for (int i = 1; i <= 3; ++i)
        fillAndOutline(canvas, fromR(u, layout::bottomButton(i, Mm(6.8))), fromR(u, layout::bottomButton(i, Mm(6.9))));
    for (int i = 1; i <= 3; ++i) {
        // The third button starts at 202.25 mm like the bottom row, and 6.9 makes its lower edge
        // meet the outline of that row at 209.15.
        const Mm height(i == 3 ? 6.9 : 6.8);
        const QRect button = fromR(u, layout::rightButton(i, height));
        fillAndOutline(canvas, button, button);
    }
    drawHalfRound(canvas, u);
}

// After the origins and the resolution: pen and calibration.
void setUp(QPainter& canvas, RenderContext& context)
{
    // Needs beginDrawing to have run: the pen width is worked out from deviceDpi, and a later
    // beginDrawing would put the scale back to 1.
    Subroutins& u = *context.units;
    prepareCanvas(canvas, u.deviceDpi);
    u.setDevicePenWidth(1, canvas);
    u.applyPrintCalibration(context.calibration());
}


// On a plain 32-bit picture canvas the stretch is done here: each source row is scaled once and
// copied to every device row it covers, which at printer resolutions (a sheet picture row covers
// about six) is several times faster than scaling every device pixel. The pixels chosen are the
// nearest ones, as the painter's own unsmoothed stretching chooses them.
bool stretchOntoImage(QPainter& canvas, const QRect& target, const QImage& source)
{
    QPaintDevice* device = canvas.device();
    // Returning false leaves the canvas untouched, so the caller can still draw through the
    // painter. The device type test is also what makes the cast below valid.
    if (!device || device->devType() != QInternal::Image || source.format() != QImage::Format_RGB32)
        return false;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    // Writing straight into the pixels bypasses the painter, so a transform, clip, opacity or
    // pixel ratio that it would have applied rules this path out.
    if (!canvas.worldTransform().isIdentity() || canvas.hasClipping() || canvas.opacity() != 1.0
        || image->devicePixelRatio() != 1.0)
        return false;
    const QRect visible = target.intersected(image->rect());
    if (visible.isEmpty() || source.isNull())
        return true;
    const qint64 sw = source.width();
    const qint64 sh = source.height();
    // Samples at pixel centres: 2 source columns over 6 device pixels give 0, 0, 0, 1, 1, 1. The
    // index stays below the source width, and the offset is taken from the target's edge, so a
    // target partly off the image still shows the right portion. The 64-bit products keep large
    // sizes from overflowing.
    std::vector<int> columns(static_cast<size_t>(visible.width()));
    for (int x = visible.left(); x <= visible.right(); ++x)
        columns[static_cast<size_t>(x - visible.left())] =
            static_cast<int>((2 * qint64(x - target.left()) + 1) * sw / (2 * qint64(target.width())));
    // No source row is -1, so the first pass scales a row and sets the pointer before anything is
    // copied from it.
    int previousRow = -1;
    QRgb* previous = nullptr;
    const size_t rowBytes = static_cast<size_t>(visible.width()) * sizeof(QRgb);
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const int sy = static_cast<int>((2 * qint64(y - target.top()) + 1) * sh / (2 * qint64(target.height())));
        QRgb* out = reinterpret_cast<QRgb*>(image->scanLine(y)) + visible.left();
        if (sy == previousRow) {
            std::memcpy(out, previous, rowBytes);
        } else {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
            // The top byte of an RGB32 pixel carries no meaning, but the canvas may have an alpha
            // channel, so it is set to opaque.
            for (size_t i = 0; i < columns.size(); ++i)
                out[i] = in[columns[i]] | 0xFF000000u;
            previousRow = sy;
        }
        previous = out;
    }
    return true;
}

} // namespace

void drawStretchedBitmap(QPainter& canvas, int left, int top, int width, int height, const QImage& bitmap)
{
    if (width <= 0 || height <= 0)
        return;
    // Drawn opaque: a picture with an alpha channel would otherwise blend with what lies below.
    const QImage opaque = bitmap.format() == QImage::Format_RGB32 ? bitmap : bitmap.convertToFormat(QImage::Format_RGB32);
    const QRect target(left, top, width, height);
    if (!stretchOntoImage(canvas, target, opaque))
        canvas.drawImage(target, opaque, opaque.rect());
}

// Edges are converted as positions but width and height as lengths, so after rounding right - left
// can differ from boxWidth by a pixel. placeKeyText uses the edges for left and right alignment
// and the width for centring.
KeyTextBox keyTextBoxOnDevice(const Subroutins& u, int position)
{
    const MmRect box = layout::keyTextBox(position);
    return KeyTextBox{
        u.mmToDeviceX(u.rx() + box.left),
        u.mmToDeviceX(u.rx() + box.left + layout::KeyBoxWidth),
        u.mmToDeviceY(u.ry() + box.top),
        u.mmToDeviceY(u.ry() + box.top + layout::KeyBoxHeight),
        u.mmToDeviceWidth(layout::KeyBoxWidth),
        u.mmToDeviceHeight(layout::KeyBoxHeight),
    };
}

QRect keyBackgroundOnDevice(const Subroutins& u, int position)
{
    // Cells in a row adjoin without a gap: position 1 ends at 21.10 mm from R, where position 2
    // begins. Converting each edge by itself keeps that true in pixels.
    return fromR(u, layout::keyBackground(position));
}

KeyTextLayout layoutKeyText(QPainter& canvas, const Subroutins& u, int position, const KeyCell& key)
{
    setCanvasFont(canvas, u, key.fontName, key.fontStyle, key.fontSize);
    KeyTextLayout text;
    text.line1 = cp932::toDisplay(key.line1);
    text.line2 = cp932::toDisplay(key.line2);
    // Taken after the font is set, so the metrics belong to this key's font at device size; both
    // lines share one height.
    const QFontMetrics metrics = canvas.fontMetrics();
    text.ascent = DevicePx(metrics.ascent());
    const DevicePx height(metrics.height());
    text.at = placeKeyText(keyTextBoxOnDevice(u, position), key.alignment, key.layout, text.line1.isEmpty(),
                           text.line2.isEmpty(), DevicePx(metrics.horizontalAdvance(text.line1)), height,
                           DevicePx(metrics.horizontalAdvance(text.line2)), height);
    return text;
}

KeyTextPlacement placeKeyText(const KeyTextBox& box, TextAlignment alignment, TextLayout layout, bool line1Empty,
                              bool line2Empty, DevicePx tw1, DevicePx th1, DevicePx tw2, DevicePx th2)
{
    // Text wider than the box gives a negative remainder when centred and sticks out equally on
    // both sides; when right justified it runs out on the left.
    auto xFor = [&](DevicePx tw) {
        switch (alignment) {
        case TextAlignment::RightJustify: return box.right - tw;
        case TextAlignment::Center: return box.left + (box.boxWidth - tw) / 2.0;
        default: return box.left;
        }
    };
    auto yFor = [&](DevicePx height) {
        switch (layout) {
        case TextLayout::Center: return box.top + (box.boxHeight - height) / 2.0;
        case TextLayout::Bottom: return box.bottomLine - height - DevicePx(1);
        default: return box.top;
        }
    };
    KeyTextPlacement at{};
    at.x1 = xFor(tw1);
    if (!line1Empty && line2Empty) {
        at.y1 = yFor(th1);
        at.twoLines = false;
        return at;
    }
    at.twoLines = true;
    at.y1 = yFor(th1 + th2);
    at.x2 = xFor(tw2);
    at.y2 = at.y1 + th1;
    return at;
}

QString renderSheet(QPainter& canvas, int dpi, const QColor& backColor, const SheetSource& source,
                    RenderContext& context)
{
    // Nothing is drawn in these cases, and the result is the same empty string as after a complete
    // drawing.
    if (!source.book || !Numbered<Sheet, SheetCount>::contains(source.currentSheet) || !context.units)
        return QString();
    Subroutins& u = *context.units;
    u.beginDrawing(dpi);
    setUp(canvas, context);
    const Sheet& sheet = source.book->sheets[source.currentSheet];

    // A picture handed in takes precedence and no file is read. A file that cannot be read ends
    // the drawing before the first stroke.
    QImage picture = source.sheetPicture;
    if (picture.isNull()) {
        if (sheet.backgroundImageFile.isEmpty()) {
            picture = blankSheetPicture();
        } else {
            PictureFile file = readJpegFile(cp932::toDisplay(sheet.backgroundImageFile));
            if (file.image.isNull())
                return file.error;
            picture = file.image;
        }
    }
    // Painted first because it is opaque and would hide the cells and captions that lie on it.
    const QPoint pictureAt = u.mmToDevicePoint(u.fromR(layout::PictureTopLeft));
    drawStretchedBitmap(canvas, pictureAt.x(), pictureAt.y(), u.mmToDeviceWidth(layout::PictureWidth).value(),
                        u.mmToDeviceHeight(layout::PictureHeight).value(), picture);

    // The name starts 224.4 mm below R, clear of the picture, which ends at 216.8.
    setCanvasFont(canvas, u, sheetNameFontName(), FontStyle::Plain, 10);
    setPenColour(canvas, Qt::black);
    canvas.setBrush(Qt::NoBrush);
    drawTextLine(canvas, u.mmToDevicePoint(u.fromR(layout::SheetName)), cp932::toDisplay(sheet.name));

    setPenColour(canvas, Qt::black);
    drawCross(canvas, u);

    for (int row = 1; row <= 5; ++row) {
        for (int column = 1; column <= 6; ++column) {
            // Row 1 is the bottom row, so column 3 of row 2 is position 9; with an offset of 2 it
            // shows key 7. Positions whose key number falls outside the sheet's keys stay undrawn.
            const int position = (row - 1) * 6 + column;
            if (!isPositionVisible(sheet.phoneType, position))
                continue;
            const int key = position - source.keyNumberOffset;
            if (!sheet.keys.contains(key))
                continue;
            drawKeyCell(canvas, u, position, sheet.keys[key]);
        }
    }

    // Starts at 5 because captionAnchor has places for labels 5 to 10 only.
    for (int label = 5; label <= FixedLabelCount; ++label)
        drawCaption(canvas, u, label, sheet.fixedLabels[label]);

    // Comes last, since its white shapes and the band must cover the picture beneath them.
    if (context.renderTarget == RenderForPreview)
        drawOverlay(canvas, u, backColor, sheet.phoneType);
    return QString();
}

void renderCalibrationMark(QPainter& canvas, int dpi, RenderContext& context, int& basePointColorIndex)
{
    // The units must be set here, as they are used without the check that renderSheet makes.
    Subroutins& u = *context.units;
    u.beginDrawing(dpi);
    setUp(canvas, context);
    switch (basePointColorIndex) {
    case 0: setPenColour(canvas, toQColor(0xFF0000)); break;
    case 1: setPenColour(canvas, toQColor(0x32CD32)); break;
    case 2: setPenColour(canvas, toQColor(0x0000FF)); break;
    default: setPenColour(canvas, canvas.pen().color()); break;
    }
    drawCross(canvas, u);
    drawScaleBars(canvas, u);
    // The index belongs to the caller and carries the cycle from one call to the next. One outside
    // 0 to 2 keeps the pen's colour and is brought back into the cycle: 7 leads to 2.
    basePointColorIndex = (basePointColorIndex + 1) % 3;
}

} // namespace cs
