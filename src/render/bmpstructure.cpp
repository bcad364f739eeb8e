/*
 * Turns the bytes of a bitmap file into an RGB32 picture, or into a reason for refusing it.
 * Control enters at decodeBmp: the header is read and checked first, then the size is judged, and
 * the compression picks one of two decoders. Both work from the same Header, whose offsets, masks
 * and palette count were checked against the data, so the later steps index the bytes without
 * testing those parts again. A refusal travels as a non-empty reason beside a null image. The
 * order matters: the decoders rely on the checks readHeader has made.
 */
#include "bmpstructure.h"

#include "picturefile.h"

#include <array>
#include <bit>
#include <cstdlib>

namespace cs {
namespace {

constexpr quint32 BiRgb = 0;
constexpr quint32 BiRle8 = 1;
constexpr quint32 BiRle4 = 2;
constexpr quint32 BiBitfields = 3;
constexpr quint32 BiAlphaBitfields = 6;

// Little-endian read. The caller must have checked that the bytes exist. The cast to quint8 comes
// first because char may be signed, and a byte such as 0xFF would otherwise spread its sign over
// the upper bits.
quint32 u16(QByteArrayView d, qsizetype at)
{
    return quint32(quint8(d[at])) | quint32(quint8(d[at + 1])) << 8;
}

quint32 u32(QByteArrayView d, qsizetype at)
{
    return u16(d, at) | u16(d, at + 2) << 16;
}

// One colour channel of a bit-field pixel: where it sits and how many values it has. A mask of
// any width is brought to 0..255 by rounding, so 1 bit gives 0 or 255 and 11 bits are not cut to 3.
struct Channel {
    int shift = 0;
    quint32 max = 0;  // 0: the file leaves the channel out, and it reads as 0

