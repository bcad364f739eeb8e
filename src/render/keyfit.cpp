/*
 * Finds out whether the text of a key would stick out of its cell when printed. checkKeyFit lays
 * the text out at the printer's resolution on a scratch picture and compares the bounds of its ink
 * with the key's background; nothing is drawn. The tooltip puts the result into words, and the
 * counting functions run the same check over the visible keys of whole sheets.
 */
#include "keyfit.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace cs {
namespace {

// Where the letters of a line leave ink, on the device.
QRect inkOf(const QFontMetrics& metrics, const QString& line, DevicePx x, DevicePx y, DevicePx ascent)
{
    if (line.isEmpty())
        return {};
    // The tight rectangle is relative to the baseline, so the line's top y is moved down by the
    // ascent before the two are added.
    return metrics.tightBoundingRect(line).translated(devicePoint(x, y + ascent));
}

bool beyondAcross(const QRect& ink, const QRect& cell)
{
    // QRect's right edge is inclusive: in a cell from 0 to 99, ink ending at 99 fits and ink
    // ending at 100 does not. Empty ink never counts as outside.
    return !ink.isEmpty() && (ink.left() < cell.left() || ink.right() > cell.right());
}

bool beyondDown(const QRect& ink, const QRect& cell)
{
    return !ink.isEmpty() && (ink.top() < cell.top() || ink.bottom() > cell.bottom());
}

} // namespace

KeyFit checkKeyFit(const KeyCell& key, int position, int dpi, const PrintCalibration& calibration)
{
    KeyFit fit;
    fit.twoLines = !key.line2.isEmpty();
    if ((key.line1.isEmpty() && key.line2.isEmpty()) || dpi <= 0)
        return fit;
    // The font is measured on a picture of the printer's resolution, the way the renderer
    // measures it on the printer's page.
    QImage scratch(1, 1, QImage::Format_RGB32);
    scratch.setDotsPerMeterX(dotsPerMetre(dpi));
    scratch.setDotsPerMeterY(dotsPerMetre(dpi));
    QPainter canvas(&scratch);
    Subroutins units;
    units.beginDrawing(dpi);
    units.applyPrintCalibration(calibration);
    // Text and cell are both placed through the same units object, so resolution and calibration
    // apply to both and the rectangles can be compared. The metrics are taken from the canvas
    // after the layout, with the font it holds by then.
    const KeyTextLayout text = layoutKeyText(canvas, units, position, key);
    const QFontMetrics metrics = canvas.fontMetrics();
    const QRect cell = keyBackgroundOnDevice(units, position);

    const QRect ink1 = inkOf(metrics, text.line1, text.at.x1, text.at.y1, text.ascent);
    const QRect ink2 = text.at.twoLines ? inkOf(metrics, text.line2, text.at.x2, text.at.y2, text.ascent) : QRect();
    fit.line1TooWide = beyondAcross(ink1, cell);
    fit.line2TooWide = beyondAcross(ink2, cell);
    fit.tooTall = beyondDown(ink1, cell) || beyondDown(ink2, cell);
    return fit;
}

// Gives one line per problem, or an empty string if there is none. Excess height is reported once,
// whichever line causes it.
QString keyFitToolTip(const KeyFit& fit)
{
    QStringList lines;
    if (fit.line1TooWide)
        lines << (fit.twoLines ? QStringLiteral("1行目が長すぎて、印刷するとキーからはみ出します。")
                               : QStringLiteral("文字が長すぎて、印刷するとキーからはみ出します。"));
    if (fit.line2TooWide)
        lines << QStringLiteral("2行目が長すぎて、印刷するとキーからはみ出します。");
    if (fit.tooTall)
        lines << (fit.twoLines ? QStringLiteral("2行では高すぎて、印刷するとキーからはみ出します。")
                               : QStringLiteral("文字が大きすぎて、印刷するとキーからはみ出します。"));
    return lines.join(QLatin1Char('\n'));
}

int countKeysThatDoNotFit(const std::vector<SheetSource>& sheets, int dpi, const PrintCalibration& calibration)
{
    int count = 0;
    for (const SheetSource& source : sheets) {
        if (!source.book || !source.book->sheets.contains(source.currentSheet))
            continue;
        const Sheet& sheet = source.book->sheets[source.currentSheet];
        for (int position = 1; position <= KeyCount; ++position) {
            // Positions are places on the sheet, while keys are stored by number: with an offset
            // of 10, position 12 shows key 2. Hidden positions and keys without an entry are not
            // counted.
            const int key = position - source.keyNumberOffset;
            if (!isPositionVisible(sheet.phoneType, position) || !sheet.keys.contains(key))
                continue;
            if (!checkKeyFit(sheet.keys[key], position, dpi, calibration).fits())
                ++count;
        }
    }
    return count;
}

int countKeysThatDoNotFit(const SheetBook& book, const QList<int>& sheets, int dpi, const PrintCalibration& calibration)
{
    std::vector<SheetSource> texts;
    for (int n : sheets) {
        SheetSource text;
        text.book = &book;
        text.currentSheet = n;
        // A sheet number missing from the book gets offset 0 and is skipped by the other overload.
        // A number listed twice is counted twice.
        text.keyNumberOffset = book.sheets.contains(n) ? keyNumberOffsetFor(book.sheets[n].phoneType) : 0;
        texts.push_back(std::move(text));
    }
    return countKeysThatDoNotFit(texts, dpi, calibration);
}

} // namespace cs
