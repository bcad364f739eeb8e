// Bitmap files of every header kind, depth, palette and compression, in their true colours, and
// the kinds the reader refuses with the reason.
#include "picturebytes.h"
#include "rendertestsupport.h"
#include "testfiles.h"

#include "render/picturefile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace cs;
using namespace picturetest;

using cs::test::sourceFile;
using cs::test::writeFile;

// Each test writes a bitmap into the temporary folder, or takes a kept one from the source tree,
// reads it with readPictureFile and compares the error text, the size and the pixels with values
// worked out apart from the reader. Qt Test runs a slot once for each row of the slot with the
// same name plus _data, and QFETCH finds a column by its name, so the column and variable names
// must stay equal.
class TestBitmaps : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void bmpDepths_data()
    {
        QTest::addColumn<int>("bits");
        QTest::newRow("1-bit palette") << 1;
        QTest::newRow("8-bit palette") << 8;
        QTest::newRow("24-bit") << 24;
        QTest::newRow("32-bit") << 32;
    }

    void bmpDepths()
    {
        QFETCH(int, bits);
        // Bitmap rows are filled up to a multiple of four bytes: 13 pixels take 2 bytes at 1 bit,
        // stored as 4, then 13 stored as 16 at 8 bits, and 39 stored as 40 at 24 bits. At 32 bits
        // the 52 bytes need no padding.
        const int w = 13, h = 7;  // odd sizes exercise the row padding
        std::vector<QRgb> palette;
        // The same function feeds the writer and the expected values below, so the two cannot
        // drift apart. It is a std::function because the 8-bit case swaps in another lambda.
        std::function<int(int, int)> index = [](int x, int y) { return (x + y) % 2; };
        if (bits == 1)
            palette = {qRgb(10, 20, 30), qRgb(200, 150, 100)};
        if (bits == 8) {
            // Red equals the entry number, so no two of the 256 entries share a colour and a wrong
            // index shows as a wrong pixel.
            for (int i = 0; i < 256; ++i)
                palette.push_back(qRgb(i, 255 - i, (i * 7) % 256));
            // The largest index is 12 * 16 + 6 = 198, and y stays below 16, so no two pixels share
            // an index and a swapped or shifted pixel is caught.
            index = [](int x, int y) { return (x * 16 + y) % 256; };
        }
        const QString file = path(QStringLiteral("depth%1.BMP").arg(bits));
        QVERIFY(writeFile(file, bmpBytes(bits, w, h, palette, index, distinct)));
        const PictureFile picture = readPictureFile(file);
        QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
        // The reader hands out RGB32 whatever the depth of the file, palette images included.
        QCOMPARE(picture.image.format(), QImage::Format_RGB32);
        QCOMPARE(picture.image.size(), QSize(w, h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Up to 8 bits a pixel is looked up in the palette; above that the palette is
                // empty and the colour comes from distinct directly.
                const QRgb expected = bits <= 8 ? palette[size_t(index(x, y))] : distinct(x, y);
                QCOMPARE(picture.image.pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF);
            }
        }
    }

    // Every header length and colour layout in its true colours: the masks of any width, scaled to
    // 0..255 with rounding (the expected values are worked out by hand).
    void bitFieldBitmaps_data()
    {
        QTest::addColumn<int>("infoSize");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("compression");
        QTest::addColumn<std::vector<quint32>>("masks");
        QTest::addColumn<quint32>("raw");
        QTest::addColumn<QRgb>("expected");
        using M = std::vector<quint32>;
        // A channel value v under a mask with maximum max becomes v * 255 / max, rounded. Here
        // blue is 0x200 = 512 of 1023, which gives 127.6 and so 128.
        QTest::newRow("32-bit, 11-11-10") << 40 << 32 << 3 << M{0xFFE00000, 0x001FFC00, 0x000003FF}
                                          << quint32(0xFFE00000 | 0x200) << qRgb(255, 0, 128);
        // Blue 341 is exactly a third of 1023 and gives 85. The top two bits belong to no mask and
        // are left at zero.
        QTest::newRow("32-bit, 10-10-10-2") << 40 << 32 << 3 << M{0x3FF00000, 0x000FFC00, 0x000003FF}
                                            << quint32(0x3FF00000 | 341) << qRgb(255, 0, 85);
        // Green is 131072 of 262143, which gives 127.5005: just over the half, so 128 is right and
        // cutting off the fraction would give 127.
        QTest::newRow("32-bit, 7-18-7") << 40 << 32 << 3 << M{0xFE000000, 0x01FFFF80, 0x0000007F}
                                        << quint32(0xFE000000 | (0x20000u << 7)) << qRgb(255, 128, 0);
        // Narrow masks make large steps: red 3 of 7 is 109.3, so 109, and blue 1 of 7 is 36.4, so
        // 36.
        QTest::newRow("16-bit, 3-10-3") << 40 << 16 << 3 << M{0xE000, 0x1FF8, 0x0007}
                                        << quint32(3 << 13 | 0x1FF8 | 1) << qRgb(109, 255, 36);
        // A one-bit mask has the maximum 1, so a channel is either 0 or 255.
        QTest::newRow("16-bit, 1-1-1") << 40 << 16 << 3 << M{0x4, 0x2, 0x1} << quint32(0x5) << qRgb(255, 0, 255);
        // Green 32 of 63 is 129.5, rounded to 130. The fourth mask, for alpha, is zero here.
        QTest::newRow("16-bit, 5-6-5 in a 56-byte header") << 56 << 16 << 3 << M{0xF800, 0x07E0, 0x001F, 0}
                                                           << quint32(0xF800 | 32 << 5) << qRgb(255, 130, 0);
        QTest::newRow("32-bit, masks in reverse order in a 52-byte header")
            << 52 << 32 << 3 << M{0x0000FF, 0x00FF00, 0xFF0000} << quint32(0x00112233) << qRgb(0x33, 0x22, 0x11);
        // Four bits scale by 17: green 8 gives 136 and blue 4 gives 68. The alpha bits of 0x0F84
        // are zero, yet the colour must come out in full, so alpha may not darken or hide a pixel.
        QTest::newRow("16-bit, 4-4-4-4 in a 108-byte header") << 108 << 16 << 3 << M{0x0F00, 0x00F0, 0x000F, 0xF000}
                                                              << quint32(0x0F84) << qRgb(255, 136, 68);
        // Alpha is 0x80 here, and the expected colour is still the plain A0 B0 C0, neither blended
        // nor scaled by it.
        QTest::newRow("32-bit, 8-8-8-8 in a 124-byte header") << 124 << 32 << 3
                                                              << M{0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000}
                                                              << quint32(0x80A0B0C0) << qRgb(0xA0, 0xB0, 0xC0);
        QTest::newRow("32-bit, alpha bit fields after a 40-byte header")
            << 40 << 32 << 6 << M{0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000} << quint32(0x00010203) << qRgb(1, 2, 3);
        // Compression 0 carries no masks, so 16 bits are read as 5-5-5: red 16 of 31 is 131.6,
        // which gives 132.
        QTest::newRow("16-bit without masks: 5-5-5") << 40 << 16 << 0 << M{} << quint32(16 << 10 | 31)
                                                     << qRgb(132, 0, 255);
        // The longer header has room for masks, but with compression 0 the zeros there must not be
        // used; the pixel is read as 8-8-8 with the top byte ignored.
        QTest::newRow("32-bit without masks in a 108-byte header") << 108 << 32 << 0 << M{0, 0, 0, 0}
                                                                   << quint32(0xFF102030) << qRgb(0x10, 0x20, 0x30);
    }

    void bitFieldBitmaps()
    {
        QFETCH(int, infoSize);
        QFETCH(int, bits);
        QFETCH(int, compression);
        QFETCH(std::vector<quint32>, masks);
        QFETCH(quint32, raw);
        QFETCH(QRgb, expected);
        BmpLayout layout;
        layout.infoSize = infoSize;
        layout.bits = bits;
        layout.compression = quint32(compression);
        layout.masks = masks;
        layout.width = 3;
        layout.height = 2;
        // Black beside the pixel under test, so a shifted row shows.
        layout.pixel = [raw](int x, int y) { return x == 1 && y == 0 ? raw : 0u; };
        // The row's tag goes into the name, so the rows do not overwrite each other's files.
        const QString file = path(QStringLiteral("fields%1.bmp").arg(QTest::currentDataTag()).remove(u' '));
        QVERIFY(writeFile(file, bmpFile(layout)));
        const PictureFile picture = readPictureFile(file);
        QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
        QCOMPARE(picture.image.size(), QSize(3, 2));
        // A QColor made from a QRgb ignores the alpha byte, so this compares red, green and blue.
        QCOMPARE(QColor(picture.image.pixel(1, 0)), QColor(expected));
        // A raw value of zero is black under whichever masks, so a lit neighbour means that pixels
        // were read from the wrong place.
        for (QPoint p : {QPoint(0, 0), QPoint(2, 0), QPoint(0, 1), QPoint(1, 1)})
            QCOMPARE(QColor(picture.image.pixel(p)), QColor(Qt::black));
    }

    // Palettes of the OS/2 headers (three-byte entries after the 12-byte one, four-byte after the
    // longer ones) and palettes shorter than the depth allows: the pixels start where the file
    // says, and every pixel takes its own entry.
    void paletteBitmaps_data()
    {
        QTest::addColumn<int>("infoSize");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("declared");
        // A declared count of 0 stands for the full palette of the depth in the Windows and longer
        // OS/2 headers; the 12-byte header has no field for the count.
        QTest::newRow("OS/2 1.x, 8-bit, full palette") << 12 << 8 << 256 << 0;
        // Nothing in the 12-byte header tells that four entries are missing. The length follows
        // from where the pixels start: 14 + 12 + 3 * 252 = 782 bytes, against 794 for 256 entries.
        QTest::newRow("OS/2 1.x, 8-bit, 252 entries") << 12 << 8 << 252 << 0;
        QTest::newRow("OS/2 1.x, 4-bit, 16 entries") << 12 << 4 << 16 << 0;
        QTest::newRow("OS/2 1.x, 1-bit") << 12 << 1 << 2 << 0;
        QTest::newRow("OS/2 2.x, 64-byte header, 8-bit") << 64 << 8 << 256 << 0;
        // The 16-byte header ends before the field for the colour count, so here too the pixel
        // offset gives the length: 14 + 16 + 4 * 200 = 830.
        QTest::newRow("OS/2 2.x, 16-byte header, 8-bit, 200 entries") << 16 << 8 << 200 << 0;
        QTest::newRow("OS/2 2.x, 64-byte header, 4-bit, 12 entries declared") << 64 << 4 << 12 << 12;
        QTest::newRow("Windows, 8-bit, 100 entries declared") << 40 << 8 << 100 << 100;
        QTest::newRow("Windows, 2-bit") << 40 << 2 << 4 << 0;
        QTest::newRow("Windows, 4-bit, 108-byte header") << 108 << 4 << 16 << 16;
    }

    void paletteBitmaps()
    {
        QFETCH(int, infoSize);
        QFETCH(int, bits);
        QFETCH(int, entries);
        QFETCH(int, declared);
        BmpLayout layout;
        layout.infoSize = infoSize;
        layout.bits = bits;
        layout.palette = rainbow(entries);
        layout.declaredColours = declared;
        // The 19 pixels take 19 bytes at 8 bits, 10 at 4 bits, 5 at 2 bits and 3 at 1 bit, and
        // none of these is a multiple of four.
        layout.width = 19;  // odd, to exercise the row padding
        layout.height = 5;
        // The remainder keeps the index inside a short palette: the last pixel gives 18 * 3 + 4 *
        // 5 = 74, which is entry 10 of 16.
        layout.pixel = [entries](int x, int y) { return quint32((x * 3 + y * 5) % entries); };
        const QString file = path(QStringLiteral("palette.bmp"));
        QVERIFY(writeFile(file, bmpFile(layout)));
        const PictureFile picture = readPictureFile(file);
        QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
        QCOMPARE(picture.image.size(), QSize(19, 5));
        // The expected colour comes from the same palette and lambda that wrote the file, so a
        // palette read with the wrong entry size or start fails here.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 19; ++x)
                QCOMPARE(QColor(picture.image.pixel(x, y)), QColor(layout.palette[layout.pixel(x, y)]));
    }

    // Kinds the reader cannot show in their true colours are refused, with the reason in Japanese.
    void bitmapsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The reasons are streamed as plain UTF-8 literals, which Qt Test turns into QString for
        // this column.
        QTest::addColumn<QString>("reason");
        // One layout is changed step by step, and bmpFile takes its bytes at each row. A row
        // therefore inherits what the rows above it set, so moving or inserting one can change
        // what the later rows test.
        BmpLayout layout;
        layout.bits = 16;
        layout.compression = 3;
        layout.width = 2;
        layout.height = 2;
        layout.pixel = [](int, int) { return 0u; };
        // Red has bits 4 to 7 and 12 to 15 with a hole between them. The masks do not overlap, so
        // the gap is the one thing to refuse.
        layout.masks = {0xF0F0, 0x0F00, 0x000F};
        QTest::newRow("mask with a gap") << bmpFile(layout) << "色マスク";
        // Each mask is unbroken here, but red and green share the bits 0x0F00.
        layout.masks = {0xFF00, 0x0FF0, 0x000F};
        QTest::newRow("masks overlapping") << bmpFile(layout) << "色マスク";
        // Red lies in bits 16 to 20, which a 16-bit pixel does not have.
        layout.masks = {0x1F0000, 0x07E0, 0x001F};
        QTest::newRow("mask beyond 16 bits") << bmpFile(layout) << "色マスク";
        // Compression stays 3 from above. Together with the 64-byte header it means Huffman coding
        // instead of masks, so the masks are taken out and the depth drops to 1.
        layout.masks.clear();
        layout.infoSize = 64;
        layout.bits = 1;
        layout.palette = rainbow(2);
        QTest::newRow("OS/2 2.x, Huffman coded") << bmpFile(layout) << "圧縮方式 3";
        layout.infoSize = 40;
        layout.compression = 4;
        layout.bits = 24;
        layout.palette.clear();
        QTest::newRow("JPEG inside a bitmap") << bmpFile(layout) << "圧縮方式 4";
        layout.compression = 0;
        // The depth and compression are ordinary again, so the header length is left as the reason
        // for the refusal.
        layout.infoSize = 100;
        QTest::newRow("header of 100 bytes") << bmpFile(layout) << "ヘッダの長さ 100";
        layout.infoSize = 40;
        layout.bits = 64;
        QTest::newRow("64-bit pixels") << bmpFile(layout) << "64 ビット";
        layout.bits = 8;
        layout.palette = rainbow(4);
        layout.declaredColours = 4;
        // Column 0 has index 0, which is valid; column 1 has index 4, one past the last of the
        // four entries.
        layout.pixel = [](int x, int) { return quint32(x * 4); };
        QTest::newRow("index beyond the palette") << bmpFile(layout) << "パレットにない";
    }

    void bitmapsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString file = path(QStringLiteral("refused.bmp"));
        QVERIFY(writeFile(file, bytes));
        const PictureFile picture = readPictureFile(file);
        // A refused file gives no picture at all, not a partly read one, and the error is a fixed
        // opening followed by the reason.
        QVERIFY(picture.image.isNull());
        QVERIFY2(picture.error.startsWith(QStringLiteral("ビットマップ画像として読み込めません")), qPrintable(picture.error));
        QVERIFY2(picture.error.contains(reason), qPrintable(picture.error));
    }

    // The files that came out wrong without a word.
    void keptBitmaps()
    {
        // 11-11-10 masks: was all black.
        const PictureFile fields = readPictureFile(sourceFile(QStringLiteral("fuzz/regression/picture/bitfields_32bit_11_11_10.bmp")));
        QVERIFY2(fields.error.isEmpty(), qPrintable(fields.error));
        QCOMPARE(fields.image.size(), QSize(127, 64));
        // Counts pixels brighter than 64 and asks for more than a quarter of the 8128, that is
        // over 2032; a picture read as black gives 0.
        int lit = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 127; ++x)
                lit += qGray(fields.image.pixel(x, y)) > 64;
        QVERIFY2(lit > 127 * 64 / 4, qPrintable(QString::number(lit)));

        // OS/2 1.x header with a palette of 252 three-byte entries: was shifted sideways. Each
        // pixel is checked against the palette entry its byte names, read from the file here.
        const QByteArray bytes = cs::test::readFile(sourceFile(QStringLiteral("fuzz/regression/picture/os2_core_short_palette_8bit.bmp")));
        QVERIFY(!bytes.isEmpty());
        // Numbers in a bitmap are little-endian. The pixel offset is at byte 10, and its low two
        // bytes are enough for a value near 782. The 12-byte header starts at byte 14, with a
        // 16-bit width at 18 and height at 20.
        const int offset = quint8(bytes[10]) | quint8(bytes[11]) << 8;
        const int width = quint8(bytes[18]) | quint8(bytes[19]) << 8;
        const int height = quint8(bytes[20]) | quint8(bytes[21]) << 8;
        // The palette begins at 14 + 12 = 26. This makes sure that the kept file still has the
        // short palette the test is about.
        QCOMPARE((offset - 26) / 3, 252);
        const PictureFile os2 = readPictureFile(sourceFile(QStringLiteral("fuzz/regression/picture/os2_core_short_palette_8bit.bmp")));
        QVERIFY2(os2.error.isEmpty(), qPrintable(os2.error));
        QCOMPARE(os2.image.size(), QSize(width, height));
        const int stride = (width + 3) / 4 * 4;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Rows are stored bottom row first, so picture row 0 is the last one in the file.
                const int index = quint8(bytes[offset + (height - 1 - y) * stride + x]);
                // Palette entries are three bytes in the order blue, green, red.
                const int at = 26 + 3 * index;
                const QRgb expected = qRgb(quint8(bytes[at + 2]), quint8(bytes[at + 1]), quint8(bytes[at]));
                if (os2.image.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
            }
        }
    }

    void runLengthBitmaps_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QByteArray>("runs");
        QTest::addColumn<QByteArray>("expected");  // palette indices, top row first
        QTest::addColumn<int>("width");
        // Bottom row: 3 pixels as they are (padded), a run of 2, end of line. Middle row: one pixel,
        // then an early end of line. Top row: a jump right by 2, a run of 3, end of picture.
        QTest::newRow("RLE8") << 8
                              << QByteArray::fromHex("0003010201000202" "0000" "0102" "0000" "00020200" "0301" "0001")
                              << QByteArray::fromHex("0000010101" "0200000000" "0102010202") << 5;
        // 00 03 copies three pixels, the half-bytes 1, 2 and 3, with the last half-byte as
        // filling. 01 20 is a run of one pixel of index 2, and 00 01 ends the picture, so the row
        // is 1 2 3 2.
        QTest::newRow("RLE4") << 4 << QByteArray::fromHex("00031230" "0120" "0001") << QByteArray::fromHex("01020302") << 4;
    }

    void runLengthBitmaps()
    {
        QFETCH(int, bits);
        QFETCH(QByteArray, runs);
        QFETCH(QByteArray, expected);
        QFETCH(int, width);
        // Entry 0 is deliberately not black: pixels that the runs jump over are expected to take
        // index 0, and leaving them black would fail.
        const std::vector<QRgb> palette{qRgb(10, 20, 30), qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};
        // The expected bytes hold one index for each pixel, so 15 bytes at width 5 give three
        // rows, and 4 bytes at width 4 give one.
        const int height = int(expected.size()) / width;
        const QString file = path(QStringLiteral("rle%1.bmp").arg(bits));
        QVERIFY(writeFile(file, rleBmpBytes(bits, width, height, palette, runs)));
        const PictureFile picture = readPictureFile(file);
        QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
        QCOMPARE(picture.image.size(), QSize(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                QCOMPARE(picture.image.pixel(x, y) & 0xFFFFFF, palette[size_t(expected[y * width + x])] & 0xFFFFFF);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for the test
// to link.
QTEST_MAIN(TestBitmaps)
#include "test_bitmaps.moc"
