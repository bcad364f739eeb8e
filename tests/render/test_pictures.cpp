// Background picture files and the sheet picture composed from them.
#include "rendertestsupport.h"
#include "testfiles.h"

#include "render/picturefile.h"
#include "render/sheetpicture.h"

#include <QFile>
#include <QRegularExpression>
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


// A bitmap file of any header kind. Pixels are given raw: a palette index for up to 8 bits, the
// stored 16- or 32-bit value, or 0xRRGGBB for 24 bits.
struct BmpLayout {
    int infoSize = 40;           // 12 (OS/2 1.x), 16..64 (OS/2 2.x), 40, 52, 56, 108, 124
    int bits = 8;
    quint32 compression = 0;
    std::vector<quint32> masks;  // red, green, blue (and alpha); after a 40-byte header or inside a longer one
    std::vector<QRgb> palette;
    int declaredColours = 0;     // the header's count of palette entries
    int width = 1;
    int height = 1;
    std::function<quint32(int, int)> pixel;
};

QByteArray bmpFile(const BmpLayout& layout)
{
    const int entry = layout.infoSize == 12 ? 3 : 4;
    const bool masksAfter = layout.infoSize == 40 && (layout.compression == 3 || layout.compression == 6);
    const int paletteStart = 14 + layout.infoSize + (masksAfter ? int(layout.masks.size()) * 4 : 0);
    const int offset = paletteStart + int(layout.palette.size()) * entry;
    const int rowBytes = (layout.width * layout.bits + 31) / 32 * 4;
    QByteArray b(offset + rowBytes * layout.height, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, int(b.size()));
    put32(b, 10, offset);
    put32(b, 14, layout.infoSize);
    if (layout.infoSize == 12) {
        put16(b, 18, layout.width);
        put16(b, 20, layout.height);
        put16(b, 22, 1);
        put16(b, 24, layout.bits);
    } else {
        put32(b, 18, layout.width);
        put32(b, 22, layout.height);
        put16(b, 26, 1);
        put16(b, 28, layout.bits);
        if (layout.infoSize >= 20)
            put32(b, 30, qint32(layout.compression));
        if (layout.infoSize >= 36)
            put32(b, 46, layout.declaredColours);
    }
    if (masksAfter || layout.infoSize >= 52) {
        for (size_t i = 0; i < layout.masks.size() && (masksAfter || 54 + 4 * int(i) < 14 + layout.infoSize); ++i)
            put32(b, 54 + 4 * int(i), qint32(layout.masks[i]));
    }
    for (size_t i = 0; i < layout.palette.size(); ++i) {
        const int at = paletteStart + entry * int(i);
        b[at] = char(qBlue(layout.palette[i]));
        b[at + 1] = char(qGreen(layout.palette[i]));
        b[at + 2] = char(qRed(layout.palette[i]));
    }
    for (int y = 0; y < layout.height; ++y) {
        char* row = b.data() + offset + (layout.height - 1 - y) * rowBytes;
        for (int x = 0; x < layout.width; ++x) {
            const quint32 v = layout.pixel(x, y);
            if (layout.bits <= 8) {
                const int perByte = 8 / layout.bits;
                const int shift = (perByte - 1 - x % perByte) * layout.bits;
                row[x / perByte] = char(quint8(row[x / perByte]) | quint8(v << shift));
            } else {
                for (int i = 0; i < layout.bits / 8; ++i)
                    row[x * (layout.bits / 8) + i] = char((quint64(v) >> (8 * i)) & 0xFF);  // 64-bit pixels too
            }
        }
    }
    return b;
}

std::vector<QRgb> rainbow(int count)
{
    std::vector<QRgb> palette;
    for (int i = 0; i < count; ++i)
        palette.push_back(qRgb((i * 37) % 256, (i * 91 + 7) % 256, 255 - i % 256));
    return palette;
}

