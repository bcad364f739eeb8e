#include "picturefile.h"

#include "bmpstructure.h"
#include "model/fileerror.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/mman.h>

#include <jpeglib.h>
#include <jerror.h>

namespace cs {
namespace {

// A picture file is read whole; no real picture comes near this, and a huge file (or a device
// that claims to be one) must not be slurped into memory.
constexpr qint64 MaxPictureFileBytes = 512LL * 1024 * 1024;

// libjpeg's own working memory, beside the output pixels: a progressive photograph of the largest
// allowed size in the usual colour sampling fits well; a file that declares a huge progressive
// CMYK picture in a few bytes does not, and is refused before the memory is taken.
constexpr long MaxJpegWorkingBytes = 512L * 1024 * 1024;

PictureFile failure(const QString& message)
{
    return PictureFile{QImage(), message};
}

QString tooLarge(qint64 width, qint64 height)
{
    return QStringLiteral("画像が大きすぎるため読み込めません（%1 × %2 ピクセル）。").arg(width).arg(height);
}

// A photograph decodes into tens of megabytes that are written once, row by row. Taking them in
// huge pages where the system offers them saves most of the cost of touching fresh memory, which
// on some machines is larger than the decoding itself.
QImage allocateRgb32(int width, int height)
{
    constexpr size_t HugePage = 2u * 1024 * 1024;
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(height);
    if (bytes < 4 * HugePage)
        return QImage(width, height, QImage::Format_RGB32);
    const size_t rounded = (bytes + HugePage - 1) & ~(HugePage - 1);
    void* memory = std::aligned_alloc(HugePage, rounded);
    if (!memory)
        return QImage();
#ifdef MADV_HUGEPAGE
    madvise(memory, rounded, MADV_HUGEPAGE);
#endif
    return QImage(static_cast<uchar*>(memory), width, height, bytesPerLine, QImage::Format_RGB32,
                  [](void* data) { std::free(data); }, memory);
}

// libjpeg reports fatal errors through error_exit, which must not return; we jump back to the
// decoding call and tell the user in our own words what kind of fault it was.
struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// libjpeg goes on after data it could not read, making up the rest of the picture (grey below
// the point where a file was cut off, noise after a bad code). Those warnings mean the picture is
// not whole, so they end the decoding like an error; the harmless ones (stray bytes between
// segments) stay silent.
void jpegMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
        jpegErrorExit(cinfo);
    default:
        break;
    }
}

QString jpegFailureText(int code, const QByteArray& data)
{
    switch (code) {
    case JERR_NO_SOI:
        if (data.size() >= 2)
            return QStringLiteral("JPEG 画像の印がありません（先頭のバイトが 0x%1 0x%2）")
                .arg(quint8(data[0]), 2, 16, QLatin1Char('0'))
                .arg(quint8(data[1]), 2, 16, QLatin1Char('0'));
        return QStringLiteral("JPEG 画像の印がありません");
    case JERR_INPUT_EMPTY:
    case JERR_INPUT_EOF:
    case JWRN_JPEG_EOF:
        return QStringLiteral("ファイルが途中で終わっています");
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
        return QStringLiteral("圧縮データが壊れています");
    case JERR_OUT_OF_MEMORY:
        return QStringLiteral("画像を読み込むためのメモリが足りません");
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
        return QStringLiteral("画像が大きすぎます");
    default:
        return QStringLiteral("データが壊れているか、対応していない種類の JPEG 画像です（エラー番号 %1）").arg(code);
    }
}

// libjpeg-turbo decodes Huffman data on a fast path whenever much input is buffered, and that path
// takes a code it cannot decode as a zero without a warning; the memory source buffers the whole
// file, so a damaged photograph would be drawn as noise without a word. Handing the data over in
// pieces shorter than the fast path needs keeps every code on the path that checks it.
struct PieceSource {
    jpeg_source_mgr base;
    const JOCTET* data;
    size_t size;
    size_t next;
};

// libjpeg-turbo's fast path wants 512 bytes per block of an MCU; a piece is always less.
constexpr size_t JpegPieceBytes = 256;

boolean fillPiece(j_decompress_ptr cinfo)
{
    auto* source = reinterpret_cast<PieceSource*>(cinfo->src);
    static const JOCTET endOfImage[] = {0xFF, JPEG_EOI};
    if (source->next >= source->size) {
        // As the library's own sources do: warn (an error here) and end the picture.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->base.next_input_byte = endOfImage;
        source->base.bytes_in_buffer = 2;
        return TRUE;
    }
    const size_t length = std::min(JpegPieceBytes, source->size - source->next);
    source->base.next_input_byte = source->data + source->next;
    source->base.bytes_in_buffer = length;
    source->next += length;
    return TRUE;
}

