// Background picture files and the sheet picture composed from them.
#include "picturebytes.h"
#include "rendertestsupport.h"
#include "testfiles.h"

#include "render/picturefile.h"
#include "render/sheetpicture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace cs;
using namespace picturetest;
using namespace rendertest;

namespace {

using cs::test::sourceFile;
using cs::test::writeFile;

Sheet sheetWith(const QString& path, ImagePlacement placement)
{
    // The sheet is copied out of a temporary book, so every call starts from unchanged settings.
    Sheet sheet = freshBook().sheets[1];
    sheet.backgroundImageFile = sjis(path);
    sheet.imagePlacement = placement;
    return sheet;
}

} // namespace

// Qt Test runs a slot's _data function first, then the slot once for each row. The files go into
// one folder shared by all slots, so a name used twice is overwritten by the later test.
class TestPictures : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    // A picture larger than a sheet can show is refused before it costs anything, whatever the
    // kind of file; up to the bound it reads.
    void declaredSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // The expected size doubles as the verdict: an empty QSize sends the row to the refusal
        // branch of the test.
        QTest::addColumn<QSize>("readsAs");  // empty: refused as too large
        const QString kept = QStringLiteral("fuzz/regression/picture/");
        QTest::newRow("RLE4 of 72 bytes declaring 10000 x 10000")
            << "a.bmp" << cs::test::readFile(sourceFile(kept + "rle4_72_bytes_declaring_10000x10000.bmp")) << QSize();
        QTest::newRow("RLE4 of 78 bytes declaring 4 x 16777216")
            << "b.bmp" << cs::test::readFile(sourceFile(kept + "rle4_78_bytes_declaring_4x16777216.bmp")) << QSize();
        const std::vector<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 0, 0)};
        // This row and the next stand on either side of the bound of 20000 pixels a side.
        QTest::newRow("RLE8 declaring 20001 x 1")
            << "c.bmp" << rleBmpBytes(8, 20001, 1, palette, QByteArray::fromHex("0001")) << QSize();
        // The data is only the end-of-bitmap code 00 01, with no run before it. The picture still
        // reads, because an RLE bitmap may leave pixels unset.
        QTest::newRow("RLE8 declaring 20000 x 1") << "d.bmp" << rleBmpBytes(8, 20000, 1, palette, QByteArray::fromHex("0001"))
                                                  << QSize(20000, 1);
        // The bound holds for the height as well, and for uncompressed rows.
        QTest::newRow("24-bit 1 x 20000") << "e.bmp" << bmpBytes(24, 1, 20000, {}, nullptr, distinct) << QSize(1, 20000);
        QByteArray tall = jpegBytes(JpegKind::Grey, 16, 16, qRgb(1, 2, 3));
        // FF C0 starts the baseline frame header. After the marker come two bytes of length and
        // one of precision, so the height is at +5 and the width at +7.
        const qsizetype sof = tall.indexOf("\xFF\xC0");
        // The file must hold 4E 22, so the value is written with its two bytes swapped.
        put16(tall, int(sof) + 5, 0x224E);  // 20002 high, big-endian
        QTest::newRow("JPEG declaring 16 x 20002") << "f.jpg" << tall << QSize();
    }

    void declaredSizes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, readsAs);
        // A kept file that could not be read would give no bytes, and the test would then be about
        // an empty file.
        QVERIFY(!bytes.isEmpty());
        const QString file = path(name);
        QVERIFY(writeFile(file, bytes));
        const PictureFile picture = readPictureFile(file);
        if (readsAs.isEmpty()) {
            QVERIFY(picture.image.isNull());
            // Only the beginning is compared, so the message may go on with details.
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
        // The file is read once whole and once with the sheet's size as cover, so that asking for
        // fewer pixels does not let damaged data through.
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
        // The first two bytes are "BM", 0x42 0x4d, which the message of the first row quotes. The
        // reader is chosen by the file's name, so these bytes reach the JPEG reader there.
        const QByteArray bitmap = bmpBytes(24, 4, 4, {}, nullptr, distinct);
        QTest::newRow("bitmap named .jpg") << "bitmap.jpg" << bitmap
                                           << "JPEG 画像として読み込めません（JPEG 画像の印がありません（先頭のバイトが 0x42 0x4d））。";
        QTest::newRow("text named .bmp") << "text.bmp" << QByteArray("not a picture at all")
                                         << "ビットマップ画像として読み込めません（ビットマップ画像の印（BM）がありません）。";
        // 54 bytes are the 14 of the file header and the 40 of the info header. The pixel data
        // would start exactly where the file now ends.
        QTest::newRow("bitmap without pixel rows") << "rows.bmp" << bitmap.left(54)
                                                   << "ビットマップ画像として読み込めません（画素データの位置がファイルの外を指しています）。";
        const QByteArray jpeg = jpegBytes(JpegKind::Rgb, 64, 64, qRgb(30, 60, 90));
        // FF DA starts the scan. Cutting before it leaves complete headers and no picture data.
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
        // Three Latin letters in a row count as English. "BM" and bytes such as 0x4d stay below
        // that.
        static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
        QString rest = picture.error;
        // "JPEG" is the one longer Latin word the messages may contain, so it is taken out before
        // the search.
        rest.remove(QStringLiteral("JPEG"));
        QVERIFY2(!rest.contains(english), qPrintable(picture.error));
    }

    void jpegColourModels_data()
    {
        QTest::addColumn<int>("kind");
        // The names differ on purpose: lower case, upper case, .jpeg and no extension at all. None
        // ends in bmp, so all of them are read as JPEG.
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
        // 37 x 21 is no multiple of the 8-pixel JPEG blocks, so the last blocks are only partly
        // used and the decoder has to crop them.
        QVERIFY(writeFile(file, jpegBytes(JpegKind(kind), 37, 21, colour)));
        const PictureFile picture = readPictureFile(file);
        QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
        QCOMPARE(picture.image.format(), QImage::Format_RGB32);
        QCOMPARE(picture.image.size(), QSize(37, 21));
        // A grey file keeps only brightness. qGray gives (200 * 11 + 60 * 16 + 30 * 5) / 32 = 103,
        // so each channel should be near 103.
        const QRgb expected = JpegKind(kind) == JpegKind::Grey ? qRgb(qGray(colour), qGray(colour), qGray(colour)) : colour;
        // The two opposite corners and the middle: the far corner lies in the partly used blocks.
        for (QPoint p : {QPoint(0, 0), QPoint(36, 20), QPoint(18, 10)}) {
            const QRgb actual = picture.image.pixel(p);
            // JPEG is lossy, so each colour may be off a little even when the conversion is right.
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
        // The ending alone decides, whatever its case, and a dot is not needed.
        QTest::newRow("no dot, ends in bmp") << QStringLiteral("picturebmp") << true;
        QTest::newRow("photo.jpeg") << QStringLiteral("photo.jpeg") << false;
        // The letters count only at the end of the name.
        QTest::newRow("bmp.jpg") << QStringLiteral("bmp.jpg") << false;
    }

    void fileKindFromName()
    {
        QFETCH(QString, name);
        QFETCH(bool, bmp);
        // No file is written here: the answer comes from the name alone.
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
        // Opening a FIFO for reading normally waits for a writer, and there is none. A reader that
        // just opened the file would hang the test.
        QTest::newRow("FIFO") << QStringLiteral("fifo.jpg") << QString();
        // This device delivers zeros without end, so reading up to the end of the file would never
        // finish.
        QTest::newRow("device") << QStringLiteral("/dev/zero") << QString();
        QTest::newRow("JPEG claiming 60000 x 60000") << QStringLiteral("huge.jpg") << QString();
        QTest::newRow("BMP claiming 50000 x 50000") << QStringLiteral("huge.bmp") << QString();
        QTest::newRow("empty JPEG") << QStringLiteral("empty.jpg") << QString();
    }

    void unreadableFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        // The device is named by its absolute path. The other names belong in the temporary
        // folder.
        const QString full = file.startsWith(u'/') ? file : path(file);
        // Each row makes its own file here. "missing.jpg" and the device have no branch, since one
        // must stay absent and the other exists already.
        if (file == QStringLiteral("bitmap.jpg"))
            QVERIFY(writeFile(full, bmpBytes(24, 4, 4, {}, nullptr, distinct)));
        if (file == QStringLiteral("text.bmp"))
            QVERIFY(writeFile(full, "not a picture at all"));
        if (file == QStringLiteral("folder.jpg"))
            QVERIFY(QDir(dir_.path()).mkpath(file));
        // mkfifo fails if the name is taken, so no other test may use this name in the shared
        // folder.
        if (file == QStringLiteral("fifo.jpg"))
            QCOMPARE(::mkfifo(QFile::encodeName(full).constData(), 0600), 0);
        if (file == QStringLiteral("empty.jpg"))
            QVERIFY(writeFile(full, QByteArray()));
        if (file == QStringLiteral("huge.jpg")) {
            QByteArray bytes = jpegBytes(JpegKind::Rgb, 16, 16, qRgb(1, 2, 3));
            const qsizetype sof = bytes.indexOf("\xFF\xC0");
            // The offsets below are counted from the marker, so it has to be found before any byte
            // is changed.
            QVERIFY(sof > 0);
            // 0xEA60 is 60000, stored high byte first as JPEG requires.
            bytes[sof + 5] = char(0xEA);  // height 60000
            bytes[sof + 6] = char(0x60);
            bytes[sof + 7] = char(0xEA);  // width 60000
            bytes[sof + 8] = char(0x60);
            QVERIFY(writeFile(full, bytes));
        }
        if (file == QStringLiteral("huge.bmp")) {
            QByteArray bytes = bmpBytes(24, 4, 4, {}, nullptr, distinct);
            // In a bitmap the width is at byte 18 and the height at byte 22. The file still has
            // the data of 4 x 4 pixels, so the refusal has to come from the declared size or the
            // lacking data.
            put32(bytes, 18, 50000);
            put32(bytes, 22, 50000);
            QVERIFY(writeFile(full, bytes));
        }
        // Both placements must fail alike: a message for the user and the blank picture in place
        // of the file's.
        for (ImagePlacement placement : {ImagePlacement::Stretch, ImagePlacement::Tile}) {
            const SheetPicture picture = composeSheetPicture(sheetWith(full, placement));
            QVERIFY(!picture.message.isEmpty());
            if (!message.isEmpty())
                QCOMPARE(picture.message, message);
            QCOMPARE(picture.image, blankSheetPicture());
        }
    }

    void damagedPicturesGiveTheBlankPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");  // a part of the message
        const QByteArray whole = bmpBytes(24, 16, 16, {}, nullptr, distinct);
        // A row is 16 * 3 = 48 bytes, already a multiple of 4 and so without padding. One row of
        // the sixteen is left.
        QTest::newRow("BMP, 16 x 16 with one row of data") << "cut.bmp" << whole.left(54 + 48) << "途中で終わって";
        QByteArray farOffset = whole;
        // Byte 10 of the file header holds the position of the pixel data.
        put32(farOffset, 10, int(whole.size()) + 100);
        QTest::newRow("BMP, pixel data offset past the end") << "offset.bmp" << farOffset << "ファイルの外";
        const std::vector<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 0, 0)};
        // The codes are a run of four pixels, an end of line and another run of four. The data
        // stops after two of the four rows, without the closing 00 01.
        QTest::newRow("RLE8 BMP without its end marker")
            << "noend.bmp" << rleBmpBytes(8, 4, 4, palette, QByteArray::fromHex("04010000" "0401")) << "途中で終わって";
        // 16777454 * 256 is 4294967296 + 60928, which wraps to just 60928 in 32 bits. A size check
        // in 32-bit arithmetic would take this for a small picture.
        QTest::newRow("RLE4 BMP declaring 16777454 x 256")
            << "wide4.bmp" << rleBmpBytes(4, 16777454, 256, palette, QByteArray::fromHex("04120001")) << "大きすぎる";
        // The first code asks for five pixels in a row of four.
        QTest::newRow("RLE8 BMP, a run past the edge")
            << "wide.bmp" << rleBmpBytes(8, 4, 4, palette, QByteArray::fromHex("05010001")) << "はみ出して";
        const QByteArray jpeg = jpegBytes(JpegKind::Rgb, 64, 64, qRgb(30, 60, 90));
        const qsizetype scan = jpeg.indexOf("\xFF\xDA");
        // Half of the bytes from the scan marker on are kept, so decoding starts well and then
        // runs out.
        QTest::newRow("JPEG cut off in its scan") << "cut.jpg" << jpeg.left(scan + (jpeg.size() - scan) / 2)
                                                  << "JPEG 画像として読み込めません";
        QByteArray declared = jpegBytes(JpegKind::CmykPlain, 16, 16, qRgb(1, 2, 3), true);
        // FF C2 is the frame marker of a progressive JPEG, with the same layout as FF C0.
        const qsizetype sof = declared.indexOf("\xFF\xC2");
        // The file must hold 27 10, which is 10000. Each side is within 20000, but the product is
        // 100 million pixels, more than the 64 million of the last row.
        put16(declared, int(sof) + 5, 0x1027);  // 10000 high and wide, big-endian
        put16(declared, int(sof) + 7, 0x1027);
        QTest::newRow("progressive CMYK JPEG declaring 10000 x 10000") << "declared.jpg" << declared << "大きすぎる";
        QByteArray baseline = jpegBytes(JpegKind::Grey, 16, 16, qRgb(1, 2, 3));
        const qsizetype sof0 = baseline.indexOf("\xFF\xC0");
        // The bytes 1F 40 are 8000, and 8000 x 8000 is just allowed. The size check lets it pass,
        // so the message must be about data that ends early.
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
        // An error alone is not enough: a partly decoded image must not be handed out beside it.
        QVERIFY(read.image.isNull());
        for (ImagePlacement placement : {ImagePlacement::Stretch, ImagePlacement::Tile}) {
            const SheetPicture picture = composeSheetPicture(sheetWith(file, placement));
            // The composed picture passes on the reader's own message, so the user learns the
            // cause whichever placement is set.
            QCOMPARE(picture.message, read.error);
            QCOMPARE(picture.image, blankSheetPicture());
        }
    }

    void blankPicture()
    {
        const QImage blank = blankSheetPicture();
        QCOMPARE(blank.size(), QSize(458, 880));
        QCOMPARE(blank.format(), QImage::Format_RGB32);
        // Measured against white, the box of everything drawn must be empty.
        QCOMPARE(inkBox(blank, blank.rect(), qRgb(255, 255, 255)), QRect());
        // A sheet without a picture file is normal, not a failure. Whatever the placement number,
        // it gives the blank picture and no message.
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
        // The composed picture keeps the file's 200 x 100 and is not brought to the sheet's 458 x
        // 880.
        QCOMPARE(picture.image.size(), QSize(200, 100));
        // The last pixel of the last row would differ if rows or columns were mirrored. The mask
        // drops the alpha byte, which carries no colour.
        QCOMPARE(picture.image.pixel(199, 99) & 0xFFFFFF, distinct(199, 99) & 0xFFFFFF);
        // A placement of neither kind composes nothing from the file.
        QCOMPARE(composeSheetPicture(sheetWith(file, ImagePlacement(4))).image, blankSheetPicture());
    }

    void tile_data()
    {
        QTest::addColumn<QSize>("size");
        // 458 = 4 * 100 + 58 and 880 = 17 * 50 + 30, so the last column and the last row are cut.
        QTest::newRow("100 x 50: 5 columns (last 58 wide), 18 rows (last 30 high)") << QSize(100, 50);
        QTest::newRow("larger than the sheet: its top-left part") << QSize(600, 1000);
        QTest::newRow("one pixel") << QSize(1, 1);
    }

    void tile()
    {
        QFETCH(QSize, size);
        // The size is part of the name, so the rows do not overwrite each other's files.
        const QString file = path(QStringLiteral("tile%1x%2.bmp").arg(size.width()).arg(size.height()));
        QVERIFY(writeFile(file, bmpBytes(24, size.width(), size.height(), {}, nullptr, distinct)));
        const SheetPicture picture = composeSheetPicture(sheetWith(file, ImagePlacement::Tile));
        QVERIFY(picture.message.isEmpty());
        QCOMPARE(picture.image.size(), QSize(458, 880));
        // Every pixel is checked, and the first wrong one ends the test with its position.
        for (int y = 0; y < 880; ++y) {
            for (int x = 0; x < 458; ++x) {
                // Tiling starts at the top left, so the remainder gives the source pixel. For 600
                // x 1000 the remainder changes nothing, and the file's top-left part is expected.
                if ((picture.image.pixel(x, y) & 0xFFFFFF) != (distinct(x % size.width(), y % size.height()) & 0xFFFFFF))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
            }
        }
        // Two positions worked out by hand check the formula itself: 457 and 879 leave 57 and 29,
        // while (400, 850) is the first pixel of a new tile.
        if (size == QSize(100, 50)) {
            QCOMPARE(picture.image.pixel(457, 879) & 0xFFFFFF, distinct(57, 29) & 0xFFFFFF);
            QCOMPARE(picture.image.pixel(400, 850) & 0xFFFFFF, distinct(0, 0) & 0xFFFFFF);
        }
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
