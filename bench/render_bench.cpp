// Drawing a sheet and decoding background pictures, each beside the plain operation it should
// stay close to: filling the same page, one drawImage of the picture, and djpeg on the same file.
#include "model/cp932.h"
#include "model/sheetbook.h"
#include "render/fontsubstitution.h"
#include "render/picturecache.h"
#include "render/picturefile.h"
#include "render/renderer.h"
#include "render/sheetpicture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Turns the A4 size of 210 x 297 mm into whole pixels at 25.4 mm to the inch: 4961 x 7016 at 600
// dpi, 1191 x 1684 at 144 dpi. A new QImage holds undefined pixels, hence the fill.
QImage a4(int dpi)
{
    QImage image(qRound(210.0 / 25.4 * dpi), qRound(297.0 / 25.4 * dpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Fills sheet 1, the one renderOnce() draws. Keys are counted from 1, so the loop runs up to and
// including KeyCount.
cs::SheetBook busyBook()
{
    cs::SheetBook book;
    cs::DocumentState state;
    cs::resetBook(book, state);
    cs::Sheet& sheet = book.sheets[1];
    sheet.phoneType = cs::PhoneType::Buttons30;
    sheet.name = cp932::encode(QStringLiteral("営業部　第二課")).value();
    for (int k = 1; k <= cs::KeyCount; ++k) {
        cs::KeyCell& key = sheet.keys[k];
        key.line1 = cp932::encode(QStringLiteral("内線 %1").arg(200 + k)).value();
        if (k % 2)
            key.line2 = cp932::encode(QStringLiteral("山田 太郎")).value();
        key.backColor = 0xE0F0FF;
        // Keys 3, 6, 9 and so on are bold, so a drawing has to switch between fonts.
        key.fontStyle = k % 3 ? cs::FontStyle::Plain : cs::FontStyle::Bold;
    }
    return book;
}

// A photograph-like 6000 x 4000 JPEG: smooth gradients with some texture, quality 90.
QByteArray photoJpeg()
{
    const int w = 6000, h = 4000;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // The standard handler ends the process on a fatal libjpeg error, so the calls below return no
    // status to check.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself and enlarges it as needed; freeing it
    // is left to the caller.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set before this call; the quality comes
    // after, or the defaults would replace it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(w * 3);
    unsigned seed = 12345;
    // jpeg_write_scanlines() advances next_scanline, which ends this loop after 4000 rows.
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < w; ++x) {
            // The fixed seed and the unsigned wrap-around give the same picture in every run, so
            // timings can be compared between runs.
            seed = seed * 1103515245u + 12345u;
            // Taken from the upper bits, because the low bits of such a generator repeat after a
            // short cycle. The result is 0 to 23.
            const int noise = static_cast<int>((seed >> 16) % 24);
            // The mask wraps instead of clamping: at x = 5999 the gradient gives 254, and with
            // noise of 23 the sum 277 becomes 21.
            row[x * 3] = static_cast<unsigned char>((x * 255 / w + noise) & 0xFF);
            row[x * 3 + 1] = static_cast<unsigned char>((y * 255 / h + noise) & 0xFF);
            row[x * 3 + 2] = static_cast<unsigned char>(((x + y) / 40 + noise) & 0xFF);
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // buffer and size are final once jpeg_finish_compress() has run. QByteArray takes its own
    // copy, so the buffer can be freed next; jpeg_destroy_compress() does not free it.
    QByteArray data(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    free(buffer);
    return data;
}

// The photo in the forms the benchmarks need: a file for the readers and djpeg, and a decoded
// image for drawing. The folder is deleted with this object, so path is valid as long as the
// object lives.
struct Photo {
    QTemporaryDir dir;
    QString path;
    QByteArray data;
    QImage image;
    Photo()
    {
        data = photoJpeg();
        path = dir.filePath(QStringLiteral("photo.jpg"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        f.close();
        image = cs::decodeJpeg(data).image;
    }
};

// Built at the first call and then shared. The benchmarks call it ahead of their timed loops, so
// encoding and decoding the photo are not measured.
Photo& photo()
{
    static Photo p;
    return p;
}

// Draws sheet 1 on a freshly whitened page, so no iteration paints over the last one's result. The
// fill is part of the time, as it is in the plain benchmarks beside it. context points to units,
// which must outlive the drawing; the painter ends on return, before the caller looks at the
// pixels.
void renderOnce(QImage& page, const cs::SheetBook& book, const QImage& picture, int dpi, int target)
{
    page.fill(Qt::white);
    cs::Subroutins units;
    cs::RenderContext context;
    context.units = &units;
    context.renderTarget = target;
    cs::SheetSource source{&book, 1, 0, picture};
    QPainter painter(&page);
    cs::renderSheet(painter, dpi, QColor(0xF0, 0xF0, 0xF0), source, context);
}

// The floor for BM_RenderSheetAt600: about 34.8 million pixels of 4 bytes, some 139 MB written per
// iteration.
void BM_FillA4At600(benchmark::State& state)
{
    QImage page = a4(600);
    for (auto _ : state) {
        page.fill(Qt::white);
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(BM_FillA4At600)->Unit(benchmark::kMillisecond);

void BM_RenderSheetAt600(benchmark::State& state)
{
    const cs::SheetBook book = busyBook();
    // Prepared once outside the loop, so the time covers drawing the sheet and not making its
    // tiled picture.
    const QImage picture = cs::tilePicture(cs::blankSheetPicture());
    QImage page = a4(600);
    for (auto _ : state) {
        renderOnce(page, book, picture, 600, cs::RenderForPrinter);
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(BM_RenderSheetAt600)->Unit(benchmark::kMillisecond);

// The floor for BM_PreviewWithPhotoAt144: the same photo scaled into the sheet's picture area,
// with the same page fill but without the rest of the sheet.
void BM_DrawPhotoAt144(benchmark::State& state)
{
    const QImage& picture = photo().image;
    QImage page = a4(144);
    cs::Subroutins units;
    // Sets the resolution the millimetre conversions below work with, so it comes before them.
    units.beginDrawing(144);
    const QRect area(units.mmToDevicePoint(units.fromR(cs::layout::PictureTopLeft)),
                     QSize(units.mmToDeviceWidth(cs::layout::PictureWidth).value(),
                           units.mmToDeviceHeight(cs::layout::PictureHeight).value()));
    for (auto _ : state) {
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.drawImage(area, picture, picture.rect());
        // Ends the drawing before the pixels are looked at.
        painter.end();
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(BM_DrawPhotoAt144)->Unit(benchmark::kMillisecond);

// The picture is passed in already decoded, so this measures scaling and drawing, not reading the
// file.
void BM_PreviewWithPhotoAt144(benchmark::State& state)
{
    const cs::SheetBook book = busyBook();
    const QImage& picture = photo().image;
    QImage page = a4(144);
    for (auto _ : state) {
        renderOnce(page, book, picture, 144, cs::RenderForPreview);
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(BM_PreviewWithPhotoAt144)->Unit(benchmark::kMillisecond);

void BM_DecodePhoto(benchmark::State& state)
{
    const QString path = photo().path;
    for (auto _ : state) {
        const cs::PictureFile file = cs::readPictureFile(path);
        benchmark::DoNotOptimize(file.image.constBits());
    }
}
// Wall-clock time, to match BM_DjpegPhoto, whose work happens in a child process that this
// process's CPU time leaves out.
BENCHMARK(BM_DecodePhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DjpegPhoto(benchmark::State& state)
{
    // The quotes keep a path with spaces in one piece for the shell, and writing to /dev/null
    // leaves out the cost of storing the pixels. Starting the shell and djpeg is part of the time.
    const QByteArray command = "djpeg -outfile /dev/null '" + QFile::encodeName(photo().path) + "'";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0)
            state.SkipWithError("djpeg failed");
    }
}
BENCHMARK(BM_DjpegPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 1 KB progressive CMYK JPEG that declares 10000 x 10000 pixels must be refused about as fast as
// a tiny picture decodes, not after taking a gigabyte.
void BM_RefuseDeclaredHugeJpeg(benchmark::State& state)
{
    // The source folder is a string literal defined by the build, joined to the rest at compile
    // time.
    const QString path = QStringLiteral(CARDSCRIBER_SOURCE_DIR "/fuzz/regression/picture/"
                                        "progressive_cmyk_declaring_10000x10000.jpg");
    for (auto _ : state) {
        const cs::PictureFile file = cs::readPictureFile(path);
        if (!file.image.isNull())
            state.SkipWithError("the declared picture was decoded");
    }
}
BENCHMARK(BM_RefuseDeclaredHugeJpeg)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The yardstick for BM_RefuseDeclaredHugeJpeg, reported in the same unit: a 24 x 16 picture read
// through the same function.
void BM_DecodeTinyJpeg(benchmark::State& state)
{
    const QString path = QStringLiteral(CARDSCRIBER_SOURCE_DIR "/fuzz/corpus/picture/progressive_24x16.jpg");
    for (auto _ : state) {
        const cs::PictureFile file = cs::readPictureFile(path);
        benchmark::DoNotOptimize(file.image.constBits());
    }
}
BENCHMARK(BM_DecodeTinyJpeg)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Showing a sheet whose background is the 6000 x 4000 photo: the first showing decodes it reduced
// for the canvas (goal: a quarter of djpeg's full decoding or less), and showing it again while
// the file is unchanged takes it from the cache (goal: 10 ms or less).
void BM_ShowPhotoFirst(benchmark::State& state)
{
    cs::Sheet sheet;
    sheet.backgroundImageFile = cp932::encode(photo().path).value();
    for (auto _ : state) {
        // A new cache per iteration makes every showing a first one; declared outside the loop, it
        // would turn the later ones into repeats.
        cs::SheetPictureCache cache;
        const cs::SheetPicture shown = cache.compose(sheet, QString(), cs::PictureUse::Screen);
        benchmark::DoNotOptimize(shown.image.constBits());
    }
}
BENCHMARK(BM_ShowPhotoFirst)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShowPhotoAgain(benchmark::State& state)
{
    cs::Sheet sheet;
    sheet.backgroundImageFile = cp932::encode(photo().path).value();
    cs::SheetPictureCache cache;
    // Fills the cache before timing starts, so that the loop measures repeats. This relies on the
    // photo file staying as it was written.
    cache.compose(sheet, QString(), cs::PictureUse::Screen);
    for (auto _ : state) {
        const cs::SheetPicture shown = cache.compose(sheet, QString(), cs::PictureUse::Screen);
        benchmark::DoNotOptimize(shown.image.constBits());
    }
}
// Five runs, reported as their mean, median and spread.
BENCHMARK(BM_ShowPhotoAgain)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable when the application object is made, so it is set first. Unset or
    // empty it becomes offscreen, which needs no display; a platform chosen by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    // Done before the benchmarks run, so that the sheets they draw already use the substitutes.
    cs::installJapaneseFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