void skipPieces(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = cinfo->src;
    auto remaining = static_cast<size_t>(count);
    while (remaining > source->bytes_in_buffer) {
        remaining -= source->bytes_in_buffer;
        source->bytes_in_buffer = 0;
        fillPiece(cinfo);
    }
    source->next_input_byte += remaining;
    source->bytes_in_buffer -= remaining;
}

void pieceSource(j_decompress_ptr cinfo, PieceSource& source, const QByteArray& data)
{
    source.base.init_source = [](j_decompress_ptr) {};
    source.base.fill_input_buffer = fillPiece;
    source.base.skip_input_data = skipPieces;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = [](j_decompress_ptr) {};
    source.base.next_input_byte = nullptr;
    source.base.bytes_in_buffer = 0;
    source.data = reinterpret_cast<const JOCTET*>(data.constData());
    source.size = static_cast<size_t>(data.size());
    source.next = 0;
    cinfo->src = &source.base;
}

// The 8 x 8 blocks of all components together, from the header alone.
qint64 jpegBlocks(const jpeg_decompress_struct& cinfo)
{
    int maxH = 1, maxV = 1;
    for (int c = 0; c < cinfo.num_components; ++c) {
        maxH = std::max(maxH, cinfo.comp_info[c].h_samp_factor);
        maxV = std::max(maxV, cinfo.comp_info[c].v_samp_factor);
    }
    qint64 total = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        const qint64 blocksAcross = (qint64(cinfo.image_width) * comp.h_samp_factor + maxH * 8 - 1) / (maxH * 8);
        const qint64 blocksDown = (qint64(cinfo.image_height) * comp.v_samp_factor + maxV * 8 - 1) / (maxV * 8);
        total += blocksAcross * blocksDown;
    }
    return total;
}

// What libjpeg itself takes for a multi-scan (progressive) picture: every coefficient of every
// component is held until the last scan, two bytes each. Known before anything is allocated.
qint64 jpegCoefficientBytes(const jpeg_decompress_struct& cinfo)
{
    if (!cinfo.progressive_mode && !cinfo.buffered_image)
        return 0;
    return jpegBlocks(cinfo) * 64 * 2;
}

// Huffman coding spends at least one bit on every block (its DC code), so a file smaller than
// that cannot hold the picture it declares: it was cut off, and is refused before the pixel
// memory is taken. Arithmetic coding has no such floor.
bool jpegTooShortForItsSize(const jpeg_decompress_struct& cinfo, qint64 fileBytes)
{
    return !cinfo.arith_code && fileBytes < jpegBlocks(cinfo) / 8;
}

// Adobe's encoders store CMYK inverted (0 is full ink); the Adobe marker tells them apart.
inline QRgb cmykToRgb(int c, int m, int y, int k, bool inverted)
{
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    return qRgb(c * k / 255, m * k / 255, y * k / 255);
}

