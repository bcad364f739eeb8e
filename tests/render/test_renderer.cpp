// The printed sheet on device pixels: every worked position at 600, 360 and 96 dpi.
#include "rendertestsupport.h"

#include "render/fontsubstitution.h"
#include "render/renderer.h"
#include "render/subroutins.h"
#include "unitstrings.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

#include <cmath>

using namespace cs;
using namespace rendertest;

namespace {

// The three channels differ from each other and from white, so swapped channels, bare paper and
// picture can be told apart by one pixel.
const QColor PictureColour(0x40, 0x80, 0xC0);

// QColor::rgb() returns an opaque alpha byte in the top eight bits. Masking it off here and in
// pixel() lets both sides be compared as plain 24-bit values, which is why expected colours
// written with qRgb() are masked with 0xFFFFFF as well.
QRgb rgb(const QColor& c)
{
    return c.rgb() & 0xFFFFFF;
}

// The point must lie inside the image, since QImage has no meaningful value for a pixel beyond its
// edges.
QRgb pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

QRgb pixel(const QImage& image, const QPoint& at)
{
    return pixel(image, at.x(), at.y());
}

// A sheet that draws only what a test puts on it.
SheetBook quietBook(PhoneType type)
{
    // Tests put their content into sheet 1. The key cells stay as the fresh book made them; only
    // the captions are emptied. Callers that want no keys either pass PhoneType(2), which is
    // neither the 30-key type 0 nor the 18-key type 1.
    SheetBook book = freshBook();
    Sheet& sheet = book.sheets[1];
    sheet.phoneType = type;
    for (FixedLabel& label : sheet.fixedLabels)
        label.text.clear();
    return book;
}

// The size is set in device pixels rather than points, so the logical resolution of the image
// being painted on cannot change it. Callers turn points into pixels themselves, for example 9 pt
// at 600 dpi into 9 * 600 / 72 = 75.
QFont pixelFont(const QString& family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Where the ink of a text drawn with its top-left corner at (x, y) should lie.
QRect expectedInk(const QFont& font, const QString& text, int x, int y)
{
    // The metrics come from a painter on a one-pixel image, so they are those of an image as paint
    // device without a whole page being needed.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    // tightBoundingRect() is relative to the start of the baseline, so the ascent is added to y to
    // get from the top of the line to its baseline.
    return metrics.tightBoundingRect(text).translated(x, y + metrics.ascent());
}

// A failing QVERIFY2 returns from this helper only, not from the test that called it. Both callers
// therefore make it their last statement.
void compareInk(const QRect& actual, const QRect& expected)
{
    // Antialiased glyph edges may reach one or two pixels past the outline box.
    const int tolerance = 2;
    // An empty box must be ruled out first: its edges are 0 and -1, and comparing them would
    // report a misplaced text where none was drawn.
    QVERIFY2(!actual.isNull(), "nothing was drawn");
    QVERIFY2(std::abs(actual.left() - expected.left()) <= tolerance,
             qPrintable(QStringLiteral("left %1, expected %2").arg(actual.left()).arg(expected.left())));
    QVERIFY2(std::abs(actual.top() - expected.top()) <= tolerance,
             qPrintable(QStringLiteral("top %1, expected %2").arg(actual.top()).arg(expected.top())));
    QVERIFY2(std::abs(actual.right() - expected.right()) <= tolerance,
             qPrintable(QStringLiteral("right %1, expected %2").arg(actual.right()).arg(expected.right())));
    QVERIFY2(std::abs(actual.bottom() - expected.bottom()) <= tolerance,
             qPrintable(QStringLiteral("bottom %1, expected %2").arg(actual.bottom()).arg(expected.bottom())));
}

} // namespace

// Each test with a _data partner runs once per row and fetches its columns by name, so a column
// name and its QFETCH variable must stay the same. Most tests build a book, render it to an image
// and probe single pixels or the bounding box of what differs from the paper. Expected positions
// are written out as numbers, so that an error in the renderer's own conversion cannot hide in
// them.
class TestRenderer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installJapaneseFontSubstitutes(); }

    void drawnFamilyIsTheFaceQtReachesForTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("a stand-in's name") << "ＭＳ Ｐゴシック" << "IPAPGothic";
        QTest::newRow("a fixed-pitch stand-in's name") << "ＭＳ 明朝" << "IPAMincho";
        QTest::newRow("an installed face") << "DejaVu Sans" << "DejaVu Sans";
        // A name that leads nowhere comes back unchanged.
        QTest::newRow("a face neither installed nor stood in for") << "No Such Face" << "No Such Face";
    }

    void drawnFamilyIsTheFaceQtReachesForTheName()
    {
        QFETCH(QString, name);
        QFETCH(QString, drawn);
        // Without the IPA fonts the expected names cannot be reached, so the test is skipped on
        // such a machine. With the environment variable CI set to "true" it runs regardless, so
        // that a build server lacking the fonts fails instead of passing unnoticed.
        if (!QFontDatabase::families().contains(QStringLiteral("IPAPGothic"))
            && qEnvironmentVariable("CI") != QLatin1String("true"))
            QSKIP("the IPA fonts are not installed here");
        QCOMPARE(drawnFamily(name), drawn);
        // The same face as Qt finds through the stand-ins, so nothing drawn changes.
        QCOMPARE(QFontInfo(QFont(drawnFamily(name))).family(), QFontInfo(QFont(name)).family());
    }

    void pictureArea_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("sayu");
        QTest::addColumn<int>("jyoge");
        QTest::addColumn<QRect>("area");
        // The size is 114 x 218.3 mm: 600 * 114 / 25.4 = 2692.9 gives 2693 and 600 * 218.3 / 25.4
        // = 5156.7 gives 5157. Each resolution is rounded from the millimetres, not scaled from
        // another row.
        QTest::newRow("600 dpi") << 600 << 0 << 0 << QRect(1016, 1002, 2693, 5157);
        QTest::newRow("360 dpi") << 360 << 0 << 0 << QRect(609, 601, 1616, 3094);
        QTest::newRow("96 dpi") << 96 << 0 << 0 << QRect(163, 160, 431, 825);
        // Offsets are in tenths of a millimetre; a negative sayu moves left and a positive jyoge
        // moves up. 2.5 mm is 59 pixels, so 1016 becomes 957, and 1 mm is 24 pixels, so 1002
        // becomes 978. The size does not change.
        QTest::newRow("2.5 mm left, 1 mm up") << 600 << -25 << 10 << QRect(957, 978, 2693, 5157);
    }

    void pictureArea()
    {
        QFETCH(int, dpi);
        QFETCH(int, sayu);
        QFETCH(int, jyoge);
        QFETCH(QRect, area);
        QImage picture = solidPicture(PictureColour, 10, 10);
        const QImage page = renderPage(quietBook(PhoneType(2)), dpi, picture, PrintOffset{sayu, jyoge});
        const QRgb p = rgb(PictureColour);
        // QRect::right() and bottom() are the last pixels inside, so the first two checks hit
        // opposite corners and the next four the paper one pixel outside each edge.
        QCOMPARE(pixel(page, area.left(), area.top()), p);
        QCOMPARE(pixel(page, area.right(), area.bottom()), p);
        QCOMPARE(pixel(page, area.left() - 1, area.top()), qRgb(255, 255, 255) & 0xFFFFFF);
        QCOMPARE(pixel(page, area.left(), area.top() - 1), qRgb(255, 255, 255) & 0xFFFFFF);
        QCOMPARE(pixel(page, area.right() + 1, area.bottom()), qRgb(255, 255, 255) & 0xFFFFFF);
        QCOMPARE(pixel(page, area.right(), area.bottom() + 1), qRgb(255, 255, 255) & 0xFFFFFF);
        // One row and one column across the whole page measure the full extent, so a gap or stray
        // ink farther out also shows. The column at left + 5 passes to the right of the
        // calibration cross, at 600 dpi 1021 against an arm ending at 744.
        QCOMPARE(inkBox(page, QRect(0, area.center().y(), page.width(), 1), qRgb(255, 255, 255)).width(), area.width());
        QCOMPARE(inkBox(page, QRect(area.left() + 5, 0, 1, page.height()), qRgb(255, 255, 255)).height(),
                 area.height());
    }

    void stretchedPictureKeepsItsCorners()
    {
        // A 2 x 2 picture of four colours lands one colour per quarter of the area.
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.setPixel(0, 0, qRgb(255, 0, 0));
        picture.setPixel(1, 0, qRgb(0, 255, 0));
        picture.setPixel(0, 1, qRgb(0, 0, 255));
        picture.setPixel(1, 1, qRgb(255, 255, 0));
        const QImage page = renderPage(quietBook(PhoneType(2)), 600, picture);
        // The area is 2693 x 5157, so 2692 and 5156 lead to its last column and row. Checking the
        // four corners shows a mirrored or turned picture, which a picture of one colour would
        // hide.
        QCOMPARE(pixel(page, 1016, 1002), qRgb(255, 0, 0) & 0xFFFFFF);
        QCOMPARE(pixel(page, 1016 + 2692, 1002), qRgb(0, 255, 0) & 0xFFFFFF);
        QCOMPARE(pixel(page, 1016, 1002 + 5156), qRgb(0, 0, 255) & 0xFFFFFF);
        QCOMPARE(pixel(page, 1016 + 2692, 1002 + 5156), qRgb(255, 255, 0) & 0xFFFFFF);
    }

    void stretchMatchesThePaintersOwn_data()
    {
        QTest::addColumn<QRect>("target");
        QTest::newRow("enlarged") << QRect(17, 9, 203, 157);
        QTest::newRow("reduced") << QRect(3, 4, 5, 3);
        // The target covers x -40 to 109 and y -25 to 64. The source pixels must be chosen from
        // the whole target, not from the part left after cutting at the canvas edge, or the
        // picture would shift.
        QTest::newRow("partly off the canvas") << QRect(-40, -25, 150, 90);
    }

    void stretchMatchesThePaintersOwn()
    {
        // The picture-canvas shortcut must choose the same source pixels as QPainter's own
        // unsmoothed stretching, which a clip forces.
        QFETCH(QRect, target);
        // Red depends on the column only and green on the row only, so the 35 source pixels all
        // differ and a neighbour chosen by mistake shows up as another colour.
        QImage picture(7, 5, QImage::Format_RGB32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                picture.setPixel(x, y, qRgb(x * 30, y * 50, 255 - x * y * 5));
        QImage fast(240, 180, QImage::Format_RGB32);
        fast.fill(Qt::white);
        // The copy starts with the same white, so pixels outside the target compare equal unless
        // one of the two ways wrote there.
        QImage painted = fast;
        {
            // The inner blocks end each painter before the pixels are read.
            QPainter painter(&fast);
            drawStretchedBitmap(painter, target.left(), target.top(), target.width(), target.height(), picture);
        }
        {
            QPainter painter(&painted);
            // The clip is the whole canvas, so it removes no pixel and only changes the way the
            // stretching is done.
            painter.setClipRect(painted.rect());
            drawStretchedBitmap(painter, target.left(), target.top(), target.width(), target.height(), picture);
        }
        // Each comparison adds 0 or 1, so a failure reports how many pixels differ and not just
        // that some do.
        int differing = 0;
        for (int y = 0; y < fast.height(); ++y)
            for (int x = 0; x < fast.width(); ++x)
                differing += fast.pixel(x, y) != painted.pixel(x, y);
        QCOMPARE(differing, 0);
    }

    void cross_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("sayu");
        QTest::addColumn<int>("jyoge");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("pen");
        // The arms reach 5 mm to each side of the page origin (26.5, 39.9): 600 * 21.5 / 25.4 =
        // 507.9 gives the left end 508, and 600 * 31.5 / 25.4 = 744.1 the right end 744.
        QTest::newRow("600 dpi") << 600 << 0 << 0 << 508 << 744 << 943 << 626 << 824 << 1061 << 4;
        QTest::newRow("360 dpi") << 360 << 0 << 0 << 305 << 446 << 566 << 376 << 495 << 636 << 3;
        QTest::newRow("96 dpi") << 96 << 0 << 0 << 81 << 119 << 151 << 100 << 132 << 170 << 1;
        QTest::newRow("2.5 mm left, 1 mm up") << 600 << -25 << 10 << 449 << 685 << 919 << 567 << 801 << 1037 << 4;
    }

    void cross()
    {
        QFETCH(int, dpi);
        QFETCH(int, sayu);
        QFETCH(int, jyoge);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, y);
        QFETCH(int, x);
        QFETCH(int, top);
        QFETCH(int, bottom);
        QFETCH(int, pen);
        const QRgb white = qRgb(255, 255, 255);
        // The sheet and the calibration page draw the very same cross.
        QImage calibration = blankA4(dpi);
        {
            Subroutins units;
            RenderContext context{&units, PrintOffset{sayu, jyoge}, RenderForPrinter};
            int index = 0;
            QPainter painter(&calibration);
            renderCalibrationMark(painter, dpi, context, index);
        }
        // A blank page made at 10 dpi serves as a white sheet picture, so the picture adds no ink
        // of its own.
        const QImage sheet = renderPage(quietBook(PhoneType(2)), dpi, blankA4(10), PrintOffset{sayu, jyoge});
        for (const QImage& page : {sheet, calibration}) {
            // The strokes run from their start point up to, not including, their end point.
            const QRect horizontal = inkBox(page, QRect(left - 10, y - 10, right - left + 20, 21).adjusted(0, 0, 0, 0)
                                                      .intersected(QRect(0, 0, x - pen, page.height())),
                                            white);
            QCOMPARE(horizontal.left(), left);
            QCOMPARE(horizontal.height(), pen);
            // A pen of even width cannot lie evenly around one row, so only the centre row's being
            // covered is required, not which side has the extra pixel.
            QVERIFY(horizontal.top() <= y && horizontal.bottom() >= y);
            // The window goes 10 pixels past the arm's end, so an arm that is too long is noticed.
            // The rulers of the calibration page stay outside it: at 96 dpi they start 57 pixels
            // from the centre, while the window ends 29 pixels from it.
            const QRect rightArm = inkBox(page, QRect(x + pen, y - 10, right - x + 10, 21), white);
            QCOMPARE(rightArm.right(), right - 1);
            const QRect upper = inkBox(page, QRect(x - 10, top - 10, 21, y - pen - top + 10), white);
            QCOMPARE(upper.top(), top);
            QCOMPARE(upper.width(), pen);
            QVERIFY(upper.left() <= x && upper.right() >= x);
            const QRect lower = inkBox(page, QRect(x - 10, y + pen, 21, bottom - y + 10), white);
            QCOMPARE(lower.bottom(), bottom - 1);
        }
    }

    void keyBackground_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("position");
        QTest::addColumn<QRect>("background");  // left, top, right and bottom edges, the last two exclusive
        QTest::newRow("600 dpi, position 1") << 600 << 1 << QRect(QPoint(1139, 3665), QPoint(1549, 3841));
        QTest::newRow("360 dpi, position 1") << 360 << 1 << QRect(QPoint(683, 2199), QPoint(929, 2304));
        QTest::newRow("96 dpi, position 1") << 96 << 1 << QRect(QPoint(182, 586), QPoint(247, 614));
        QTest::newRow("600 dpi, position 8") << 600 << 8 << QRect(QPoint(1550, 3393), QPoint(1955, 3569));
        QTest::newRow("600 dpi, position 30 (outer right side)")
            << 600 << 30 << QRect(QPoint(3175, 2578), QPoint(3585, 2755));
    }

    void keyBackground()
    {
        QFETCH(int, dpi);
        QFETCH(int, position);
        QFETCH(QRect, background);
        SheetBook book = quietBook(PhoneType::Buttons30);
        book.sheets[1].keys[position].backColor = 0x3366CC;  // 0x00BBGGRR
        const QImage page = renderPage(book, dpi, solidPicture(PictureColour));
        // The book keeps red in the lowest byte, so 0x3366CC is red CC, green 66 and blue 33.
        const QRgb key = qRgb(0xCC, 0x66, 0x33) & 0xFFFFFF;
        // The key's colour fills its whole box: no pixel of another colour inside it.
        const QRect otherInside = inkBox(page, background, key);
        // A QRect made from two corner points contains both, so right() and bottom() return the
        // second corner of the row. That pixel must still have the key's colour and the one after
        // it must not.
        QCOMPARE(pixel(page, background.left(), background.top()), key);
        QCOMPARE(pixel(page, background.right(), background.bottom()), key);
        QVERIFY(pixel(page, background.left() - 1, background.top()) != key);
        QVERIFY(pixel(page, background.right() + 1, background.bottom()) != key);
        QVERIFY(pixel(page, background.left(), background.top() - 1) != key);
        QVERIFY(pixel(page, background.right(), background.bottom() + 1) != key);
        QCOMPARE(otherInside, QRect());
    }

    void phoneTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("30 keys") << 0;
        QTest::newRow("18 keys") << 1;
        QTest::newRow("unknown type") << 7;
    }

    void phoneTypes()
    {
        QFETCH(int, type);
        SheetBook book = freshBook();
        Sheet& sheet = book.sheets[1];
        sheet.phoneType = PhoneType(type);
        // Red rises by 8 and green falls by 8 from key to key, with blue fixed, so a pixel tells
        // which key was drawn there. Key 30 gives red 240 and green 15, still within a byte. Blue
        // 0x80 keeps all of them apart from the picture's 0xC0.
        for (int k = 1; k <= KeyCount; ++k)
            sheet.keys[k].backColor = (k * 8) | ((255 - k * 8) << 8) | (0x80 << 16);
        const int dpi = 96;
        const QImage page = renderPage(book, dpi, solidPicture(PictureColour));
        Subroutins units;
        units.beginDrawing(dpi);
        for (int p = 1; p <= KeyCount; ++p) {
            // Half a millimetre inside the corner is about two pixels at 96 dpi, enough to keep
            // the probe off an edge that rounding may move.
            const MmPoint inside = units.fromR({layout::keyBackground(p).left + Mm(0.5), layout::keyBackground(p).top + Mm(0.5)});
            // A rectangle without extent is used to convert a single point; only its left and top
            // are read.
            const QRect box = units.mmToDeviceRect({inside.x, inside.y, inside.x, inside.y});
            // Zero stands for a position where no key is drawn and the picture must show. The
            // 18-key type uses the positions 7 to 24 for its keys 1 to 18, so position 7 shows key
            // 1 and position 24 key 18. An unknown type draws no keys at all.
            int key = 0;
            if (type == 0)
                key = p;
            else if (type == 1 && p >= 7 && p <= 24)
                key = p - 6;
            const QRgb expected = key ? toQColor(sheet.keys[key].backColor).rgb() & 0xFFFFFF : rgb(PictureColour);
            QVERIFY2(pixel(page, box.left(), box.top()) == expected, qPrintable(QStringLiteral("position %1").arg(p)));
        }
        // Picture and captions sit where they sit on every type.
        QCOMPARE(pixel(page, 163, 160), rgb(PictureColour));
        QVERIFY(!inkBox(page, QRect(0, 0, page.width(), 60).translated(0, units.mmToDeviceY(units.ry() + Mm(197)).value()),
                        rgb(PictureColour))
                     .isNull());
    }

    void placement_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("line1Empty");
        QTest::addColumn<bool>("line2Empty");
        QTest::addColumn<int>("tw1");
        QTest::addColumn<int>("tw2");
        QTest::addColumn<int>("th");
        QTest::addColumn<bool>("twoLines");
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("second");
        // The two numberings differ: centre is 2 for the alignment but 1 for the layout.
        const int L = 0, R = 1, C = 2, Top = 0, Mid = 1, Bot = 2;
        // Across, (347 - 100) / 2 = 123.5 rounds to 124, and 1173 + 124 = 1297. Down, (154 - 50) /
        // 2 = 52, and 3665 + 52 = 3717.
        QTest::newRow("one line centre/centre") << C << Mid << false << true << 100 << 0 << 50 << false
                                                << QPoint(1297, 3717) << QPoint();
        // (347 - 98) / 2 = 124.5 also rounds to 124, so a text two pixels narrower starts at the
        // same place. Rounding halves upwards would give 1298 here.
        QTest::newRow("half pixel goes to the even side") << C << Mid << false << true << 98 << 0 << 50 << false
                                                          << QPoint(1297, 3717) << QPoint();
        // The right edge less the width is 1520 - 100 = 1420. At the bottom one more pixel is
        // taken off: 3819 - 50 - 1 = 3768.
        QTest::newRow("one line right/bottom") << R << Bot << false << true << 100 << 0 << 50 << false
                                               << QPoint(1420, 3768) << QPoint();
        QTest::newRow("one line left/top") << L << Top << false << true << 100 << 0 << 50 << false
                                           << QPoint(1173, 3665) << QPoint();
        // Both lines are placed as one block of 100 pixels, (154 - 100) / 2 = 27 below the top,
        // but each is centred by its own width: (347 - 60) / 2 = 143.5 rounds to 144, hence 1317
        // for the second.
        QTest::newRow("two lines centre") << C << Mid << false << false << 100 << 60 << 50 << true
                                          << QPoint(1297, 3692) << QPoint(1317, 3742);
        QTest::newRow("two lines bottom, right") << R << Bot << false << false << 100 << 60 << 50 << true
                                                 << QPoint(1420, 3718) << QPoint(1460, 3768);
        QTest::newRow("two lines top, left") << L << Top << false << false << 100 << 60 << 50 << true
                                             << QPoint(1173, 3665) << QPoint(1173, 3715);
        // A line of no width is centred as well: 347 / 2 = 173.5 rounds to 174, hence 1347. The
        // second line stays where it would be below a filled first one.
        QTest::newRow("empty first line still takes its height") << C << Mid << true << false << 0 << 60 << 50
                                                                 << true << QPoint(1347, 3692) << QPoint(1317, 3742);
        // Only a filled first line with an empty second counts as one line; two empty ones are
        // placed as two.
        QTest::newRow("both empty") << L << Bot << true << true << 0 << 0 << 50 << true << QPoint(1173, 3718)
                                    << QPoint(1173, 3768);
    }

    void placement()
    {
        QFETCH(int, alignment);
        QFETCH(int, layout);
        QFETCH(bool, line1Empty);
        QFETCH(bool, line2Empty);
        QFETCH(int, tw1);
        QFETCH(int, tw2);
        QFETCH(int, th);
        QFETCH(bool, twoLines);
        QFETCH(QPoint, first);
        QFETCH(QPoint, second);
        Subroutins units;
        units.beginDrawing(600);
        const KeyTextBox box = keyTextBoxOnDevice(units, 1);
        // The box starts 49.65 mm from the page's left edge, 600 * 49.65 / 25.4 = 1172.8, and is
        // 14.7 x 6.5 mm. The rows of placement_data are worked out from these six values, so they
        // are checked before any text is placed.
        QCOMPARE(box.left, DevicePx(1173));
        QCOMPARE(box.right, DevicePx(1520));
        QCOMPARE(box.top, DevicePx(3665));
        QCOMPARE(box.bottomLine, DevicePx(3819));
        QCOMPARE(box.boxWidth, DevicePx(347));
        QCOMPARE(box.boxHeight, DevicePx(154));
        const KeyTextPlacement at = placeKeyText(box, toAlignment(alignment), toLayout(layout), line1Empty, line2Empty,
                                                 DevicePx(tw1), DevicePx(th), DevicePx(tw2), DevicePx(th));
        QCOMPARE(at.twoLines, twoLines);
        QCOMPARE(devicePoint(at.x1, at.y1), first);
        // For a single line the second position has no meaning, and the rows leave it at its
        // default.
        if (twoLines)
            QCOMPARE(devicePoint(at.x2, at.y2), second);
    }

    void keyTextOnPixels_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        // Filled squares have straight edges on all four sides, which makes their ink box easy to
        // compare. One against three gives lines of clearly different widths, so a line placed by
        // the other's width is noticed.
        const QString a = QStringLiteral("■");
        const QString b = QStringLiteral("■■■");
        const int L = 0, R = 1, C = 2, Top = 0, Mid = 1, Bot = 2;
        for (int dpi : {600, 96}) {
            const QByteArray d = QByteArray::number(dpi) + " dpi, ";
            QTest::newRow(d + "left/top") << dpi << L << Top << b << QString();
            QTest::newRow(d + "centre/centre") << dpi << C << Mid << b << QString();
            QTest::newRow(d + "right/bottom") << dpi << R << Bot << b << QString();
            QTest::newRow(d + "two lines centre/centre") << dpi << C << Mid << a << b;
            QTest::newRow(d + "two lines right/bottom") << dpi << R << Bot << b << a;
            QTest::newRow(d + "two lines left/top") << dpi << L << Top << a << b;
            QTest::newRow(d + "second line only, centre") << dpi << C << Mid << QString() << b;
        }
    }

    void keyTextOnPixels()
    {
        QFETCH(int, dpi);
        QFETCH(int, alignment);
        QFETCH(int, layout);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        SheetBook book = quietBook(PhoneType::Buttons30);
        KeyCell& key = book.sheets[1].keys[1];
        key.alignment = toAlignment(alignment);
        key.layout = toLayout(layout);
        key.line1 = sjis(line1);
        key.line2 = sjis(line2);
        const QImage page = renderPage(book, dpi, solidPicture(Qt::white));

        // The box edges of position 1 and the font, worked out here from the millimetres.
        Subroutins units;
        units.beginDrawing(dpi);
        const double left = 18.0 + 5.15, top = 4.0 + 111.25;
        // nearbyint() rounds halves to the even number in the default rounding mode, the same rule
        // that the rows of placement_data follow. Each edge and each length is rounded on its own
        // from millimetres.
        const int boxLeft = static_cast<int>(std::nearbyint(dpi * (26.5 + left) / 25.4));
        const int boxRight = static_cast<int>(std::nearbyint(dpi * (26.5 + left + 14.7) / 25.4));
        const int boxTop = static_cast<int>(std::nearbyint(dpi * (39.9 + top) / 25.4));
        const int bottomLine = static_cast<int>(std::nearbyint(dpi * (39.9 + top + 6.5) / 25.4));
        const int boxWidth = static_cast<int>(std::nearbyint(dpi * 14.7 / 25.4));
        const int boxHeight = static_cast<int>(std::nearbyint(dpi * 6.5 / 25.4));
        // The test sets no font on the key, so it relies on the fresh book giving it this face at
        // 9 points: 75 pixels at 600 dpi and 12 at 96.
        const QFont font = pixelFont(QStringLiteral("ＭＳ Ｐゴシック"), mulDiv(9, dpi, 72));
        QImage probe(1, 1, QImage::Format_RGB32);
        QPainter measure(&probe);
        measure.setFont(font);
        const QFontMetrics m = measure.fontMetrics();
        const int th = m.height();
        // Placing goes by the advance width, not by the ink; the space at the sides of the glyphs
        // comes in later through expectedInk().
        auto xOf = [&](const QString& s) {
            const int tw = m.horizontalAdvance(s);
            if (alignment == 0)
                return boxLeft;
            if (alignment == 1)
                return boxRight - tw;
            return boxLeft + static_cast<int>(std::nearbyint((boxWidth - tw) / 2.0));
        };
        // A key with only its second line filled is still laid out as two lines, so that text
        // appears in the lower half of the block and not in the middle of the key.
        const bool one = !line1.isEmpty() && line2.isEmpty();
        const int block = one ? th : 2 * th;
        const int y = layout == 0 ? boxTop
                      : layout == 1 ? boxTop + static_cast<int>(std::nearbyint((boxHeight - block) / 2.0))
                                    : bottomLine - block - 1;
        QRect expected;
        if (!line1.isEmpty())
            expected = expectedInk(font, line1, xOf(line1), y);
        // Uniting with an empty rectangle yields the other one, so this also works when the first
        // line is empty and nothing has been set yet.
        if (!one && !line2.isEmpty())
            expected |= expectedInk(font, line2, xOf(line2), y + th);
        // The window is wider and higher than the text box, so text that leaves the box is
        // measured in full and not cut off where it should have ended.
        const QRect actual = inkBox(page, QRect(boxLeft - 60, boxTop - 60, boxRight - boxLeft + 120, 300), qRgb(255, 255, 255));
        compareInk(actual, expected);
    }

    void sheetNameAndCaptions_data()
    {
        QTest::addColumn<int>("label");  // 0 for the sheet name
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("sheet name") << 0 << QStringLiteral("■■") << QStringLiteral("ＭＳ ゴシック") << 10 << false
                                    << QPoint(1051, 6338);
        // 10 bytes at 11 points: 19 mm wide, 4 mm high, so (ax - 9.0, ay - 5.5) from R.
        QTest::newRow("caption 5, 10 bytes, 11 pt") << 5 << QStringLiteral("■■■■■")
                                                    << QStringLiteral("ＭＳ Ｐゴシック") << 11 << true << QPoint(3083, 5008);
        // 8 bytes at 9 points: 13 mm wide, 3 mm high, so (ax - 6.0, ay - 4.5) from R.
        QTest::newRow("caption 7, 8 bytes, 9 pt") << 7 << QStringLiteral("■■■■") << QStringLiteral("ＭＳ Ｐゴシック")
                                                  << 9 << false << QPoint(1240, 5708);
        // Text and size are those of caption 5, and so is the left edge; only the height on the
        // page differs.
        QTest::newRow("caption 10") << 10 << QStringLiteral("■■■■■") << QStringLiteral("ＭＳ Ｐゴシック") << 11
                                    << true << QPoint(3083, 5685);
    }

    void sheetNameAndCaptions()
    {
        QFETCH(int, label);
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, points);
        QFETCH(bool, bold);
        QFETCH(QPoint, topLeft);
        SheetBook book = quietBook(PhoneType(2));
        // Zero selects the sheet's name, which has no font settings in this test. Family and size
        // in its row only describe what the renderer is expected to use by itself.
        if (label == 0) {
            book.sheets[1].name = sjis(text);
        } else {
            FixedLabel& caption = book.sheets[1].fixedLabels[label];
            caption.text = sjis(text);
            caption.fontSize = points;
            caption.fontStyle = bold ? FontStyle::Bold : FontStyle::Plain;
        }
        const QImage page = renderPage(book, 600, solidPicture(Qt::white));
        const QFont font = pixelFont(family, mulDiv(points, 600, 72), bold);
        const QRect expected = expectedInk(font, text, topLeft.x(), topLeft.y());
        // The margin of 100 pixels lets a misplaced text be found and reported with its actual
        // edges, not as missing.
        compareInk(inkBox(page, expected.adjusted(-100, -100, 100, 100), qRgb(255, 255, 255)), expected);
    }

    void hiddenAndEmptyTextsDrawNothing()
    {
        // Captions 1..4 are kept in the book but never printed; empty texts draw nothing.
        SheetBook book = quietBook(PhoneType::Buttons30);
        for (int label = 1; label <= 4; ++label)
            book.sheets[1].fixedLabels[label].text = sjis(QStringLiteral("■■■"));
        QImage page = renderPage(book, 96, solidPicture(Qt::white));
        // The cross is the only ink on the whole page: blank out its own rectangle, found on a
        // page that holds the cross alone, and nothing may be left.
        QImage crossOnly = blankA4(96);
        {
            Subroutins units;
            RenderContext context{&units, PrintOffset{}, RenderForPrinter};
            int index = 0;
            QPainter painter(&crossOnly);
            renderCalibrationMark(painter, 96, context, index);
        }
        // The cross alone, without the rulers that start 15 mm beyond its centre.
        const QRect cross = inkBox(crossOnly, QRect(0, 0, 140, 190), qRgb(255, 255, 255));
        QVERIFY(!cross.isNull());
        QCOMPARE(inkBox(page, cross, qRgb(255, 255, 255)), cross);
        // The temporary painter ends with the statement, so the page can be read on the next line.
        // The check after it also requires the empty keys to have left nothing but white.
        QPainter(&page).fillRect(cross, Qt::white);
        QCOMPARE(inkBox(page, page.rect(), qRgb(255, 255, 255)), QRect());
    }

    void overlayOnlyInPreview_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("target");
        QTest::newRow("printer") << 0 << RenderForPrinter;
        QTest::newRow("preview") << 0 << RenderForPreview;
        QTest::newRow("preview, unknown type") << 5 << RenderForPreview;
    }

    void overlayOnlyInPreview()
    {
        QFETCH(int, type);
        QFETCH(int, target);
        const QColor band(0xD4, 0xD0, 0xC8);
        const QImage page = renderPage(quietBook(PhoneType(type)), 144, solidPicture(PictureColour), {}, target, band);
        Subroutins u;
        u.beginDrawing(144);
        // Takes millimetres from R, the point that the layout's positions are measured from, and
        // reads the page pixel there.
        auto at = [&](double x, double y) { return pixel(page, u.mmToDevicePoint(u.fromR({Mm(x), Mm(y)}))); };
        const bool preview = target == RenderForPreview;
        const QRgb white = qRgb(255, 255, 255) & 0xFFFFFF;
        QCOMPARE(at(55.5, 29.2), preview ? white : rgb(PictureColour));        // display window
        QCOMPARE(at(15.5, 6.1), preview ? white : rgb(PictureColour));         // small circle
        QCOMPARE(at(50.0, 60.9), preview ? rgb(band) : rgb(PictureColour));    // separator band
        // Column 2 is bare paper far to the left of the picture, so the band must run beyond the
        // picture's edge in the preview.
        QCOMPARE(pixel(page, 2, u.mmToDeviceY(u.ry() + Mm(60.9)).value()), preview ? rgb(band) : white);
        QCOMPARE(at(14.0, 136.5), preview ? white : rgb(PictureColour));       // key grid
        QCOMPARE(at(14.0, 205.5), preview ? white : rgb(PictureColour));       // bottom caption button
        QCOMPARE(at(100.0, 145.9), preview ? white : rgb(PictureColour));      // half-round block
        // These two places must show the picture for both targets; they catch an overlay that
        // fills more than its shapes.
        QCOMPARE(at(80.0, 145.9), rgb(PictureColour));                         // inside the arc, unfilled
        QCOMPARE(at(85.0, 180.0), rgb(PictureColour));                         // between right buttons
        // The strips belong to the 30-key type. A preview of an unknown type still gets the rest
        // of the overlay, but none of them.
        const bool strips = preview && type == 0;
        QCOMPARE(at(12.5, 120.1), strips ? white : rgb(PictureColour));        // key strip of position 1
    }

    void calibrationColoursCycle()
    {
        // The fourth colour repeats the first, so the loop runs once past the end of the cycle of
        // three and sees the index return to 0.
        const QRgb expected[] = {qRgb(0, 0, 255), qRgb(50, 205, 50), qRgb(255, 0, 0), qRgb(0, 0, 255)};
        Subroutins units;
        RenderContext context{&units, {}, RenderForPrinter};
        int index = 0;
        for (int n = 0; n < 4; ++n) {
            QImage page = blankA4(600);
            QPainter painter(&page);
            renderCalibrationMark(painter, 600, context, index);
            // The painter is ended by hand because the page is read while both are still in scope.
            painter.end();
            // (520, 943) lies on the left arm of the cross, which runs from 508 to the centre at
            // 626.
            QCOMPARE(pixel(page, 520, 943), expected[n] & 0xFFFFFF);
            QCOMPARE(index, (n + 1) % 3);
            const QRect ink = inkBox(page, page.rect(), qRgb(255, 255, 255));
            // The cross and its two 100 mm rulers, nothing else.
            QCOMPARE(ink, QRect(QPoint(508, 824), QPoint(3344, 3660)));
        }
        // An index outside the cycle keeps the pen colour and starts the cycle again.
        index = 7;
        QImage page = blankA4(96);
        QPainter painter(&page);
        painter.setPen(QColor(0x12, 0x34, 0x56));
        renderCalibrationMark(painter, 96, context, index);
        painter.end();
        QCOMPARE(pixel(page, 90, 151), qRgb(0x12, 0x34, 0x56) & 0xFFFFFF);
        // The index comes back as 2, which is (7 + 1) % 3, so the next call is within the cycle.
        QCOMPARE(index, 2);
    }

    void unreadableBackground()
    {
        SheetBook book = freshBook();
        book.sheets[1].backgroundImageFile = "/nonexistent/picture.jpg";
        Subroutins units;
        RenderContext context{&units, {}, RenderForPrinter};
        SheetSource source{&book, 1, 6, QImage()};
        QImage page = blankA4(96);
        QPainter painter(&page);
        // A sheet picture that is not a bitmap yet is read from the file, and the failure stops the drawing.
        QVERIFY(!renderSheet(painter, 96, Qt::gray, source, context).isEmpty());
        // The book still names the missing file, but with a picture supplied the drawing no longer
        // depends on it. This lets a caller load the picture once and pass it along.
        source.sheetPicture = solidPicture(PictureColour);
        QVERIFY(renderSheet(painter, 96, Qt::gray, source, context).isEmpty());
        painter.end();
        QCOMPARE(pixel(page, 163, 160), rgb(PictureColour));
    }
};

// The test class is declared in this source file and not in a header, so moc's output for it has
// to be included below, after the class is complete.
QTEST_MAIN(TestRenderer)
#include "test_renderer.moc"
