// The tests that print through a real CUPS scheduler derive from this: a CUPS-PDF queue, and a
// sheet book in a temporary working folder whose sheet 2 has a picture of one colour and its key 1
// a colour of its own, so that the page that comes out, turned into a picture at 600 dpi by
// pdftoppm, shows where each part landed.
#pragma once

#include "cupsqueue.h"

#include "model/cp932.h"
#include "model/sheetbookfile.h"
#include "print/printjobs.h"
#include "render/sheetpicture.h"

#include <QImageReader>
#include <QRegularExpression>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace cupstest {

using printtest::CupsPdfQueue;
using printtest::runTool;

const QRgb PictureColour = qRgb(0x20, 0xA0, 0x60);
const QRgb KeyColour = qRgb(0xE0, 0x30, 0x90);

const QRgb WhitePaper = qRgb(255, 255, 255);
const QRgb BlackInk = qRgb(0, 0, 0);

inline bool near(QRgb a, QRgb b)
{
    const int t = 24;  // the filter chain may blend colours a little
    return std::abs(qRed(a) - qRed(b)) <= t && std::abs(qGreen(a) - qGreen(b)) <= t && std::abs(qBlue(a) - qBlue(b)) <= t;
}

// Where the picture colour lies on the page, to tell a shifted print from a broken one.
inline QString pictureSpan(const QImage& page)
{
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = 0; y < page.height(); y += 2) {
        for (int x = 0; x < page.width(); x += 2) {
            if (near(page.pixel(x, y), PictureColour)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    return x1 < 0 ? QStringLiteral("nothing") : QStringLiteral("(%1, %2)..(%3, %4)").arg(x0).arg(y0).arg(x1).arg(y1);
}

// The picture area, the cross and the background of key position 1 at 600 dpi, moved by (dx, dy);
// empty when all are in place, else the first point that is not.
inline QString misplaced(const QImage& page, int dx, int dy)
{
    if (page.isNull())
        return QStringLiteral("no page");
    if (std::abs(page.width() - 4961) > 3 || std::abs(page.height() - 7016) > 3)
        return QStringLiteral("page of %1 x %2").arg(page.width()).arg(page.height());
    const int m = 2;  // the filter chain may move an edge by a pixel or two
    struct Probe {
        int x, y;
        QRgb colour;
    };
    const Probe probes[] = {
        {1016 + m, 1002 + m, PictureColour}, {1016 + 2692 - m, 1002 + 5156 - m, PictureColour},
        {1016 - 1 - m, 1002 + m, WhitePaper},     {1016 + m, 1002 - 1 - m, WhitePaper},
        {1016 + 2693 + m, 1102, WhitePaper},      {1116, 1002 + 5157 + m, WhitePaper},
        {520, 942, BlackInk},                   {520, 943, BlackInk},
        {520, 941 - 1 - m, WhitePaper},           {520, 944 + 1 + m, WhitePaper},
        {508 + m, 943, BlackInk},               {508 - 1 - m, 943, WhitePaper},
        {744 - m, 943, BlackInk},               {744 + 1 + m, 943, WhitePaper},
        {626, 824 + m, BlackInk},               {626, 1060 - m, BlackInk},
        {626, 824 - 1 - m, WhitePaper},           {626, 1061 + m, WhitePaper},
        {1139 + m, 3665 + m, KeyColour},     {1549 - m, 3841 - m, KeyColour},
        {1139 - 1 - m, 3700, PictureColour}, {1300, 3664 - m, PictureColour},
    };
    for (const Probe& p : probes) {
        const QRgb seen = page.pixel(p.x + dx, p.y + dy);
        if (!near(seen, p.colour))
            return QStringLiteral("(%1, %2) is #%3, expected #%4; the picture colour spans %5")
                .arg(p.x + dx).arg(p.y + dy).arg(seen & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                .arg(p.colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).arg(pictureSpan(page));
    }
    return {};
}


class CupsBookTest : public QObject {
protected:
    // The queue, named the prefix and this process's number, and the book's sheet 2. False when
    // either cannot be had: the test case is then skipped where there is no scheduler to print
    // to (never in CI, which must print), and failed otherwise.
    bool setUpQueueAndBook(const QString& queuePrefix)
    {
        const QString problem = queue_.setUp(queuePrefix + QString::number(getpid()));
        if (!problem.isEmpty()) {
            if (qEnvironmentVariable("CI") == QStringLiteral("true")) {
                QTest::qFail(qPrintable(QStringLiteral("CI must print through CUPS, but %1").arg(problem)), __FILE__, __LINE__);
                return false;
            }
            QTest::qSkip(qPrintable(QStringLiteral("printing through CUPS cannot be tested here: %1").arg(problem)),
                         __FILE__, __LINE__);
            return false;
        }
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(PictureColour);
        if (!picture.save(path(QStringLiteral("one colour.bmp")), "BMP")) {
            QTest::qFail("the test picture could not be written", __FILE__, __LINE__);
            return false;
        }
        cs::DocumentState state;
        cs::resetBook(book_, state);
        cs::Sheet& sheet = book_.sheets[2];
        sheet.phoneType = cs::PhoneType::Buttons30;
        sheet.backgroundImageFile = cp932::encode(path(QStringLiteral("one colour.bmp"))).value();
        sheet.keys[1].backColor = qRed(KeyColour) | (qGreen(KeyColour) << 8) | (qBlue(KeyColour) << 16);
        bookPath_ = path(QStringLiteral("book.tmr"));
        return true;
    }

    // Sheet 2 named, with a text on key 1, and sheet 3 in use beside it, without a picture and
    // with a key of another colour: a range of the two, and the text that goes with each.
    void addNamesAndSheetThree()
    {
        cs::Sheet& sheet = book_.sheets[2];
        sheet.keys[1].line1 = cp932::encode(QStringLiteral("内線 1")).value();
        sheet.name = cp932::encode(QStringLiteral("営業部")).value();
        cs::Sheet& third = book_.sheets[3];
        third.phoneType = cs::PhoneType::Buttons30;
        third.keys[1].backColor = 0x00A000u;
        third.keys[1].line1 = cp932::encode(QStringLiteral("内線 3")).value();
        third.name = cp932::encode(QStringLiteral("総務部")).value();
    }

    // Writes the book as book.tmr into the working folder, which becomes the current one.
    bool saveBook() { return !cs::writeSheetBook(bookPath_, book_).has_value() && QDir::setCurrent(dir_.path()); }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // The page (the first unless named) at 600 dpi.
    QImage rasterise(const QString& pdf, int pageNumber = 1)
    {
        const QString prefix = path(QStringLiteral("raster"));
        QFile::remove(prefix + QStringLiteral(".png"));
        int code = 0;
        const QString page = QString::number(pageNumber);
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-png"),
                                             QStringLiteral("-f"), page, QStringLiteral("-l"), page,
                                             QStringLiteral("-singlefile"), pdf, prefix}, &code);
        if (code != 0)
            return {};
        QImageReader reader(prefix + QStringLiteral(".png"));
        reader.setAllocationLimit(0);
        return reader.read();
    }

    static int pageCount(const QString& pdf)
    {
        const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    // Sheet 2 as the main window hands it to a print.
    cs::SheetSource sheetTwo() const
    {
        cs::SheetSource source;
        source.book = &book_;
        source.currentSheet = 2;
        source.keyNumberOffset = cs::keyNumberOffsetFor(book_.sheets[2].phoneType);
        source.sheetPicture = cs::composeSheetPicture(book_.sheets[2]).image;
        return source;
    }

    QTemporaryDir dir_;
    QString bookPath_;
    cs::SheetBook book_;
    CupsPdfQueue queue_;
};

} // namespace cupstest
