// Showing a photo quickly: the reduced decoding for the screen against a full decoding then a
// scale, every pixel for paper, and the composed pictures kept while their files are unchanged.
#include "model/cp932.h"
#include "render/picturecache.h"
#include "render/picturefile.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace cs;

namespace {

// A photograph-like picture: gradients both ways and a fine pattern that a careless reduction
// would show as stripes.
QImage photo(QSize size)
{
    // The red and green ramps stay below 255, while blue alternates between 60 and 180 in cells 3
    // wide and 5 high. Skipping pixels instead of averaging them would turn those cells into
    // visible bands.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), ((x / 3 + y / 5) % 2) * 120 + 60);
    }
    return image;
}

Sheet sheetWith(const QString& path, ImagePlacement placement)
{
    Sheet sheet;
    // The sheet keeps its file name as CP932 bytes, so the path must be encodable before value()
    // is taken.
    sheet.backgroundImageFile = cp932::encode(path).value();
    sheet.imagePlacement = placement;
    return sheet;
}

// The largest difference of any channel, and the mean difference over all channels.
std::pair<int, double> difference(const QImage& a, const QImage& b)
{
    // The loops run over the size of a, so b must be at least as large. An empty a would leave the
    // mean as zero divided by zero.
    int largest = 0;
    qint64 total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                largest = std::max(largest, std::abs(d));
                total += std::abs(d);
            }
        }
    return {largest, double(total) / (a.width() * a.height() * 3.0)};
}

} // namespace

// The slots share one temporary folder, which goes away with the object, and each one that writes
// uses its own file name.
class TestPictureCache : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void reductionStillCoversTheCanvas_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("reduction");
        // A quarter gives 1500 x 1000, which still covers 458 x 880. An eighth would give 750 x
        // 500, too low.
        QTest::newRow("6000 x 4000") << QSize(6000, 4000) << 4;
        QTest::newRow("just 8 times the canvas") << QSize(3664, 7040) << 8;
        // 7032 / 8 is 879, one row short of 880, so the next smaller reduction is due.
        QTest::newRow("one pixel short of 8") << QSize(3664, 7032) << 4;
        // 3657 / 8 and 7033 / 8 are fractions above 457 and 879. Rounded up they are exactly 458
        // and 880.
        QTest::newRow("rounded up by libjpeg") << QSize(3657, 7033) << 8;
        QTest::newRow("twice the canvas") << QSize(916, 1760) << 2;
        // Half of 900 is 450, less than 458, so the ample height does not help: both sides have to
        // cover.
        QTest::newRow("smaller than the canvas one way") << QSize(900, 4000) << 1;
    }

    void reductionStillCoversTheCanvas()
    {
        QFETCH(QSize, picture);
        QFETCH(int, reduction);
        QCOMPARE(jpegReductionFor(picture, QSize(458, 880)), reduction);
        // Without a canvas there is nothing to reduce for, so every pixel is decoded.
        QCOMPARE(jpegReductionFor(picture, QSize()), 1);
    }

    void screenShowsWhatAFullDecodeThenAScaleWould()
    {
        const QString path = dir_.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(photo(QSize(2400, 3600)).save(path, "JPG", 92));
        const QImage full = readPictureFile(path).image;
        QCOMPARE(full.size(), QSize(2400, 3600));

        const SheetPicture screen = composeSheetPicture(sheetWith(path, ImagePlacement::Stretch), {}, PictureUse::Screen);
        QCOMPARE(screen.problem, PictureProblem::None);
        QCOMPARE(screen.image.size(), QSize(458, 880));
        // Full decoding and one smooth scale is the reference. The two ways round differently, so
        // they are compared within bounds: the mean catches a shift of the whole picture, the
        // largest a local fault such as a stripe.
        const auto [largest, mean] =
            difference(screen.image, full.scaled(458, 880, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QVERIFY2(mean < 3.0 && largest < 48, qPrintable(QStringLiteral("mean %1, largest %2").arg(mean).arg(largest)));

        // Paper gets every pixel, and a tiled picture is never reduced.
        QCOMPARE(composeSheetPicture(sheetWith(path, ImagePlacement::Stretch), {}, PictureUse::Print).image, full);
        // Tiles are laid pixel for pixel, so a reduced decoding would change the size of the
        // pattern.
        QCOMPARE(composeSheetPicture(sheetWith(path, ImagePlacement::Tile), {}, PictureUse::Screen).image,
                 tilePicture(full));
    }

    void unchangedFilesAreNotReadAgain()
    {
        const QString path = dir_.filePath(QStringLiteral("cached.bmp"));
        QVERIFY(photo(QSize(40, 30)).save(path, "BMP"));
        SheetPictureCache cache;
        const Sheet stretch = sheetWith(path, ImagePlacement::Stretch);
        const Sheet tile = sheetWith(path, ImagePlacement::Tile);
        const QImage first = cache.compose(stretch, {}, PictureUse::Screen).image;
        // Copies of a QImage share their cacheKey and a newly made image gets another, so equal
        // keys prove that the kept picture was handed out.
        QCOMPARE(cache.compose(stretch, {}, PictureUse::Screen).image.cacheKey(), first.cacheKey());
        // The same file with another placement must not get the stretched picture, which would be
        // 40 x 30.
        QCOMPARE(cache.compose(tile, {}, PictureUse::Screen).image.size(), QSize(458, 880));

        // Rewritten with the same size: the new modification time tells.
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(path, "BMP"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Both writes may fall within one tick of the file system's clock, so the time is moved on
        // by hand. Opening for ReadWrite leaves the contents alone.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        file.close();
        const QImage again = cache.compose(stretch, {}, PictureUse::Screen).image;
        QVERIFY(again.cacheKey() != first.cacheKey());
        QCOMPARE(again.pixel(0, 0), qRgb(255, 0, 0));

        // Removed: said so at every showing.
        QVERIFY(QFile::remove(path));
        // The second round would show a failure that was reported once and then forgotten.
        for (int i = 0; i < 2; ++i) {
            const SheetPicture gone = cache.compose(stretch, {}, PictureUse::Screen);
            QCOMPARE(gone.problem, PictureProblem::MissingFile);
            QCOMPARE(gone.image, blankSheetPicture());
        }
        // Broken: not kept, so the message comes again.
        QVERIFY(test::writeFile(path, "BM broken"));
        for (int i = 0; i < 2; ++i)
            QCOMPARE(cache.compose(stretch, {}, PictureUse::Screen).problem, PictureProblem::UnreadableFile);
    }
};

QTEST_GUILESS_MAIN(TestPictureCache)
#include "test_picturecache.moc"
