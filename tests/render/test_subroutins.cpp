// The conversion of Subroutins: its two roundings, pen and font sizes, the layout tables, and
// conversions that saturate instead of overflowing.
#include "rendertestsupport.h"

#include "render/fontsubstitution.h"
#include "render/subroutins.h"
#include "unitstrings.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>

using namespace cs;

// Checks pixel and millimetre conversions by building small painters and rectangles and comparing
// them with worked numbers. Qt Test runs the private slots in order, and a slot ending in _data
// supplies the rows that the slot of the same name fetches. Tests that need a Subroutins create
// their own, call beginDrawing with the resolution first, then apply an offset if they use one, so
// no calibration leaks between cases. The font substitutes are the exception: they live in QFont's
// process-wide table, which initTestCase fills before any other slot runs.
class TestSubroutins : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installJapaneseFontSubstitutes(); }

    void roundings()
    {
        // Positions: halves to the even neighbour.
        QCOMPARE(roundHalfEven(123.5), 124);
        // A tie just above an even number separates this rule from rounding away from zero, which
        // would give 125.
        QCOMPARE(roundHalfEven(124.5), 124);
        QCOMPARE(roundHalfEven(-2.5), -2);
        QCOMPARE(roundHalfEven(2.4999), 2);
        // MulDiv: exact, halves away from zero.
        QCOMPARE(mulDiv(360, 1, 144), 3);
        QCOMPARE(mulDiv(-360, 1, 144), -3);
        QCOMPARE(mulDiv(5, 1, 2), 3);
        QCOMPARE(mulDiv(5, -1, 2), -3);
        QCOMPARE(mulDiv(2000000000, 3, 4), 1500000000);  // no overflow in the product
        // A zero divisor yields -1 rather than a division fault, so a caller cannot tell it from a
        // true result of -1.
        QCOMPARE(mulDiv(1, 1, 0), -1);
    }

    // The widths fit dpi * n / 144 rounded by mulDiv: 600 / 144 = 4.17 gives 4, and 1800 / 144 =
    // 12.5 gives 13. At 50 dpi the quotient 0.35 would round to 0, so that row pins the lower
    // bound of 1.
    void penWidth_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("width");
        QTest::newRow("600 dpi") << 600 << 1 << 4;
        QTest::newRow("360 dpi, 2.5 away from zero") << 360 << 1 << 3;
        QTest::newRow("96 dpi") << 96 << 1 << 1;
        QTest::newRow("below 72 dpi still 1") << 50 << 1 << 1;
        QTest::newRow("600 dpi, n = 3") << 600 << 3 << 13;
    }

    void penWidth()
    {
        QFETCH(int, dpi);
        QFETCH(int, n);
        QFETCH(int, width);
        Subroutins units;
        units.beginDrawing(dpi);
        QImage image(4, 4, QImage::Format_RGB32);
        QPainter painter(&image);
        units.setDevicePenWidth(n, painter);
        QCOMPARE(painter.pen().width(), width);
    }

    // The em is points * dpi / 72, so 11 pt at 600 dpi is 91.67, hence 92 pixels. The millimetre
    // columns fit the size read back in points with half an em per byte: 8 bytes at 9 pt are 36
    // pt, or 12.7 mm, which rounds to 13.
    void fontSizes_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("em");
        QTest::addColumn<int>("widthOf8Bytes");
        QTest::addColumn<int>("heightMm");
        QTest::newRow("9 pt at 600 dpi") << 600 << 9 << 75 << 13 << 3;
        QTest::newRow("11 pt at 600 dpi") << 600 << 11 << 92 << 16 << 4;
        QTest::newRow("9 pt at 96 dpi") << 96 << 9 << 12 << 13 << 3;
        // 3.75 pixels become 4, which read back is 10 points.
        QTest::newRow("9 pt at 30 dpi") << 30 << 9 << 4 << 14 << 4;
    }

    void fontSizes()
    {
        QFETCH(int, dpi);
        QFETCH(int, points);
        QFETCH(int, em);
        QFETCH(int, widthOf8Bytes);
        QFETCH(int, heightMm);
        Subroutins units;
        units.beginDrawing(dpi);
        // The em must not depend on the resolution the device itself reports.
        for (int deviceDpi : {96, 600}) {
            QImage image(4, 4, QImage::Format_RGB32);
            // QImage stores its resolution in dots per metre, hence the division by 0.0254. A font
            // set in points would follow this value, 9 pt becoming 12 pixels at 96 dpi and 75 at
            // 600, so the loop exposes any such dependence.
            image.setDotsPerMeterX(qRound(deviceDpi / 0.0254));
            image.setDotsPerMeterY(qRound(deviceDpi / 0.0254));
            QPainter painter(&image);
            painter.setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック")));
            // Must precede the two measurements below, which take their size from the font this
            // leaves on the painter.
            units.setDeviceFontSize(points, painter);
            QCOMPARE(QFontInfo(painter.font()).pixelSize(), em);
            QCOMPARE(units.estimateTextWidthMm(8, painter), Mm(widthOf8Bytes));
            QCOMPARE(units.fontHeightMm(painter), Mm(heightMm));
        }
    }

    // Installing the substitutes again must leave the list as it was, without appending
    // duplicates. The faces must then resolve to an installed family whose name starts with IPA,
    // so the test depends on the fonts of the machine it runs on.
    void japaneseFacesResolve()
    {
        installJapaneseFontSubstitutes();
        const QStringList before = QFont::substitutes(QStringLiteral("ＭＳ Ｐゴシック"));
        installJapaneseFontSubstitutes();
        QCOMPARE(QFont::substitutes(QStringLiteral("ＭＳ Ｐゴシック")), before);
        QImage image(4, 4, QImage::Format_RGB32);
        QPainter painter(&image);
        for (const QString& face : {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ ゴシック"),
                                    QStringLiteral("ＭＳ 明朝")}) {
            painter.setFont(QFont(face));
            // A resolved family alone does not prove Japanese coverage, so a kanji is looked up in
            // the font as well.
            QVERIFY2(painter.fontMetrics().inFont(QChar(0x5185)), qPrintable(face));  // 内
            QVERIFY2(QFontInfo(painter.font()).family().startsWith(QStringLiteral("IPA")),
                     qPrintable(QFontInfo(painter.font()).family()));
        }
    }

    void layoutTables()
    {
        const double lefts[] = {5.15, 22.35, 39.55, 56.75, 73.95, 91.15};
        const double backLefts[] = {3.70, 21.10, 38.30, 55.50, 72.70, 89.90};
        // Each right edge equals the next column's left edge, so neighbouring backgrounds touch
        // without a gap. The outer two columns are 17.4 mm wide and the inner four 17.2.
        const double backRights[] = {21.10, 38.30, 55.50, 72.70, 89.90, 107.30};
        const double tops[] = {111.25, 99.75, 88.25, 76.75, 65.25};  // rows 1..5
        for (int row = 1; row <= 5; ++row) {
            for (int column = 1; column <= 6; ++column) {
                // Keys count from 1 along a row, six to a row: row 1, column 1 is 1 and row 5,
                // column 6 is 30. Row 1 has the largest top, and later rows lie 11.5 mm less each.
                const int p = (row - 1) * 6 + column;
                const MmRect box = layout::keyTextBox(p);
                const MmRect back = layout::keyBackground(p);
                const MmRect strip = layout::keyButtonStrip(p);
                // The expected values are decimal fractions that doubles hold only approximately,
                // so the comparison allows a tiny tolerance instead of asking for equality.
                QVERIFY(qAbs(box.left.value() - lefts[column - 1]) < 1e-9);
                QVERIFY(qAbs(box.right.value() - box.left.value() - 14.7) < 1e-9);
                QVERIFY(qAbs(box.top.value() - tops[row - 1]) < 1e-9);
                QVERIFY(qAbs(back.left.value() - backLefts[column - 1]) < 1e-9);
                QVERIFY(qAbs(back.right.value() - backRights[column - 1]) < 1e-9);
                QVERIFY(qAbs(back.bottom.value() - (tops[row - 1] + 7.5)) < 1e-9);
                // The strip starts 1 mm before the background's bottom edge at 7.5, so the two
                // overlap vertically.
                QVERIFY(qAbs(strip.top.value() - (tops[row - 1] + 6.5)) < 1e-9);
                QVERIFY(qAbs(strip.bottom.value() - (tops[row - 1] + 11.2)) < 1e-9);
            }
        }
    }

    void touchingBackgroundsShareTheirPixelEdge()
    {
        for (int dpi : {72, 96, 144, 300, 360, 600, 720, 1200}) {
            Subroutins units;
            units.beginDrawing(dpi);
            // An uneven offset, 0.7 mm left and 1.3 mm up, moves the edges to other fractions of a
            // pixel.
            units.applyPrintOffset({-7, 13});
            for (int p = 1; p <= 30; ++p) {
                // The sixth key of a row has no neighbour to its right; p + 1 would be the first
                // key of another row.
                if (p % 6 == 0)
                    continue;
                const MmRect a = layout::keyBackground(p), b = layout::keyBackground(p + 1);
                const QRect left = units.mmToDeviceRect({units.rx() + a.left, units.ry() + a.top, units.rx() + a.right,
                                                         units.ry() + a.bottom});
                const QRect right = units.mmToDeviceRect({units.rx() + b.left, units.ry() + b.top, units.rx() + b.right,
                                                          units.ry() + b.bottom});
                // Uses left plus width because QRect::right() is one pixel less. The equality
                // needs edges rounded individually; a width rounded by itself could leave a
                // one-pixel gap or overlap.
                QCOMPARE(left.left() + left.width(), right.left());
            }
        }
    }

    // The reference point R at the calibration's range ends lies where the formula says, and
    // beyond any range the conversion holds at MaxDevicePixels instead of wrapping round.
    void calibrationAtAndBeyondItsRange_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("sayu");
        QTest::addColumn<int>("jyoge");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        constexpr int most = std::numeric_limits<int>::max();
        constexpr int least = std::numeric_limits<int>::min();
        // 600 * (26.5 + 1000 + 18) / 25.4 = 24673.2; 600 * (39.9 + 1000 + 4) / 25.4 = 24659.1
        QTest::newRow("1 m right, 1 m down") << 600 << MaxPrintOffset << -MaxPrintOffset << 24673 << 24659;
        // 600 * (26.5 - 1000 + 18) / 25.4 = -22570.9; 600 * (39.9 - 1000 + 4) / 25.4 = -22585.0
        QTest::newRow("1 m left, 1 m up") << 600 << -MaxPrintOffset << MaxPrintOffset << -22571 << -22585;
        // The smallest int has no positive counterpart in 32 bits, so turning the sign of jyoge
        // must not happen in int arithmetic.
        QTest::newRow("largest 32-bit right, down") << 600 << most << least << MaxDevicePixels << MaxDevicePixels;
        QTest::newRow("smallest 32-bit left, up") << 600 << least << most << -MaxDevicePixels << -MaxDevicePixels;
        QTest::newRow("largest at 96 dpi") << 96 << most << least << MaxDevicePixels << MaxDevicePixels;
        // Even with jyoge at 0, y would be about 2147483647 * 43.9 / 25.4 = 3.7e9, beyond int, so
        // the resolution alone is enough to reach the limit.
        QTest::newRow("range end at a huge resolution") << most << MaxPrintOffset << 0 << MaxDevicePixels
                                                        << MaxDevicePixels;
    }

    void calibrationAtAndBeyondItsRange()
    {
        QFETCH(int, dpi);
        QFETCH(int, sayu);
        QFETCH(int, jyoge);
        QFETCH(int, x);
        QFETCH(int, y);
        Subroutins units;
        units.beginDrawing(dpi);
        units.applyPrintOffset({sayu, jyoge});
        QCOMPARE(units.mmToDeviceX(units.rx()), DevicePx(x));
        QCOMPARE(units.mmToDeviceY(units.ry()), DevicePx(y));
        // Both edges held at the same end give an empty rectangle, not an overflowing width.
        const QRect picture = units.mmToDeviceRect({units.rx(), units.ry(), units.rx() + Mm(114.0), units.ry() + Mm(218.3)});
        // In the 1 m rows the width stays near 114 * 600 / 25.4 = 2693 pixels; where both edges
        // are held it is 0.
        QVERIFY(picture.width() >= 0 && picture.width() <= MaxDevicePixels);
        QVERIFY(picture.height() >= 0 && picture.height() <= MaxDevicePixels);
    }

    void conversionsSaturate()
    {
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        Subroutins units;
        units.beginDrawing(600);
        QCOMPARE(units.mmToDeviceX(Mm(1e300)), DevicePx(MaxDevicePixels));
        QCOMPARE(units.mmToDeviceY(Mm(-1e300)), DevicePx(-MaxDevicePixels));
        QCOMPARE(units.mmToDeviceWidth(Mm(inf)), DevicePx(MaxDevicePixels));
        QCOMPARE(units.mmToDeviceHeight(Mm(-inf)), DevicePx(-MaxDevicePixels));
        // NaN fails every ordered comparison, so a plain range check would let it through to an
        // undefined conversion to int; it has to come out as 0.
        QCOMPARE(units.mmToDeviceX(Mm(nan)), DevicePx(0));
        // The last millimetre inside the limit still converts exactly.
        const double edgeMm = MaxDevicePixels * 25.4 / 600 - Subroutins::PageOriginX.value();
        QCOMPARE(units.mmToDeviceX(Mm(edgeMm - 1.0)),
                 DevicePx(roundHalfEven(600 * (edgeMm - 1.0 + Subroutins::PageOriginX.value()) / 25.4)));
        // The bare rounding saturates at the limits of int, whereas the millimetre conversions
        // stop at MaxDevicePixels.
        QCOMPARE(roundHalfEven(1e300), std::numeric_limits<int>::max());
        QCOMPARE(roundHalfEven(-1e300), std::numeric_limits<int>::min());
        QCOMPARE(roundHalfEven(nan), 0);
        // Lies below the smallest int by only a fraction, and the nearest whole number is that
        // smallest int itself.
        QCOMPARE(roundHalfEven(-2147483648.4), std::numeric_limits<int>::min());
    }

    // A whole sheet with calibrations no dialog, file or command line lets through any more: drawn
    // off the page without overflowing anywhere (the sanitizer build stops at the first overflow).
    void sheetWithAbsurdCalibration_data()
    {
        QTest::addColumn<int>("sayu");
        QTest::addColumn<int>("jyoge");
        QTest::newRow("largest right, down") << std::numeric_limits<int>::max() << std::numeric_limits<int>::min();
        QTest::newRow("smallest left, up") << std::numeric_limits<int>::min() << std::numeric_limits<int>::max();
    }

    void sheetWithAbsurdCalibration()
    {
        QFETCH(int, sayu);
        QFETCH(int, jyoge);
        // The picture is solid black so that any part of it landing on the page would stand out
        // from the white background.
        const QImage page = rendertest::renderPage(rendertest::freshBook(), 96, rendertest::solidPicture(Qt::black, 4, 4),
                                                   PrintOffset{sayu, jyoge}, RenderForPreview);
        // A null image has an empty rectangle, so the blank-page check below would mean nothing
        // without this one.
        QVERIFY(!page.isNull());
        QVERIFY(rendertest::inkBox(page, page.rect(), qRgb(255, 255, 255)).isNull());
    }
};

// Generates a main that creates the application object, which fonts and text metrics need. The moc
// include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestSubroutins)
#include "test_subroutins.moc"
