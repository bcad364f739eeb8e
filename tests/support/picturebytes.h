// Picture files made in the test: bitmaps of every header kind, depth and compression, and JPEGs
// of every colour model, byte for byte, for the tests of the picture reader.
#pragma once

#include <QByteArray>
#include <QRgb>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include <cstdio>
#include <jpeglib.h>

namespace picturetest {

inline void put16(QByteArray& b, int offset, int v)
{
    b[offset] = char(v & 0xFF);
    b[offset + 1] = char((v >> 8) & 0xFF);
}

inline void put32(QByteArray& b, int offset, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = char((v >> (8 * i)) & 0xFF);
}

// An uncompressed bottom-up BMP of the given depth. For 1 and 8 bits the pixels index the palette.
inline QByteArray bmpBytes(int bits, int w, int h, const std::vector<QRgb>& palette,
                           const std::function<int(int, int)>& index, const std::function<QRgb(int, int)>& colour)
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
inline QByteArray rleBmpBytes(int bits, int w, int h, const std::vector<QRgb>& palette, const QByteArray& runs)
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

// A picture of w x h, compressed by libjpeg from lines of `components` samples in the colour space,
// with its default settings and then whatever `choose` changes; `fill` writes the samples of line y.
inline QByteArray compressJpeg(int w, int h, int components, J_COLOR_SPACE space,
                               const std::function<void(jpeg_compress_struct&)>& choose,
                               const std::function<void(int, unsigned char*)>& fill)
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
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    if (choose)
        choose(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w * components));
    while (cinfo.next_scanline < cinfo.image_height) {
        fill(static_cast<int>(cinfo.next_scanline), row.data());
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray result(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    free(buffer);
    return result;
}

// A uniform picture of the colour, compressed by libjpeg in the given colour model.
inline QByteArray jpegBytes(JpegKind kind, int w, int h, QRgb colour, bool progressive = false)
{
    int components = 3;
    J_COLOR_SPACE space = JCS_RGB;
    std::vector<unsigned char> pixel;
    const int r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
    switch (kind) {
    case JpegKind::Grey:
        components = 1;
        space = JCS_GRAYSCALE;
        pixel = {static_cast<unsigned char>(qGray(colour))};
        break;
    case JpegKind::Rgb:
        pixel = {static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b)};
        break;
    case JpegKind::CmykAdobe:
    case JpegKind::CmykPlain: {
        components = 4;
        space = JCS_CMYK;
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
    const auto choose = [&](jpeg_compress_struct& cinfo) {
        if (components == 4) {
            jpeg_set_colorspace(&cinfo, JCS_CMYK);
            cinfo.write_Adobe_marker = kind == JpegKind::CmykAdobe;
        }
        jpeg_set_quality(&cinfo, 95, TRUE);
        if (progressive)
            jpeg_simple_progression(&cinfo);
    };
    return compressJpeg(w, h, components, space, choose, [&](int, unsigned char* row) {
        for (int x = 0; x < w; ++x)
            std::copy(pixel.begin(), pixel.end(), row + x * components);
    });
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

inline QByteArray bmpFile(const BmpLayout& layout)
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

inline std::vector<QRgb> rainbow(int count)
{
    std::vector<QRgb> palette;
    for (int i = 0; i < count; ++i)
        palette.push_back(qRgb((i * 37) % 256, (i * 91 + 7) % 256, 255 - i % 256));
    return palette;
}

// What a JPEG with a damaged scan looks like to the decoder: a stretch of stuffed 0xFF bytes in
// the middle of the entropy data reads as a run of one bits longer than any Huffman code.
inline QByteArray jpegWithBadCode()
{
    QByteArray bytes = compressJpeg(128, 128, 3, JCS_RGB, nullptr, [](int y, unsigned char* row) {
        for (size_t i = 0; i < 128 * 3; ++i)
            row[i] = static_cast<unsigned char>((i * 7919 + size_t(y) * 104729) % 251);
    });
    const qsizetype sos = bytes.indexOf("\xFF\xDA");
    const qsizetype scan = sos + 2 + (quint8(bytes[sos + 2]) << 8 | quint8(bytes[sos + 3]));
    const qsizetype middle = scan + (bytes.size() - 2 - scan) / 2;
    for (int i = 0; i < 8; ++i) {
        bytes[middle + 2 * i] = char(0xFF);
        bytes[middle + 2 * i + 1] = char(0x00);
    }
    return bytes;
}

inline bool closeTo(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A colour of its own for every pixel of a small picture.
inline QRgb distinct(int x, int y)
{
    return qRgb(x * 2, y * 4, (x + y) % 256);
}

} // namespace picturetest