    // Adding max / 2 before the division rounds to nearest. With a 5-bit channel, max is 31 and v
    // = 16 gives (4080 + 15) / 31 = 132. The 64-bit product keeps wide masks from overflowing.
    quint8 value(quint32 pixel) const
    {
        if (max == 0)
            return 0;
        const quint64 v = (pixel >> shift) & max;
        return quint8((v * 255 + max / 2) / max);
    }
};

struct Header {
    // Sizes and offsets are 64-bit, so that sums and products of 32-bit file values, and the
    // absolute value of the lowest 32-bit height, do not overflow.
    qint64 pixelOffset = 0;
    qint64 width = 0;
    qint64 height = 0;  // negative: rows stored top to bottom
    int bits = 0;
    quint32 compression = BiRgb;
    qint64 paletteStart = 0;
    int paletteEntryBytes = 4;
    qint64 colours = 0;  // palette entries that are really there
    std::array<quint32, 3> masks{};
};

QString cutShort()
{
    return QStringLiteral("ファイルが途中で終わっています");
}

QString unsupported(const QString& what)
{
    return QStringLiteral("この形式には対応していません：%1").arg(what);
}

// The headers, or the reason they cannot be used.
QString readHeader(QByteArrayView d, Header& h)
{
    if (d.size() < 2 || d[0] != 'B' || d[1] != 'M')
        return QStringLiteral("ビットマップ画像の印（BM）がありません");
    if (d.size() < 18)
        return cutShort();
    // The length of the info header decides which fields exist. Each optional field below is read
    // only if the header is long enough to hold it, and the whole header is known to lie inside
    // the data.
    const quint32 infoSize = u32(d, 14);
    if (infoSize < 12 || 14 + qint64(infoSize) > d.size())
        return infoSize < 12 ? QStringLiteral("ヘッダが正しくありません") : cutShort();
    h.pixelOffset = u32(d, 10);
    // Windows writes 40, 52, 56, 108 and 124 bytes; OS/2 writes 12, and 16 to 64 for its second
    // version, where compression 3 and 4 mean other things than on Windows.
    const bool windows = infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124;
    const bool os2 = infoSize == 12 || (infoSize >= 16 && infoSize <= 64 && !windows);
    if (!windows && !os2)
        return unsupported(QStringLiteral("ヘッダの長さ %1 バイト").arg(infoSize));
    if (infoSize == 12) {  // OS/2 1.x: 16-bit sizes, three-byte palette entries
        h.width = u16(d, 18);
        h.height = u16(d, 20);
        h.bits = int(u16(d, 24));
        h.paletteEntryBytes = 3;
    } else {
        h.width = qint32(u32(d, 18));
        h.height = qint32(u32(d, 22));
        h.bits = int(u16(d, 28));
        h.compression = infoSize >= 20 ? u32(d, 30) : BiRgb;
    }
    // Zero declared colours stands for a full palette of the depth. Headers too short for the
    // field are treated the same way.
    const qint64 declaredColours = infoSize >= 36 ? u32(d, 46) : 0;
    h.paletteStart = 14 + infoSize;

    // Compression 3 counts as colour masks only under a Windows header; with an OS/2 header it
    // falls through to the refusal below.
    const bool bitfields = windows && (h.compression == BiBitfields || h.compression == BiAlphaBitfields);
    const bool runLength = h.compression == BiRle8 || h.compression == BiRle4;
    if (h.compression != BiRgb && !bitfields && !runLength)
        return unsupported(QStringLiteral("圧縮方式 %1").arg(h.compression));
    // Run-length data fixes the depth: 8 bits for RLE8, 4 for RLE4. decodeRunLength relies on
    // this, because these depths also guarantee a palette with at least one entry.
    if (runLength && h.bits != (h.compression == BiRle8 ? 8 : 4))
        return QStringLiteral("圧縮の指定が正しくありません");
    if (bitfields && h.bits != 16 && h.bits != 32)
        return unsupported(QStringLiteral("%1 ビットの色マスク").arg(h.bits));
    if (h.bits != 1 && h.bits != 2 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)
        return unsupported(QStringLiteral("1 画素 %1 ビット").arg(h.bits));
    if (infoSize == 12 && h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 24)
        return unsupported(QStringLiteral("1 画素 %1 ビット").arg(h.bits));

    if (bitfields) {
        // Right after the first 40 bytes: the 40-byte header keeps its masks behind it (before the
        // palette), the longer ones inside.
        constexpr qint64 at = 54;
        // Three masks take 12 bytes, and the alpha variant adds a fourth, making 16. The alpha
        // mask is stepped over but not read, since the picture has no transparency.
        if (infoSize == 40)
            h.paletteStart += h.compression == BiBitfields ? 12 : 16;
        if (at + 12 > d.size())
            return cutShort();
        h.masks = {u32(d, at), u32(d, at + 4), u32(d, at + 8)};
    } else if (h.bits == 16) {
        // Without masks in the file, 16-bit pixels are split 5-5-5 with the top bit unused, and
        // 32-bit pixels 8-8-8 with the top byte ignored.
        h.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (h.bits == 32) {
        h.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }

    // Pixel data may not begin inside the headers or masks. This also keeps the room for the
    // palette, computed below, from going negative.
    if (h.pixelOffset < h.paletteStart)
        return QStringLiteral("画素データの位置が正しくありません");
    if (h.pixelOffset >= d.size())
        return QStringLiteral("画素データの位置がファイルの外を指しています");
    if (h.bits <= 8) {
        const qint64 full = qint64(1) << h.bits;
        const qint64 wanted = declaredColours > 0 ? std::min(declaredColours, full) : full;
        // Some writers store fewer entries than the depth allows; the pixel data starts where the
        // header says, not where a full palette would end.
        const qint64 room = (h.pixelOffset - h.paletteStart) / h.paletteEntryBytes;
        // With the palette at 54 and the pixels at 118, there is room for 64 / 4 = 16 entries,
        // even if an 8-bit file declares 256. Capping here keeps readPalette in bounds; a pixel
        // that uses a missing entry is refused when it is met.
        h.colours = std::min(wanted, room);
        if (h.colours == 0)
            return QStringLiteral("パレットがありません");
    }
    return {};
}

QString checkMasks(const Header& h, std::array<Channel, 3>& channels)
{
    // Only called for 16 and 32 bits. The 32-bit case is written out because shifting a 32-bit
    // value by 32 is undefined.
    const quint32 depthMask = h.bits == 32 ? 0xFFFFFFFFu : (1u << h.bits) - 1;
    quint32 seen = 0;
    for (int c = 0; c < 3; ++c) {
        const quint32 mask = h.masks[size_t(c)];
        if (mask == 0)
            continue;
        const int shift = std::countr_zero(mask);
        const quint32 max = mask >> shift;
        // A mask must be one unbroken run of bits, lie within the pixel and share no bit with an
        // earlier mask. Shifted down, an unbroken run is one less than a power of two, so 0x1F &
        // 0x20 is 0, while a mask with a gap, such as 0x1B, gives 0x1B & 0x1C = 0x18 and is
        // refused.
        if ((max & (max + 1)) != 0 || (mask & ~depthMask) != 0 || (mask & seen) != 0)
            return QStringLiteral("色マスクが正しくありません（%1）").arg(mask, 8, 16, QLatin1Char('0'));
        seen |= mask;
        channels[size_t(c)] = Channel{shift, max};
    }
    return {};
}

QList<QRgb> readPalette(QByteArrayView d, const Header& h)
{
    QList<QRgb> table;
    table.reserve(h.colours);
    for (qint64 i = 0; i < h.colours; ++i) {
        const qsizetype at = qsizetype(h.paletteStart + i * h.paletteEntryBytes);
        // Entries are stored blue, green, red; a fourth byte, where there is one, is skipped
        // through paletteEntryBytes.
        table.append(qRgb(quint8(d[at + 2]), quint8(d[at + 1]), quint8(d[at])));
    }
    return table;
}

QString outsidePalette()
{
    return QStringLiteral("パレットにない色番号が使われています");
}

QImage newPicture(const Header& h, QString& reason)
{
    QImage image(int(h.width), int(std::llabs(h.height)), QImage::Format_RGB32);
    if (image.isNull())
        reason = QStringLiteral("画像を読み込むためのメモリが足りません");
    return image;
}

QImage decodeUncompressed(QByteArrayView d, const Header& h, QString& reason)
{
    const qint64 rows = std::llabs(h.height);
    // Rows are padded to a multiple of four bytes. Three pixels of 24 bits are 72 bits: (72 + 31)
    // / 32 * 4 = 12 bytes, of which 9 carry colour.
    const qint64 stride = (h.width * h.bits + 31) / 32 * 4;
    // This one test covers all the row reads below and comes before the picture is allocated. The
    // padding of the last row must be present too.
    if (h.pixelOffset + stride * rows > d.size()) {
        reason = cutShort();
        return {};
    }
    std::array<Channel, 3> channels;
    if (h.bits == 16 || h.bits == 32) {
        reason = checkMasks(h, channels);
        if (!reason.isEmpty())
            return {};
    }
    const QList<QRgb> palette = readPalette(d, h);
    QImage image = newPicture(h, reason);
    if (image.isNull())
        return {};
    const int width = int(h.width);
    for (qint64 r = 0; r < rows; ++r) {
        const auto* in = reinterpret_cast<const uchar*>(d.data()) + h.pixelOffset + r * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(h.height < 0 ? r : rows - 1 - r)));
        switch (h.bits) {
        case 1:
        case 2:
        case 4:
        case 8: {
            const int perByte = 8 / h.bits;
            const int mask = (1 << h.bits) - 1;
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                const int shift = (perByte - 1 - x % perByte) * h.bits;
                const int index = (in[x / perByte] >> shift) & mask;
                if (index >= palette.size()) {
                    reason = outsidePalette();
                    return {};
                }
                out[x] = palette[index];
            }
            break;
        }
        case 24:
            for (int x = 0; x < width; ++x, in += 3)
                out[x] = qRgb(in[2], in[1], in[0]);
            break;
        case 16:
            for (int x = 0; x < width; ++x, in += 2) {
                const quint32 p = quint32(in[0]) | quint32(in[1]) << 8;
                out[x] = qRgb(channels[0].value(p), channels[1].value(p), channels[2].value(p));
            }
            break;
        case 32:
            for (int x = 0; x < width; ++x, in += 4) {
                const quint32 p = quint32(in[0]) | quint32(in[1]) << 8 | quint32(in[2]) << 16 | quint32(in[3]) << 24;
                out[x] = qRgb(channels[0].value(p), channels[1].value(p), channels[2].value(p));
            }
            break;
        default:
            break;
        }
    }
    return image;
}

