// Small helpers for the render tests: books and pictures made in the test, pixel searches.
#pragma once

#include "model/cp932.h"
#include "cp932text.h"
#include "model/sheetbook.h"
#include "render/renderer.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTest>

namespace rendertest {

using cs::test::sjis;

// resetBook fills a book and a document state together; the state is dropped here because callers
// need just the book.
inline cs::SheetBook freshBook()
{
    cs::SheetBook book;
    cs::DocumentState state;
    cs::resetBook(book, state);
    return book;
}

inline QImage solidPicture(QColor colour, int w = 4, int h = 4)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// An A4 page at the resolution, white, rendered like the printer (or the preview) would.
struct Page {
    QImage image;
    cs::Subroutins units;
    int basePointColorIndex = 0;
};

// With 25.4 mm to the inch, 210 mm at 600 dpi is 4960.6, rounded to 4961 pixels, and 297 mm at 96
// dpi is 1122.5, rounded to 1123.
inline QImage blankA4(int dpi)
{
    QImage image(qRound(210.0 / 25.4 * dpi), qRound(297.0 / 25.4 * dpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The source and the context hold pointers to the caller's book and to a local Subroutins, so both
// must live until renderSheet returns. A failure is recorded against the running test, but the
// image is still returned and the caller carries on.
inline QImage renderPage(const cs::SheetBook& book, int dpi, const QImage& picture, cs::PrintOffset offset = {},
                         int target = cs::RenderForPrinter, QColor backColor = QColor(0xF0, 0xF0, 0xF0),
                         int sheet = 1)
{
    QImage image = blankA4(dpi);
    cs::Subroutins units;
    cs::RenderContext context;
    context.units = &units;
    context.printOffset = offset;
    context.renderTarget = target;
    cs::SheetSource source;
    source.book = &book;
    source.currentSheet = sheet;
    source.keyNumberOffset = cs::keyNumberOffsetFor(book.sheets[sheet].phoneType);
    source.sheetPicture = picture;
    QPainter painter(&image);
    const QString failure = cs::renderSheet(painter, dpi, backColor, source, context);
    if (!failure.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("renderSheet: ") + failure), __FILE__, __LINE__);
    return image;
}

// qGray weighs the channels, so full green alone gives 127 and still counts as dark.
inline bool isDark(QRgb p)
{
    return qGray(p) < 128;
}

// Bounding box of the pixels in the area that differ from the colour.
inline QRect inkBox(const QImage& image, const QRect& area, QRgb background)
{
    // The corners start inside out, so the first differing pixel sets all four; if none differs,
    // x1 stays below x0 and the result is a null rectangle.
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y) {
        // Rows are read as 32-bit pixels, so the image must be in a 32-bit format such as RGB32.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = a.left(); x <= a.right(); ++x) {
            // The top byte is masked off, so a background given without alpha still matches.
            if ((row[x] & 0xFFFFFF) != (background & 0xFFFFFF)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < x0)
        return QRect();
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

} // namespace rendertest