// The decoding proper. Kept free of C++ objects with destructors between setjmp and the
// calls that may jump, so the jump skips nothing that needs cleaning up.
bool runJpegDecode(jpeg_decompress_struct& cinfo, JpegError& error, PieceSource& source, const QByteArray& data,
                   QSize cover, QImage& image, QString& message)
{
    std::vector<JSAMPLE>* cmykRow = new std::vector<JSAMPLE>();
    if (setjmp(error.jump)) {
        delete cmykRow;
        jpeg_destroy_decompress(&cinfo);
        message = QStringLiteral("JPEG 画像として読み込めません（%1）。").arg(jpegFailureText(error.base.msg_code, data));
        image = QImage();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    pieceSource(&cinfo, source, data);
    cinfo.mem->max_memory_to_use = MaxJpegWorkingBytes;
    jpeg_read_header(&cinfo, TRUE);
    if (!pictureSizeAcceptable(cinfo.image_width, cinfo.image_height)
        || jpegCoefficientBytes(cinfo) > MaxJpegWorkingBytes) {
        message = tooLarge(cinfo.image_width, cinfo.image_height);
        delete cmykRow;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (jpegTooShortForItsSize(cinfo, data.size())) {
        message = QStringLiteral("JPEG 画像として読み込めません（ファイルが途中で終わっています）。");
        delete cmykRow;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned int>(
        jpegReductionFor(QSize(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height)), cover));
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool inverted = cmyk && cinfo.saw_Adobe_marker;
    if (cmyk) {
        cinfo.out_color_space = JCS_CMYK;
    } else {
        // Straight into QImage's 32-bit rows: B, G, R, X in memory on a little-endian machine.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        cinfo.out_color_space = JCS_EXT_BGRX;
#else
        cinfo.out_color_space = JCS_EXT_XRGB;
#endif
    }
    jpeg_start_decompress(&cinfo);
    image = allocateRgb32(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    if (image.isNull()) {
        message = tooLarge(cinfo.output_width, cinfo.output_height);
        delete cmykRow;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (cmyk)
        cmykRow->resize(static_cast<size_t>(cinfo.output_width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        if (!cmyk) {
            JSAMPROW rows[4];
            int count = 0;
            for (; count < 4 && y + count < image.height(); ++count)
                rows[count] = image.scanLine(y + count);
            jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(count));
            continue;
        }
        JSAMPROW row = cmykRow->data();
        jpeg_read_scanlines(&cinfo, &row, 1);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const JSAMPLE* in = cmykRow->data();
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x, in += 4)
            out[x] = cmykToRgb(in[0], in[1], in[2], in[3], inverted);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    delete cmykRow;
    return true;
}

// Opens only regular files: a folder, FIFO or device is refused before anything reads from it.
// The file's bytes are mapped rather than copied where the system allows it; data stays valid
// while file is open.
bool openRegularFile(const QString& path, QFile& file, QByteArray& data, QString& message)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        message = QStringLiteral("画像ファイルではありません（通常のファイルではないため開けません）。");
        return false;
    }
    if (info.size() > MaxPictureFileBytes) {
        message = QStringLiteral("画像ファイルが大きすぎるため読み込めません。");
        return false;
    }
    file.setFileName(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        // Qt's own text is English; the system's reason in the program's words.
        message = QStringLiteral("画像ファイルを開けません（%1）。").arg(systemErrorText(errno ? errno : EACCES));
        return false;
    }
    const qint64 size = file.size();
    if (size > MaxPictureFileBytes) {
        message = QStringLiteral("画像ファイルが大きすぎるため読み込めません。");
        return false;
    }
    if (size > 0) {
        if (uchar* mapped = file.map(0, size)) {
            data = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), static_cast<qsizetype>(size));
            return true;
        }
    }
    data = file.read(MaxPictureFileBytes + 1);
    if (data.size() > MaxPictureFileBytes) {
        message = QStringLiteral("画像ファイルが大きすぎるため読み込めません。");
        return false;
    }
    return true;
}

} // namespace

bool pictureSizeAcceptable(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= MaxPictureSide && height <= MaxPictureSide
           && width * height <= MaxPicturePixels;
}

bool isBmpPath(const QString& path)
{
    return path.endsWith(QStringLiteral("bmp"), Qt::CaseInsensitive);
}

int jpegReductionFor(QSize picture, QSize cover)
{
    if (cover.isEmpty())
        return 1;
    // libjpeg rounds a reduced size up.
    for (const int reduction : {8, 4, 2})
        if ((picture.width() + reduction - 1) / reduction >= cover.width()
            && (picture.height() + reduction - 1) / reduction >= cover.height())
            return reduction;
    return 1;
}

PictureFile decodeJpeg(const QByteArray& data, QSize cover)
{
    jpeg_decompress_struct cinfo{};
    JpegError error{};
    cinfo.err = jpeg_std_error(&error.base);
    error.base.error_exit = jpegErrorExit;
    error.base.output_message = [](j_common_ptr) {};
    error.base.emit_message = jpegMessage;
    PieceSource source{};
    PictureFile result;
    if (!runJpegDecode(cinfo, error, source, data, cover, result.image, result.error))
        result.image = QImage();
    return result;
}

PictureFile readJpegFile(const QString& path, QSize cover)
{
    QFile file;
    QByteArray data;
    QString message;
    if (!openRegularFile(path, file, data, message))
        return failure(message);
    return decodeJpeg(data, cover);
}

PictureFile readBmpFile(const QString& path)
{
    QFile file;
    QByteArray data;
    QString message;
    if (!openRegularFile(path, file, data, message))
        return failure(message);
    BmpDecoding bmp = decodeBmp(data);
    if (bmp.tooLarge)
        return failure(tooLarge(bmp.width, bmp.height));
    if (bmp.image.isNull())
        return failure(QStringLiteral("ビットマップ画像として読み込めません（%1）。").arg(bmp.reason));
    return PictureFile{std::move(bmp.image), QString()};
}

PictureFile readPictureFile(const QString& path, QSize cover)
{
    return isBmpPath(path) ? readBmpFile(path) : readJpegFile(path, cover);
}

} // namespace cs