// Walks the runs of an RLE4 or RLE8 picture. The first walk only checks them, so that a file
// whose runs are damaged costs no pixel memory; the second writes the pixels.
template <bool Write>
QString walkRuns(QByteArrayView d, const Header& h, const QList<QRgb>& palette, QImage* image)
{
    const bool four = h.compression == BiRle4;
    const qint64 width = h.width;
    const qint64 height = h.height;
    auto runPastEdge = [] { return QStringLiteral("圧縮データが画像の外にはみ出しています"); };
    // Checks only the palette index; callers must have checked x and y against the picture first.
    auto put = [&](qint64 x, qint64 y, int index) -> bool {
        if (index >= palette.size())
            return false;
        if constexpr (Write)
            reinterpret_cast<QRgb*>(image->scanLine(int(height - 1 - y)))[x] = palette[index];
        return true;
    };
    qsizetype pos = qsizetype(h.pixelOffset);
    qint64 x = 0;
    qint64 y = 0;  // counted from the bottom row, as stored
    // Each turn consumes at least two bytes, so the walk ends. Only the end-of-picture code ends
    // it with success; data that stops without it counts as cut short.
    for (;;) {
        if (pos + 2 > d.size())
            return cutShort();
        const int count = quint8(d[pos]);
        const int value = quint8(d[pos + 1]);
        pos += 2;
        if (count > 0) {
            if (y >= height || x + count > width)
                return runPastEdge();
            // In RLE4 the value holds two colours that alternate, high half first: count 3 with
            // value 0x12 draws 1, 2, 1.
            for (int i = 0; i < count; ++i)
                if (!put(x + i, y, four ? (i % 2 ? value & 0x0F : value >> 4) : value))
                    return outsidePalette();
            x += count;
            continue;
        }
        switch (value) {
        case 0:  // end of line
            x = 0;
            ++y;
            break;
        case 1:  // end of picture
            return {};
        case 2:  // jump right and up
            if (pos + 2 > d.size())
                return cutShort();
            x += quint8(d[pos]);
            y += quint8(d[pos + 1]);
            pos += 2;
            // Standing exactly on the edge is allowed, because an end code may follow; a run that
            // tries to draw there is refused.
            if (x > width || y > height)
                return runPastEdge();
            break;
        default: {  // that many pixels as they are, padded to a 16-bit boundary
            const int literal = value;
            const qsizetype bytes = four ? (literal + 1) / 2 : literal;
            if (pos + bytes > d.size())
                return cutShort();
            if (y >= height || x + literal > width)
                return runPastEdge();
            for (int i = 0; i < literal; ++i) {
                const int byte = quint8(d[pos + (four ? i / 2 : i)]);
                if (!put(x + i, y, four ? (i % 2 ? byte & 0x0F : byte >> 4) : byte))
                    return outsidePalette();
            }
            x += literal;
            // Five literal RLE4 pixels take 3 bytes plus 1 of padding, so pos moves by 4.
            pos += bytes + (bytes & 1);
            break;
        }
        }
    }
}

