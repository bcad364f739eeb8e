// Background picture files and the sheet picture composed from them.
#include "rendertestsupport.h"
#include "testfiles.h"

#include "render/picturefile.h"
#include "render/sheetpicture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <sys/stat.h>

using namespace cs;
using namespace rendertest;

namespace {

void put16(QByteArray& b, int offset, int v)
{
    b[offset] = char(v & 0xFF);
    b[offset + 1] = char((v >> 8) & 0xFF);
}

void put32(QByteArray& b, int offset, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = char((v >> (8 * i)) & 0xFF);
}

// An uncompressed bottom-up BMP of the given depth. For 1 and 8 bits the pixels index the palette.
QByteArray bmpBytes(int bits, int w, int h, const std::vector<QRgb>& palette, const std::function<int(int, int)>& index,
                    const std::function<QRgb(int, int)>& colour)
{
    const int rowBytes = ((w * bits + 31) / 32) * 4;
    const int paletteBytes = static_cast<int>(palette.size()) * 4;
    const int offset = 54 + paletteBytes;
    QByteArray b(offset + rowBytes * h, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, b.size());
    put32(b, 10, offset);
    put32(b, 14, 40);
    put32(b, 18, w);
    put32(b, 22, h);
    put16(b, 26, 1);
    put16(b, 28, bits);
    put32(b, 34, rowBytes * h);
    put32(b, 46, static_cast<qint32>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        b[54 + 4 * int(i)] = char(qBlue(palette[i]));
        b[55 + 4 * int(i)] = char(qGreen(palette[i]));
        b[56 + 4 * int(i)] = char(qRed(palette[i]));
    }
    for (int y = 0; y < h; ++y) {
        char* row = b.data() + offset + (h - 1 - y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            if (bits == 1) {
                if (index(x, y))
                    row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
            } else if (bits == 8) {
                row[x] = char(index(x, y));
            } else {
                const QRgb c = colour(x, y);
                char* p = row + x * (bits / 8);
                p[0] = char(qBlue(c));
                p[1] = char(qGreen(c));
                p[2] = char(qRed(c));
            }
        }
    }
    return b;
}

// A run-length compressed BMP (8 or 4 bits) with the given palette and compressed pixel data.
QByteArray rleBmpBytes(int bits, int w, int h, const std::vector<QRgb>& palette, const QByteArray& runs)
{
    const int offset = 54 + int(palette.size()) * 4;
    QByteArray b = bmpBytes(bits == 8 ? 8 : 1, 1, 1, palette, [](int, int) { return 0; }, nullptr).left(offset);
    b += runs;
    put32(b, 2, b.size());
    put32(b, 18, w);
    put32(b, 22, h);
    put16(b, 28, bits);
    put32(b, 30, bits == 8 ? 1 : 2);
    put32(b, 34, runs.size());
    return b;
}

enum class JpegKind { Grey, Rgb, CmykAdobe, CmykPlain };

// A uniform picture of the colour, compressed by libjpeg in the given colour model.
QByteArray jpegBytes(JpegKind kind, int w, int h, QRgb colour, bool progressive = false)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    int components = 3;
    std::vector<unsigned char> pixel;
    const int r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
    switch (kind) {
    case JpegKind::Grey:
        components = 1;
        cinfo.in_color_space = JCS_GRAYSCALE;
        pixel = {static_cast<unsigned char>(qGray(colour))};
        break;
    case JpegKind::Rgb:
        cinfo.in_color_space = JCS_RGB;
        pixel = {static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b)};
        break;
    case JpegKind::CmykAdobe:
    case JpegKind::CmykPlain: {
        components = 4;
        cinfo.in_color_space = JCS_CMYK;
        const int k = 255 - std::max({r, g, b});
        auto ink = [&](int v) { return k == 255 ? 0 : (255 - v - k) * 255 / (255 - k); };
        pixel = {static_cast<unsigned char>(ink(r)), static_cast<unsigned char>(ink(g)),
                 static_cast<unsigned char>(ink(b)), static_cast<unsigned char>(k)};
        if (kind == JpegKind::CmykAdobe) {
            for (unsigned char& v : pixel)
                v = static_cast<unsigned char>(255 - v);
        }
        break;
    }
    }
    cinfo.input_components = components;
    jpeg_set_defaults(&cinfo);
    if (components == 4) {
        jpeg_set_colorspace(&cinfo, JCS_CMYK);
        cinfo.write_Adobe_marker = kind == JpegKind::CmykAdobe;
    }
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w * components));
    for (int x = 0; x < w; ++x)
        std::copy(pixel.begin(), pixel.end(), row.begin() + x * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray result(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    free(buffer);
    return result;
}

using cs::test::writeFile;

bool closeTo(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

Sheet sheetWith(const QString& path, ImagePlacement placement)
{
    Sheet sheet = freshBook().sheets[1];
    sheet.backgroundImageFile = sjis(path);
    sheet.imagePlacement = placement;
    return sheet;
}

QRgb distinct(int x, int y)
{
    return qRgb(x * 2, y * 4, (x + y) % 256);
}

} // namespace

class TestPictures : public QObject {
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
        const int w = 13, h = 7;  // odd sizes exercise the row padding
        std::vector<QRgb> palette;
        std::function<int(int, int)> index = [](int x, int y) { return (x + y) % 2; };
        if (bits == 1)
            palette = {qRgb(10, 20, 30), qRgb(200, 150, 100)};
        if (bits == 8) {
            for (int i = 0; i < 256; ++i)
                palette.push_back(qRgb(i, 255 - i, (i * 7) % 256));
            index = [](int x, int y) { return (x * 16 + y) % 256; };
        }
        const QString file = path(QStringLiteral("depth%1.BMP").arg(bits));
        QVERIFY(writeFile(file, bmpBytes(bits, w, h, palette, index, distinct)));
        const PictureFile picture = readPictureFile(file);
        QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
        QCOMPARE(picture.image.format(), QImage::Format_RGB32);
        QCOMPARE(picture.image.size(), QSize(w, h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const QRgb expected = bits <= 8 ? palette[size_t(index(x, y))] : distinct(x, y);
                QCOMPARE(picture.image.pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF);
            }
        }
    }

    void jpegColourModels_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("grey") << int(JpegKind::Grey) << QStringLiteral("grey.jpg");
        QTest::newRow("RGB") << int(JpegKind::Rgb) << QStringLiteral("PHOTO.JPG");
        QTest::newRow("CMYK, Adobe (inverted)") << int(JpegKind::CmykAdobe) << QStringLiteral("adobe.jpeg");
        QTest::newRow("CMYK, plain") << int(JpegKind::CmykPlain) << QStringLiteral("plain-cmyk");
    }

    void jpegColourModels()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        const QRgb colour = qRgb(200, 60, 30);
        const QString file = path(name);
        QVERIFY(writeFile(file, jpegBytes(JpegKind(kind), 37, 21, colour)));
        const PictureFile picture = readPictureFile(file);
        QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
        QCOMPARE(picture.image.format(), QImage::Format_RGB32);
        QCOMPARE(picture.image.size(), QSize(37, 21));
        const QRgb expected = JpegKind(kind) == JpegKind::Grey ? qRgb(qGray(colour), qGray(colour), qGray(colour)) : colour;
        for (QPoint p : {QPoint(0, 0), QPoint(36, 20), QPoint(18, 10)}) {
            const QRgb actual = picture.image.pixel(p);
            QVERIFY2(closeTo(actual, expected, 8), qPrintable(QStringLiteral("(%1, %2, %3)")
                                                                  .arg(qRed(actual))
                                                                  .arg(qGreen(actual))
                                                                  .arg(qBlue(actual))));
        }
    }

    void fileKindFromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bmp");
        QTest::newRow("SHEET.BMP") << QStringLiteral("SHEET.BMP") << true;
        QTest::newRow("sheet.Bmp") << QStringLiteral("sheet.Bmp") << true;
        QTest::newRow("no dot, ends in bmp") << QStringLiteral("picturebmp") << true;
        QTest::newRow("photo.jpeg") << QStringLiteral("photo.jpeg") << false;
        QTest::newRow("bmp.jpg") << QStringLiteral("bmp.jpg") << false;
    }

    void fileKindFromName()
    {
        QFETCH(QString, name);
        QFETCH(bool, bmp);
        QCOMPARE(isBmpPath(dir_.filePath(name)), bmp);
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");  // empty: any message will do
        QTest::newRow("missing") << QStringLiteral("missing.jpg") << QStringLiteral("画像ファイルが存在しません。");
        QTest::newRow("bitmap named .jpg") << QStringLiteral("bitmap.jpg") << QString();
        QTest::newRow("text named .bmp") << QStringLiteral("text.bmp") << QString();
        QTest::newRow("folder") << QStringLiteral("folder.jpg") << QString();
        QTest::newRow("FIFO") << QStringLiteral("fifo.jpg") << QString();
        QTest::newRow("device") << QStringLiteral("/dev/zero") << QString();
        QTest::newRow("JPEG claiming 60000 x 60000") << QStringLiteral("huge.jpg") << QString();
        QTest::newRow("BMP claiming 50000 x 50000") << QStringLiteral("huge.bmp") << QString();
        QTest::newRow("empty JPEG") << QStringLiteral("empty.jpg") << QString();
    }

    void unreadableFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        const QString full = file.startsWith(u'/') ? file : path(file);
        if (file == QStringLiteral("bitmap.jpg"))
            QVERIFY(writeFile(full, bmpBytes(24, 4, 4, {}, nullptr, distinct)));
        if (file == QStringLiteral("text.bmp"))
            QVERIFY(writeFile(full, "not a picture at all"));
        if (file == QStringLiteral("folder.jpg"))
            QVERIFY(QDir(dir_.path()).mkpath(file));
        if (file == QStringLiteral("fifo.jpg"))
            QCOMPARE(::mkfifo(QFile::encodeName(full).constData(), 0600), 0);
        if (file == QStringLiteral("empty.jpg"))
            QVERIFY(writeFile(full, QByteArray()));
        if (file == QStringLiteral("huge.jpg")) {
            QByteArray bytes = jpegBytes(JpegKind::Rgb, 16, 16, qRgb(1, 2, 3));
            const qsizetype sof = bytes.indexOf("\xFF\xC0");
            QVERIFY(sof > 0);
            bytes[sof + 5] = char(0xEA);  // height 60000
            bytes[sof + 6] = char(0x60);
            bytes[sof + 7] = char(0xEA);  // width 60000
            bytes[sof + 8] = char(0x60);
            QVERIFY(writeFile(full, bytes));
        }
        if (file == QStringLiteral("huge.bmp")) {
            QByteArray bytes = bmpBytes(24, 4, 4, {}, nullptr, distinct);
            put32(bytes, 18, 50000);
            put32(bytes, 22, 50000);
            QVERIFY(writeFile(full, bytes));
        }
        for (ImagePlacement placement : {ImagePlacement::Stretch, ImagePlacement::Tile}) {
            const SheetPicture picture = composeSheetPicture(sheetWith(full, placement));
            QVERIFY(!picture.message.isEmpty());
            if (!message.isEmpty())
                QCOMPARE(picture.message, message);
            QCOMPARE(picture.image, blankSheetPicture());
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
        QTest::newRow("RLE4") << 4 << QByteArray::fromHex("00031230" "0120" "0001") << QByteArray::fromHex("01020302") << 4;
    }

    void runLengthBitmaps()
    {
        QFETCH(int, bits);
        QFETCH(QByteArray, runs);
        QFETCH(QByteArray, expected);
        QFETCH(int, width);
        const std::vector<QRgb> palette{qRgb(10, 20, 30), qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};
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

    void damagedPicturesGiveTheBlankPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");  // a part of the message
        const QByteArray whole = bmpBytes(24, 16, 16, {}, nullptr, distinct);
        QTest::newRow("BMP, 16 x 16 with one row of data") << "cut.bmp" << whole.left(54 + 48) << "途中で終わって";
        QByteArray farOffset = whole;
        put32(farOffset, 10, int(whole.size()) + 100);
        QTest::newRow("BMP, pixel data offset past the end") << "offset.bmp" << farOffset << "ファイルの外";
        const std::vector<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 0, 0)};
        QTest::newRow("RLE8 BMP without its end marker")
            << "noend.bmp" << rleBmpBytes(8, 4, 4, palette, QByteArray::fromHex("04010000" "0401")) << "途中で終わって";
        QTest::newRow("RLE4 BMP declaring 16777454 x 256")
            << "wide4.bmp" << rleBmpBytes(4, 16777454, 256, palette, QByteArray::fromHex("04120001")) << "大きすぎる";
        QTest::newRow("RLE8 BMP, a run past the edge")
            << "wide.bmp" << rleBmpBytes(8, 4, 4, palette, QByteArray::fromHex("05010001")) << "はみ出して";
        const QByteArray jpeg = jpegBytes(JpegKind::Rgb, 64, 64, qRgb(30, 60, 90));
        const qsizetype scan = jpeg.indexOf("\xFF\xDA");
        QTest::newRow("JPEG cut off in its scan") << "cut.jpg" << jpeg.left(scan + (jpeg.size() - scan) / 2)
                                                  << "JPEG 画像として読み込めません";
        QByteArray declared = jpegBytes(JpegKind::CmykPlain, 16, 16, qRgb(1, 2, 3), true);
        const qsizetype sof = declared.indexOf("\xFF\xC2");
        put16(declared, int(sof) + 5, 0x1027);  // 10000 high and wide, big-endian
        put16(declared, int(sof) + 7, 0x1027);
        QTest::newRow("progressive CMYK JPEG declaring 10000 x 10000") << "declared.jpg" << declared << "大きすぎる";
        QByteArray baseline = jpegBytes(JpegKind::Grey, 16, 16, qRgb(1, 2, 3));
        const qsizetype sof0 = baseline.indexOf("\xFF\xC0");
        put16(baseline, int(sof0) + 5, 0x1027);
        put16(baseline, int(sof0) + 7, 0x1027);
        QTest::newRow("JPEG declaring 10000 x 10000 in a few hundred bytes") << "few.jpg" << baseline << "途中で終わって";
    }

    // A picture that cannot be decoded whole is refused: never rows the decoder did not write.
    void damagedPicturesGiveTheBlankPicture()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString file = path(name);
        QVERIFY(writeFile(file, bytes));
        const PictureFile read = readPictureFile(file);
        QVERIFY2(read.error.contains(message), qPrintable(read.error));
        QVERIFY(read.image.isNull());
        for (ImagePlacement placement : {ImagePlacement::Stretch, ImagePlacement::Tile}) {
            const SheetPicture picture = composeSheetPicture(sheetWith(file, placement));
            QCOMPARE(picture.message, read.error);
            QCOMPARE(picture.image, blankSheetPicture());
        }
    }

    void blankPicture()
    {
        const QImage blank = blankSheetPicture();
        QCOMPARE(blank.size(), QSize(458, 880));
        QCOMPARE(blank.format(), QImage::Format_RGB32);
        QCOMPARE(inkBox(blank, blank.rect(), qRgb(255, 255, 255)), QRect());
        for (int placement : {0, 1, 9}) {
            const SheetPicture none = composeSheetPicture(sheetWith(QString(), ImagePlacement(placement)));
            QCOMPARE(none.image, blank);
            QVERIFY(none.message.isEmpty());
        }
    }

    void stretchKeepsTheFilesOwnPicture()
    {
        const QString file = path(QStringLiteral("wide.bmp"));
        QVERIFY(writeFile(file, bmpBytes(24, 200, 100, {}, nullptr, distinct)));
        const SheetPicture picture = composeSheetPicture(sheetWith(file, ImagePlacement::Stretch));
        QVERIFY(picture.message.isEmpty());
        QCOMPARE(picture.image.size(), QSize(200, 100));
        QCOMPARE(picture.image.pixel(199, 99) & 0xFFFFFF, distinct(199, 99) & 0xFFFFFF);
        // A placement of neither kind composes nothing from the file.
        QCOMPARE(composeSheetPicture(sheetWith(file, ImagePlacement(4))).image, blankSheetPicture());
    }

    void tile_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("100 x 50: 5 columns (last 58 wide), 18 rows (last 30 high)") << QSize(100, 50);
        QTest::newRow("larger than the sheet: its top-left part") << QSize(600, 1000);
        QTest::newRow("one pixel") << QSize(1, 1);
    }

    void tile()
    {
        QFETCH(QSize, size);
        const QString file = path(QStringLiteral("tile%1x%2.bmp").arg(size.width()).arg(size.height()));
        QVERIFY(writeFile(file, bmpBytes(24, size.width(), size.height(), {}, nullptr, distinct)));
        const SheetPicture picture = composeSheetPicture(sheetWith(file, ImagePlacement::Tile));
        QVERIFY(picture.message.isEmpty());
        QCOMPARE(picture.image.size(), QSize(458, 880));
        for (int y = 0; y < 880; ++y) {
            for (int x = 0; x < 458; ++x) {
                if ((picture.image.pixel(x, y) & 0xFFFFFF) != (distinct(x % size.width(), y % size.height()) & 0xFFFFFF))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
            }
        }
        if (size == QSize(100, 50)) {
            QCOMPARE(picture.image.pixel(457, 879) & 0xFFFFFF, distinct(57, 29) & 0xFFFFFF);
            QCOMPARE(picture.image.pixel(400, 850) & 0xFFFFFF, distinct(0, 0) & 0xFFFFFF);
        }
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