// What a JPEG with a damaged scan looks like to the decoder: a stretch of stuffed 0xFF bytes in
// the middle of the entropy data reads as a run of one bits longer than any Huffman code.
QByteArray jpegWithBadCode()
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 128;
    cinfo.image_height = 128;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(128 * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<unsigned char>((i * 7919 + cinfo.next_scanline * 104729) % 251);
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    free(buffer);
    const qsizetype sos = bytes.indexOf("\xFF\xDA");
    const qsizetype scan = sos + 2 + (quint8(bytes[sos + 2]) << 8 | quint8(bytes[sos + 3]));
    const qsizetype middle = scan + (bytes.size() - 2 - scan) / 2;
    for (int i = 0; i < 8; ++i) {
        bytes[middle + 2 * i] = char(0xFF);
        bytes[middle + 2 * i + 1] = char(0x00);
    }
    return bytes;
}

using cs::test::sourceFile;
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
        QTest::newRow("32-bit, 11-11-10") << 40 << 32 << 3 << M{0xFFE00000, 0x001FFC00, 0x000003FF}
                                          << quint32(0xFFE00000 | 0x200) << qRgb(255, 0, 128);
        QTest::newRow("32-bit, 10-10-10-2") << 40 << 32 << 3 << M{0x3FF00000, 0x000FFC00, 0x000003FF}
                                            << quint32(0x3FF00000 | 341) << qRgb(255, 0, 85);
        QTest::newRow("32-bit, 7-18-7") << 40 << 32 << 3 << M{0xFE000000, 0x01FFFF80, 0x0000007F}
                                        << quint32(0xFE000000 | (0x20000u << 7)) << qRgb(255, 128, 0);
        QTest::newRow("16-bit, 3-10-3") << 40 << 16 << 3 << M{0xE000, 0x1FF8, 0x0007}
                                        << quint32(3 << 13 | 0x1FF8 | 1) << qRgb(109, 255, 36);
        QTest::newRow("16-bit, 1-1-1") << 40 << 16 << 3 << M{0x4, 0x2, 0x1} << quint32(0x5) << qRgb(255, 0, 255);
        QTest::newRow("16-bit, 5-6-5 in a 56-byte header") << 56 << 16 << 3 << M{0xF800, 0x07E0, 0x001F, 0}
                                                           << quint32(0xF800 | 32 << 5) << qRgb(255, 130, 0);
        QTest::newRow("32-bit, masks in reverse order in a 52-byte header")
            << 52 << 32 << 3 << M{0x0000FF, 0x00FF00, 0xFF0000} << quint32(0x00112233) << qRgb(0x33, 0x22, 0x11);
        QTest::newRow("16-bit, 4-4-4-4 in a 108-byte header") << 108 << 16 << 3 << M{0x0F00, 0x00F0, 0x000F, 0xF000}
                                                              << quint32(0x0F84) << qRgb(255, 136, 68);
        QTest::newRow("32-bit, 8-8-8-8 in a 124-byte header") << 124 << 32 << 3
                                                              << M{0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000}
                                                              << quint32(0x80A0B0C0) << qRgb(0xA0, 0xB0, 0xC0);
        QTest::newRow("32-bit, alpha bit fields after a 40-byte header")
            << 40 << 32 << 6 << M{0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000} << quint32(0x00010203) << qRgb(1, 2, 3);
        QTest::newRow("16-bit without masks: 5-5-5") << 40 << 16 << 0 << M{} << quint32(16 << 10 | 31)
                                                     << qRgb(132, 0, 255);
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
        const QString file = path(QStringLiteral("fields%1.bmp").arg(QTest::currentDataTag()).remove(u' '));
        QVERIFY(writeFile(file, bmpFile(layout)));
        const PictureFile picture = readPictureFile(file);
        QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
        QCOMPARE(picture.image.size(), QSize(3, 2));
        QCOMPARE(QColor(picture.image.pixel(1, 0)), QColor(expected));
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
        QTest::newRow("OS/2 1.x, 8-bit, full palette") << 12 << 8 << 256 << 0;
        QTest::newRow("OS/2 1.x, 8-bit, 252 entries") << 12 << 8 << 252 << 0;
        QTest::newRow("OS/2 1.x, 4-bit, 16 entries") << 12 << 4 << 16 << 0;
        QTest::newRow("OS/2 1.x, 1-bit") << 12 << 1 << 2 << 0;
        QTest::newRow("OS/2 2.x, 64-byte header, 8-bit") << 64 << 8 << 256 << 0;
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
        layout.width = 19;  // odd, to exercise the row padding
        layout.height = 5;
        layout.pixel = [entries](int x, int y) { return quint32((x * 3 + y * 5) % entries); };
        const QString file = path(QStringLiteral("palette.bmp"));
        QVERIFY(writeFile(file, bmpFile(layout)));
        const PictureFile picture = readPictureFile(file);
        QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
        QCOMPARE(picture.image.size(), QSize(19, 5));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 19; ++x)
                QCOMPARE(QColor(picture.image.pixel(x, y)), QColor(layout.palette[layout.pixel(x, y)]));
    }

    // Kinds the reader cannot show in their true colours are refused, with the reason in Japanese.
    void bitmapsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        BmpLayout layout;
        layout.bits = 16;
        layout.compression = 3;
        layout.width = 2;
        layout.height = 2;
        layout.pixel = [](int, int) { return 0u; };
        layout.masks = {0xF0F0, 0x0F00, 0x000F};
        QTest::newRow("mask with a gap") << bmpFile(layout) << "色マスク";
        layout.masks = {0xFF00, 0x0FF0, 0x000F};
        QTest::newRow("masks overlapping") << bmpFile(layout) << "色マスク";
        layout.masks = {0x1F0000, 0x07E0, 0x001F};
        QTest::newRow("mask beyond 16 bits") << bmpFile(layout) << "色マスク";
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
        layout.infoSize = 100;
        QTest::newRow("header of 100 bytes") << bmpFile(layout) << "ヘッダの長さ 100";
        layout.infoSize = 40;
        layout.bits = 64;
        QTest::newRow("64-bit pixels") << bmpFile(layout) << "64 ビット";
        layout.bits = 8;
        layout.palette = rainbow(4);
        layout.declaredColours = 4;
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
        int lit = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 127; ++x)
                lit += qGray(fields.image.pixel(x, y)) > 64;
        QVERIFY2(lit > 127 * 64 / 4, qPrintable(QString::number(lit)));

        // OS/2 1.x header with a palette of 252 three-byte entries: was shifted sideways. Each
        // pixel is checked against the palette entry its byte names, read from the file here.
        const QByteArray bytes = cs::test::readFile(sourceFile(QStringLiteral("fuzz/regression/picture/os2_core_short_palette_8bit.bmp")));
        QVERIFY(!bytes.isEmpty());
        const int offset = quint8(bytes[10]) | quint8(bytes[11]) << 8;
        const int width = quint8(bytes[18]) | quint8(bytes[19]) << 8;
        const int height = quint8(bytes[20]) | quint8(bytes[21]) << 8;
        QCOMPARE((offset - 26) / 3, 252);
        const PictureFile os2 = readPictureFile(sourceFile(QStringLiteral("fuzz/regression/picture/os2_core_short_palette_8bit.bmp")));
        QVERIFY2(os2.error.isEmpty(), qPrintable(os2.error));
        QCOMPARE(os2.image.size(), QSize(width, height));
        const int stride = (width + 3) / 4 * 4;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int index = quint8(bytes[offset + (height - 1 - y) * stride + x]);
                const int at = 26 + 3 * index;
                const QRgb expected = qRgb(quint8(bytes[at + 2]), quint8(bytes[at + 1]), quint8(bytes[at]));
                if (os2.image.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
            }
        }
    }

    // A picture larger than a sheet can show is refused before it costs anything, whatever the
    // kind of file; up to the bound it reads.
    void declaredSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("readsAs");  // empty: refused as too large
        const QString kept = QStringLiteral("fuzz/regression/picture/");
        QTest::newRow("RLE4 of 72 bytes declaring 10000 x 10000")
            << "a.bmp" << cs::test::readFile(sourceFile(kept + "rle4_72_bytes_declaring_10000x10000.bmp")) << QSize();
        QTest::newRow("RLE4 of 78 bytes declaring 4 x 16777216")
            << "b.bmp" << cs::test::readFile(sourceFile(kept + "rle4_78_bytes_declaring_4x16777216.bmp")) << QSize();
        const std::vector<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 0, 0)};
        QTest::newRow("RLE8 declaring 20001 x 1")
            << "c.bmp" << rleBmpBytes(8, 20001, 1, palette, QByteArray::fromHex("0001")) << QSize();
        QTest::newRow("RLE8 declaring 20000 x 1") << "d.bmp" << rleBmpBytes(8, 20000, 1, palette, QByteArray::fromHex("0001"))
                                                  << QSize(20000, 1);
        QTest::newRow("24-bit 1 x 20000") << "e.bmp" << bmpBytes(24, 1, 20000, {}, nullptr, distinct) << QSize(1, 20000);
        QByteArray tall = jpegBytes(JpegKind::Grey, 16, 16, qRgb(1, 2, 3));
        const qsizetype sof = tall.indexOf("\xFF\xC0");
        put16(tall, int(sof) + 5, 0x224E);  // 20002 high, big-endian
        QTest::newRow("JPEG declaring 16 x 20002") << "f.jpg" << tall << QSize();
    }

    void declaredSizes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, readsAs);
        QVERIFY(!bytes.isEmpty());
        const QString file = path(name);
        QVERIFY(writeFile(file, bytes));
        const PictureFile picture = readPictureFile(file);
        if (readsAs.isEmpty()) {
            QVERIFY(picture.image.isNull());
            QVERIFY2(picture.error.startsWith(QStringLiteral("画像が大きすぎるため読み込めません")), qPrintable(picture.error));
        } else {
            QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
            QCOMPARE(picture.image.size(), readsAs);
        }
    }

    // A damaged JPEG scan is refused, not drawn as noise: the kept file and one made here.
    void jpegWithABadCode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("kept") << cs::test::readFile(sourceFile(QStringLiteral("fuzz/regression/picture/jpeg_bad_huffman_code.jpg")));
        QTest::newRow("made here") << jpegWithBadCode();
    }

    void jpegWithABadCode()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!bytes.isEmpty());
        const QString file = path(QStringLiteral("bad.jpg"));
        QVERIFY(writeFile(file, bytes));
        for (QSize cover : {QSize(), QSize(458, 880)}) {
            const PictureFile picture = readPictureFile(file, cover);
            QVERIFY(picture.image.isNull());
            QCOMPARE(picture.error, QStringLiteral("JPEG 画像として読み込めません（圧縮データが壊れています）。"));
        }
    }

    // What the user reads is Japanese; the libraries' English stays out of it.
    void messagesInJapanese_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray bitmap = bmpBytes(24, 4, 4, {}, nullptr, distinct);
        QTest::newRow("bitmap named .jpg") << "bitmap.jpg" << bitmap
                                           << "JPEG 画像として読み込めません（JPEG 画像の印がありません（先頭のバイトが 0x42 0x4d））。";
        QTest::newRow("text named .bmp") << "text.bmp" << QByteArray("not a picture at all")
                                         << "ビットマップ画像として読み込めません（ビットマップ画像の印（BM）がありません）。";
        QTest::newRow("bitmap without pixel rows") << "rows.bmp" << bitmap.left(54)
                                                   << "ビットマップ画像として読み込めません（画素データの位置がファイルの外を指しています）。";
        const QByteArray jpeg = jpegBytes(JpegKind::Rgb, 64, 64, qRgb(30, 60, 90));
        QTest::newRow("JPEG header only") << "header.jpg" << jpeg.left(jpeg.indexOf("\xFF\xDA"))
                                          << "JPEG 画像として読み込めません（ファイルが途中で終わっています）。";
    }

    void messagesInJapanese()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString file = path(name);
        QVERIFY(writeFile(file, bytes));
        const PictureFile picture = readPictureFile(file);
        QCOMPARE(picture.error, message);
        static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
        QString rest = picture.error;
        rest.remove(QStringLiteral("JPEG"));
        QVERIFY2(!rest.contains(english), qPrintable(picture.error));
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
        put16(baseline, int(sof0) + 5, 0x401F);  // 8000, the most pixels a picture may have
        put16(baseline, int(sof0) + 7, 0x401F);
        QTest::newRow("JPEG declaring 8000 x 8000 in a few hundred bytes") << "few.jpg" << baseline << "途中で終わって";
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