// Pixels the runs skip (with a jump, an early end of line or of picture) take palette entry 0.
QImage decodeRunLength(QByteArrayView d, const Header& h, QString& reason)
{
    // Runs are placed from the bottom row up, and the walk needs a positive height for its bounds
    // and scan lines.
    if (h.height < 0) {
        reason = QStringLiteral("圧縮の指定が正しくありません");
        return {};
    }
    const QList<QRgb> palette = readPalette(d, h);
    reason = walkRuns<false>(d, h, palette, nullptr);
    if (!reason.isEmpty())
        return {};
    QImage image = newPicture(h, reason);
    if (image.isNull())
        return {};
    image.fill(palette[0]);
    // The result can be ignored: the checking walk has already passed over the same data with the
    // same tests.
    walkRuns<true>(d, h, palette, &image);
    return image;
}

} // namespace

BmpDecoding decodeBmp(QByteArrayView data)
{
    BmpDecoding result;
    Header h;
    result.reason = readHeader(data, h);
    if (!result.reason.isEmpty())
        return result;
    // Filled in before the size checks, so a refused picture still reports its dimensions. When
    // tooLarge is set, reason stays empty, and the caller has to look at the flag.
    result.width = h.width;
    result.height = std::llabs(h.height);
    if (h.width <= 0 || h.height == 0) {
        result.reason = QStringLiteral("画像の大きさが正しくありません（%1 × %2 ピクセル）").arg(h.width).arg(h.height);
        return result;
    }
    if (!pictureSizeAcceptable(result.width, result.height)) {
        result.tooLarge = true;
        return result;
    }
    const bool runLength = h.compression == BiRle8 || h.compression == BiRle4;
    result.image = runLength ? decodeRunLength(data, h, result.reason) : decodeUncompressed(data, h, result.reason);
    return result;
}

} // namespace cs
