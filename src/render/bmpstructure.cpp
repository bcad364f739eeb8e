#include "bmpstructure.h"

#include "picturefile.h"

#include <cstdlib>

namespace cs {
namespace {

constexpr quint32 BiRgb = 0;
constexpr quint32 BiRle8 = 1;
constexpr quint32 BiRle4 = 2;
constexpr quint32 BiBitfields = 3;
constexpr quint32 BiAlphaBitfields = 6;

quint32 u16(QByteArrayView d, qsizetype at)
{
    return quint32(quint8(d[at])) | quint32(quint8(d[at + 1])) << 8;
}

quint32 u32(QByteArrayView d, qsizetype at)
{
    return u16(d, at) | u16(d, at + 2) << 16;
}

struct Header {
    qint64 pixelOffset = 0;
    qint64 width = 0;
    qint64 height = 0;  // negative: rows stored top to bottom
    int bits = 0;
    quint32 compression = BiRgb;
    qint64 paletteStart = 0;
    int paletteEntryBytes = 4;
    qint64 colours = 0;
};

QString cutShort()
{
    return QStringLiteral("ファイルが途中で終わっています");
}

// The headers, or the reason they cannot be read. Files that are no bitmap at all are left to the
// decoder, which names the problem itself.
bool readHeader(QByteArrayView d, Header& h, QString& damage)
{
    if (d.size() < 18 || d[0] != 'B' || d[1] != 'M')
        return false;
    const quint32 infoSize = u32(d, 14);
    if (infoSize < 12 || 14 + qint64(infoSize) > d.size()) {
        damage = cutShort();
        return false;
    }
    h.pixelOffset = u32(d, 10);
    if (infoSize == 12) {  // the old OS/2 header: 16-bit sizes, three-byte palette entries
        h.width = u16(d, 18);
        h.height = u16(d, 20);
        h.bits = int(u16(d, 24));
        h.paletteEntryBytes = 3;
    } else {
        if (infoSize < 16)
            return false;
        h.width = qint32(u32(d, 18));
        h.height = qint32(u32(d, 22));
        h.bits = int(u16(d, 28));
        h.compression = infoSize >= 20 ? u32(d, 30) : BiRgb;
        h.colours = infoSize >= 36 ? u32(d, 46) : 0;
    }
    if (h.bits <= 8 && h.colours == 0)
        h.colours = qint64(1) << h.bits;
    if (h.bits > 8)
        h.colours = 0;
    h.paletteStart = 14 + infoSize;
    if (infoSize == 40 && (h.compression == BiBitfields || h.compression == BiAlphaBitfields))
        h.paletteStart += h.compression == BiBitfields ? 12 : 16;
    return true;
}

} // namespace

BmpCheck checkBmpStructure(const QByteArrayView data)
{
    BmpCheck check;
    Header h;
    if (!readHeader(data, h, check.damage) || h.width <= 0 || h.height == 0)
        return check;
    check.width = h.width;
    check.height = std::llabs(h.height);
    if (h.colours > 256 || h.paletteStart + h.colours * h.paletteEntryBytes > data.size()) {
        check.damage = cutShort();
        return check;
    }
    if (h.pixelOffset >= data.size()) {
        check.damage = QStringLiteral("画素データの位置がファイルの外を指しています");
        return check;
    }
    const qint64 rows = std::llabs(h.height);
    switch (h.compression) {
    case BiRgb:
    case BiBitfields:
    case BiAlphaBitfields: {
        // In floating point: a forged width and height must not overflow the product.
        const double stride = double((h.width * h.bits + 31) / 32 * 4);
        if (double(h.pixelOffset) + stride * double(rows) > double(data.size()))
            check.damage = cutShort();
        break;
    }
    case BiRle8:
    case BiRle4:
        if (h.height < 0 || h.bits != (h.compression == BiRle8 ? 8 : 4))
            check.damage = QStringLiteral("圧縮の指定が正しくありません");
        else
            check.runLength = true;
        break;
    default:
        break;
    }
    return check;
}

QImage decodeRunLengthBmp(const QByteArrayView data, QString& damage)
{
    Header h;
    if (!readHeader(data, h, damage) || (h.compression != BiRle8 && h.compression != BiRle4) || h.width <= 0
        || h.height <= 0) {
        if (damage.isEmpty())
            damage = QStringLiteral("圧縮の指定が正しくありません");
        return QImage();
    }
    if (h.width * h.height > MaxPicturePixels) {
        damage = QStringLiteral("画像が大きすぎます");
        return QImage();
    }
    const bool four = h.compression == BiRle4;
    const int width = int(h.width);
    const int height = int(h.height);
    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull()) {
        damage = QStringLiteral("画像が大きすぎます");
        return QImage();
    }
    QList<QRgb> table(256, qRgb(0, 0, 0));
    for (qint64 i = 0; i < h.colours; ++i) {
        const qsizetype at = qsizetype(h.paletteStart + i * h.paletteEntryBytes);
        table[i] = qRgb(quint8(data[at + 2]), quint8(data[at + 1]), quint8(data[at]));
    }
    image.setColorTable(table);
    image.fill(0);

    auto runPastEdge = [&] {
        damage = QStringLiteral("圧縮データが画像の外にはみ出しています");
        return QImage();
    };
    qsizetype pos = qsizetype(h.pixelOffset);
    int x = 0;
    int y = 0;  // counted from the bottom row, as stored
    for (;;) {
        if (pos + 2 > data.size()) {
            damage = cutShort();
            return QImage();
        }
        const int count = quint8(data[pos]);
        const int value = quint8(data[pos + 1]);
        pos += 2;
        if (count > 0) {
            if (y >= height || x + count > width)
                return runPastEdge();
            uchar* row = image.scanLine(height - 1 - y);
            for (int i = 0; i < count; ++i)
                row[x + i] = uchar(four ? (i % 2 ? value & 0x0F : value >> 4) : value);
            x += count;
            continue;
        }
        switch (value) {
        case 0:  // end of line
            x = 0;
            ++y;
            break;
        case 1:  // end of picture
            return image;
        case 2:  // jump right and up
            if (pos + 2 > data.size()) {
                damage = cutShort();
                return QImage();
            }
            x += quint8(data[pos]);
            y += quint8(data[pos + 1]);
            pos += 2;
            if (x > width || y > height)
                return runPastEdge();
            break;
        default: {  // that many pixels as they are, padded to a 16-bit boundary
            const int literal = value;
            const qsizetype bytes = four ? (literal + 1) / 2 : literal;
            if (pos + bytes > data.size()) {
                damage = cutShort();
                return QImage();
            }
            if (y >= height || x + literal > width)
                return runPastEdge();
            uchar* row = image.scanLine(height - 1 - y);
            for (int i = 0; i < literal; ++i) {
                const int byte = quint8(data[pos + (four ? i / 2 : i)]);
                row[x + i] = uchar(four ? (i % 2 ? byte & 0x0F : byte >> 4) : byte);
            }
            x += literal;
            pos += bytes + (bytes & 1);
            break;
        }
        }
    }
}

} // namespace cs
