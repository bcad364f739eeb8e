// cardscriber-cli render and calibration, end to end: PNG pixels, and PDF pages turned into
// pictures by pdftoppm, with the picture, the cross and a key background where they belong.
#include "rendertestsupport.h"

#include "cli/commands.h"
#include "model/sheetbookfile.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace cs;
using namespace rendertest;

namespace {

// These two differ from each other and from black and white by more than the tolerance of near in
// at least one channel, so a sample matches just one of them.
const QRgb PictureColour = qRgb(0x20, 0xA0, 0x60);
const QRgb KeyColour = qRgb(0xE0, 0x30, 0x90);

struct Result {
    int exitCode;
    QString err;
};

// Runs the command inside the test process, with buffers in place of the output streams. What goes
// to standard output is collected but not returned; the tests look at the exit code and the error
// text.
Result runCli(const QStringList& args)
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const int code = cli::run(args, cli::Io{&out, &err});
    return {code, QString::fromUtf8(err.data())};
}

// The channels are compared one by one: 255 against 231 passes, 255 against 230 does not.
bool near(QRgb a, QRgb b)
{
    const int t = 24;  // the PDF rasteriser may blend colours a little
    return std::abs(qRed(a) - qRed(b)) <= t && std::abs(qGreen(a) - qGreen(b)) <= t
           && std::abs(qBlue(a) - qBlue(b)) <= t;
}

} // namespace

// initTestCase runs first and writes one book and its picture, which most tests then render
// through runCli or the real program. checkSheet holds the pixel positions at 600 dpi and serves
// the PNG and PDF tests alike; PDFs go through rasterise first. Tests at 96 dpi check a few points
// of their own.
class TestCliRender : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Set once in initTestCase. The tests share this book, so they must not write to it; those
    // needing other contents save a book of their own.
    QString bookPath_;
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Needs pdftoppm on the search path. A program that does not start, runs over two minutes or
    // fails gives a null image, which the callers check for. Pages count from 1.
    QImage rasterise(const QString& pdf, int page = 1)
    {
        const QString prefix = path(QStringLiteral("raster"));
        QProcess p;
        // The resolution must stay 600, because the positions in checkSheet are pixels at that
        // resolution. With -singlefile the output is named prefix.png, without a page number.
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-png"),
                                             QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            return QImage();
        return QImage(prefix + QStringLiteral(".png"));
    }

    // The picture, the cross and the background of position 1, with the print moved by (dx, dy) pixels.
    void checkSheet(const QImage& page, int dx, int dy, bool exactEdges)
    {
        QVERIFY(!page.isNull());
        // A4 is 4961 x 7016 pixels at 600 dpi; a PDF page is A4 rounded to whole points.
        QVERIFY(std::abs(page.width() - 4961) <= 3 && std::abs(page.height() - 7016) <= 3);
        // In a PDF raster an edge may fall a pixel or so to either side, so samples keep 2 pixels
        // away from it. In a PNG the last pixel inside and the first one outside are both checked.
        const int m = exactEdges ? 0 : 2;  // how far inside or outside an edge a PDF raster is trusted
        // Positions are written for a print without correction and moved here, so one list serves
        // the calibrated pages too.
        auto at = [&](int x, int y) { return page.pixel(x + dx, y + dy); };
        // The picture starts 43.0 mm from the left and 42.4 mm from the top and is 2693 x 5157
        // pixels, so its last pixel is at offset 2692, 5156. The four white samples after these
        // two lie just beyond its left, top, right and bottom edges.
        QVERIFY(near(at(1016 + m, 1002 + m), PictureColour));
        QVERIFY(near(at(1016 + 2692 - m, 1002 + 5156 - m), PictureColour));
        QVERIFY(near(at(1016 - 1 - m, 1002 + m), qRgb(255, 255, 255)));
        QVERIFY(near(at(1016 + m, 1002 - 1 - m), qRgb(255, 255, 255)));
        QVERIFY(near(at(1016 + 2693 + m, 1002 + 100), qRgb(255, 255, 255)));
        QVERIFY(near(at(1016 + 100, 1002 + 5157 + m), qRgb(255, 255, 255)));
        // The horizontal stroke of the cross is four pixel rows thick, 941 to 944, and starts at
        // column 508.
        for (int y = 941; y <= 944; ++y)
            QVERIFY(near(at(520, y), qRgb(0, 0, 0)));
        QVERIFY(near(at(520, 941 - 1 - m), qRgb(255, 255, 255)));
        QVERIFY(near(at(520, 944 + 1 + m), qRgb(255, 255, 255)));
        QVERIFY(near(at(508 + m, 943), qRgb(0, 0, 0)));
        QVERIFY(near(at(508 - 1 - m, 943), qRgb(255, 255, 255)));
        // The vertical stroke runs through column 626 from row 824 to row 1060.
        QVERIFY(near(at(626, 824 + m), qRgb(0, 0, 0)));
        QVERIFY(near(at(626, 1060 - m), qRgb(0, 0, 0)));
        QVERIFY(near(at(626, 1061 + m), qRgb(255, 255, 255)));
        // The background of key 1 covers columns 1139 to 1549 and rows 3665 to 3841. It lies on
        // the picture, so the samples around it expect the picture's colour instead of white.
        QVERIFY(near(at(1139 + m, 3665 + m), KeyColour));
        QVERIFY(near(at(1549 - m, 3841 - m), KeyColour));
        QVERIFY(near(at(1139 - 1 - m, 3700), PictureColour));
        QVERIFY(near(at(1300, 3842 + m), PictureColour));
        QVERIFY(near(at(1300, 3664 - m), PictureColour));
        // The key's text, the sheet name and caption 7 leave ink where they belong.
        QVERIFY(!inkBox(page, QRect(1173 + dx, 3665 + dy, 347, 154), KeyColour).isNull());
        // The sheet name stands below the picture, which ends at row 6158, so ink is looked for
        // against white; the caption after it stands on the picture.
        QVERIFY(!inkBox(page, QRect(1051 + dx, 6338 + dy, 600, 100), qRgb(255, 255, 255)).isNull());
        QVERIFY(!inkBox(page, QRect(1200 + dx, 5690 + dy, 400, 100), PictureColour).isNull());
    }

private slots:
    // Runs once before the tests. At four bytes a pixel, a 600 dpi page takes about 139 million
    // bytes, and a limit of 0 switches Qt's check off.
    void initTestCase()
    {
        // An A4 page at 600 dpi is more than Qt reads by default.
        QImageReader::setAllocationLimit(0);
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(PictureColour);
        QVERIFY(picture.save(path(QStringLiteral("one colour.bmp")), "BMP"));
        SheetBook book = freshBook();
        // Sheets and keys are used by their number, from 1: sheets[2] is what --sheet 2 draws.
        Sheet& sheet = book.sheets[2];
        sheet.phoneType = PhoneType::Buttons30;
        sheet.backgroundImageFile = sjis(path(QStringLiteral("one colour.bmp")));
        // The book keeps red in the lowest byte and blue in the third, the reverse of QRgb, so the
        // key colour becomes 0x9030E0.
        sheet.keys[1].backColor = qRed(KeyColour) | (qGreen(KeyColour) << 8) | (qBlue(KeyColour) << 16);
        sheet.keys[1].line1 = sjis(QStringLiteral("内線 1"));
        sheet.name = sjis(QStringLiteral("営業部"));
        // No file of this name is made. Sheet 3 is there for missingPictureRendersBlank.
        book.sheets[3].backgroundImageFile = sjis(path(QStringLiteral("deleted.jpg")));
        bookPath_ = path(QStringLiteral("book.tmr"));
        // writeSheetBook returns a value when something went wrong, so an empty result is success.
        QVERIFY(!writeSheetBook(bookPath_, book).has_value());
    }

    void png()
    {
        const QString out = path(QStringLiteral("sheet.png"));
        // No --dpi is given, so this also checks the default: checkSheet accepts just the size of
        // a 600 dpi page.
        const Result r = runCli({QStringLiteral("render"), bookPath_, QStringLiteral("--sheet"), QStringLiteral("2"),
                                 QStringLiteral("-o"), out});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        checkSheet(QImage(out), 0, 0, true);
    }

    // A book with bytes that are no code page 932 text is drawn, as the program opens it, with the
    // same warning that check and export give.
    void undecodableTextIsReportedAndDrawn()
    {
        SheetBook book = freshBook();
        // 0x81 opens a two-byte character, but 0x7F is not a valid second byte, so the pair cannot
        // be decoded.
        book.sheets[2].keys[3].line1 = "\x81\x7F";
        const QString tmr = path(QStringLiteral("undecodable.tmr"));
        QVERIFY(!writeSheetBook(tmr, book).has_value());
        const QString out = path(QStringLiteral("undecodable.png"));
        const Result r = runCli({QStringLiteral("render"), tmr, QStringLiteral("--sheet"), QStringLiteral("2"),
                                 QStringLiteral("--dpi"), QStringLiteral("96"), QStringLiteral("-o"), out});
        QCOMPARE(r.exitCode, 0);
        // The message names the place twice: by number, as sheet 2 and key 3, and as a path
        // counted from 0, so sheets[2].keys[3] here appears as sheets[1].keys[2].
        QVERIFY2(r.err.contains(QStringLiteral("%1: シート 2 のキー 3 の line1（sheets[1].keys[2].line1）に、"
                                               "コードページ 932 の文字として読めないバイトがあります\n").arg(tmr)),
                 qPrintable(r.err));
        QVERIFY(!QImage(out).isNull());
    }

    void executableOnAHeadlessBox()
    {
        // The program itself, without a display or a chosen platform, at printer resolution.
        QProcess process;
        // The test run may itself have a platform or display set, and the child would inherit it.
        // Taking these variables out makes the program manage without them.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(env);
        const QString out = path(QStringLiteral("program.png"));
        // CARDSCRIBER_CLI is a macro holding the program's path and has to be defined by the
        // build.
        process.start(QStringLiteral(CARDSCRIBER_CLI), {QStringLiteral("render"), bookPath_, QStringLiteral("--sheet"),
                                                        QStringLiteral("2"), QStringLiteral("-o"), out});
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), 0);
        checkSheet(QImage(out), 0, 0, true);
    }

    void pdf_data()
    {
        QTest::addColumn<int>("sayu");
        QTest::addColumn<int>("jyoge");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        // The corrections are in tenths of a millimetre. A positive sayu moves right, and a
        // positive jyoge moves up, which is a smaller pixel row, so its sign turns round in dy.
        QTest::newRow("no calibration") << 0 << 0 << 0 << 0;
        // 2.5 mm left and 1 mm up is 59 and 24 pixels at 600 dpi.
        QTest::newRow("2.5 mm left, 1 mm up") << -25 << 10 << -59 << -24;
    }

    void pdf()
    {
        QFETCH(int, sayu);
        QFETCH(int, jyoge);
        QFETCH(int, dx);
        QFETCH(int, dy);
        const QString out = path(QStringLiteral("sheet.pdf"));
        const Result r = runCli({QStringLiteral("render"), bookPath_, QStringLiteral("--sheet"), QStringLiteral("2"),
                                 QStringLiteral("--sayu"), QString::number(sayu), QStringLiteral("--jyoge"),
                                 QString::number(jyoge), QStringLiteral("-o"), out});
        QCOMPARE(r.exitCode, 0);
        // The samples keep away from the edges here. A failed rasterise arrives as a null image
        // and is caught by the first check in checkSheet.
        checkSheet(rasterise(out), dx, dy, false);
    }

    void missingPictureRendersBlank()
    {
        const QString out = path(QStringLiteral("missing.png"));
        const Result r = runCli({QStringLiteral("render"), bookPath_, QStringLiteral("--sheet"), QStringLiteral("3"),
                                 QStringLiteral("--dpi"), QStringLiteral("96"), QStringLiteral("-o"), out});
        // A missing picture is a warning, not a failure: the message goes to the error output, and
        // the sheet is still drawn.
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains(QStringLiteral("画像ファイルが存在しません。")), qPrintable(r.err));
        const QImage page(out);
        QCOMPARE(page.size(), QSize(794, 1123));
        // This is the picture's top left corner at 96 dpi: 1016 * 96 / 600 is 162.6 and 1002 * 96
        // / 600 is 160.3. White here shows that nothing was drawn in its place.
        QCOMPARE(page.pixel(163, 160), qRgb(255, 255, 255));
        // The 18-key sheet still draws its (white) keys, names and captions: some ink below the cross.
        QVERIFY(!inkBox(page, QRect(0, 700, page.width(), 300), qRgb(255, 255, 255)).isNull());
    }

    void windowsPathFindsThePictureBesideTheBook()
    {
        // A book made on Windows, copied with its picture into a folder of its own.
        const QString folder = path(QStringLiteral("copied"));
        QVERIFY(QDir().mkpath(folder));
        // The copy has to lie in the book's folder under the same file name, since that name is
        // the one part of the stored Windows path that can be found here.
        QVERIFY(QFile::copy(path(QStringLiteral("one colour.bmp")), folder + QStringLiteral("/one colour.bmp")));
        SheetBook book = freshBook();
        book.sheets[2].phoneType = PhoneType::Buttons30;
        book.sheets[2].backgroundImageFile = sjis(QStringLiteral("C:\\Users\\佐藤\\Pictures\\one colour.bmp"));
        const QString copiedBook = folder + QStringLiteral("/book.tmr");
        QVERIFY(!writeSheetBook(copiedBook, book).has_value());
        const QString out = path(QStringLiteral("windows.png"));
        const Result r = runCli({QStringLiteral("render"), copiedBook, QStringLiteral("--sheet"), QStringLiteral("2"),
                                 QStringLiteral("--dpi"), QStringLiteral("96"), QStringLiteral("-o"), out});
        QCOMPARE(r.exitCode, 0);
        // Finding the picture beside the book must not leave a warning behind.
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        // At 96 dpi the picture covers about columns 163 to 593 and rows 160 to 985, so this point
        // is well inside it.
        QVERIFY(near(QImage(out).pixel(200, 300), PictureColour));
    }

    void previewDrawsTheOutline()
    {
        const QString out = path(QStringLiteral("preview.png"));
        const Result r = runCli({QStringLiteral("render"), bookPath_, QStringLiteral("--sheet"), QStringLiteral("2"),
                                 QStringLiteral("--dpi"), QStringLiteral("96"), QStringLiteral("--preview"),
                                 QStringLiteral("-o"), out});
        QCOMPARE(r.exitCode, 0);
        // The point checked is column 377, row 274, inside the area that the picture covers on the
        // printed sheet, so white here cannot be the picture.
        const QImage page(out);
        // The middle of the display window, 45.6 mm / 72.5 mm from the page corner.
        QCOMPARE(page.pixel(qRound(96 * 99.8 / 25.4), qRound(96 * 72.5 / 25.4)), qRgb(255, 255, 255));
    }

    void calibrationPages()
    {
        const QString out = path(QStringLiteral("calibration.pdf"));
        const Result r = runCli({QStringLiteral("calibration"), QStringLiteral("--count"), QStringLiteral("4"),
                                 QStringLiteral("-o"), out});
        QCOMPARE(r.exitCode, 0);
        // The colours repeat after three pages, so the fourth is blue again.
        const QRgb colours[] = {qRgb(0, 0, 255), qRgb(50, 205, 50), qRgb(255, 0, 0), qRgb(0, 0, 255)};
        for (int page = 1; page <= 4; ++page) {
            const QImage image = rasterise(out, page);
            QVERIFY(!image.isNull());
            // This point lies on the horizontal stroke that checkSheet looks at. The one after it
            // is inside the picture's area, which stays empty on a calibration page.
            QVERIFY2(near(image.pixel(520, 943), colours[page - 1]), qPrintable(QString::number(page)));
            QVERIFY(near(image.pixel(1016 + 10, 1002 + 10), qRgb(255, 255, 255)));
        }
        // With more than one page a PNG name gets the page number before its suffix: cross-1.png
        // and cross-2.png.
        const QString png = path(QStringLiteral("cross.png"));
        QCOMPARE(runCli({QStringLiteral("calibration"), QStringLiteral("--count"), QStringLiteral("2"),
                         QStringLiteral("--dpi"), QStringLiteral("96"), QStringLiteral("--jyoge"), QStringLiteral("10"),
                         QStringLiteral("-o"), png})
                     .exitCode,
                 0);
        const QImage second(path(QStringLiteral("cross-2.png")));
        // 1 mm up: the horizontal stroke at 38.9 mm, pixel row 147 at 96 dpi.
        QCOMPARE(second.pixel(90, 147), qRgb(50, 205, 50));
        QCOMPARE(QImage(path(QStringLiteral("cross-1.png"))).pixel(90, 147), qRgb(0, 0, 255));
    }

    // The correction's range ends are taken: the cross then lies off the page, which stays white.
    void calibrationAtTheRangeEnds_data()
    {
        QTest::addColumn<int>("sayu");
        QTest::addColumn<int>("jyoge");
        // The offsets count tenths of a millimetre, so 1 m is 10000 steps. Down is the negative
        // end of jyoge.
        QTest::newRow("1 m right, 1 m down") << MaxPrintOffset << -MaxPrintOffset;
        QTest::newRow("1 m left, 1 m up") << -MaxPrintOffset << MaxPrintOffset;
    }

    void calibrationAtTheRangeEnds()
    {
        QFETCH(int, sayu);
        QFETCH(int, jyoge);
        const QString out = path(QStringLiteral("far.png"));
        // Without --count one page is written, under the name given and without a number.
        const Result r = runCli({QStringLiteral("calibration"), QStringLiteral("--dpi"), QStringLiteral("96"),
                                 QStringLiteral("--sayu"), QString::number(sayu), QStringLiteral("--jyoge"),
                                 QString::number(jyoge), QStringLiteral("-o"), out});
        QCOMPARE(r.exitCode, 0);
        const QImage page(out);
        QCOMPARE(page.size(), QSize(794, 1123));
        // Nothing may be left on the page, not even a clipped piece of the cross, so the whole
        // area has to be white.
        QVERIFY(inkBox(page, page.rect(), qRgb(255, 255, 255)).isNull());
    }

    // Exit code 2 stands for a wrong command line and 1 for a well-formed command that could not
    // be carried out, as with the missing book. The file b.tmr is not made by these tests, so the
    // rows that name it and expect 2 also show that the arguments are checked before the book is
    // opened.
    void wrongUse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        const QString o = QStringLiteral("-o");
        QTest::newRow("no output") << QStringList{QStringLiteral("render"), QStringLiteral("b.tmr"), QStringLiteral("--sheet"), QStringLiteral("1")} << 2;
        QTest::newRow("no sheet") << QStringList{QStringLiteral("render"), QStringLiteral("b.tmr"), o, QStringLiteral("x.png")} << 2;
        QTest::newRow("sheet 41") << QStringList{QStringLiteral("render"), QStringLiteral("b.tmr"), QStringLiteral("--sheet"), QStringLiteral("41"), o, QStringLiteral("x.png")} << 2;
        QTest::newRow("unknown output kind") << QStringList{QStringLiteral("calibration"), o, QStringLiteral("x.gif")} << 2;
        QTest::newRow("dpi out of range") << QStringList{QStringLiteral("calibration"), QStringLiteral("--dpi"), QStringLiteral("5000"), o, QStringLiteral("x.png")} << 2;
        // One step past the end of the range; calibrationAtTheRangeEnds shows that the end itself
        // is accepted.
        QTest::newRow("sayu beyond the range") << QStringList{QStringLiteral("calibration"), QStringLiteral("--sayu"), QStringLiteral("10001"), o, QStringLiteral("x.png")} << 2;
        QTest::newRow("jyoge beyond the range") << QStringList{QStringLiteral("render"), QStringLiteral("b.tmr"), QStringLiteral("--sheet"), QStringLiteral("1"), QStringLiteral("--jyoge"), QStringLiteral("-10001"), o, QStringLiteral("x.png")} << 2;
        // This is the largest 32-bit integer. It still parses as a number, so the range check has
        // to refuse it.
        QTest::newRow("sayu 32-bit") << QStringList{QStringLiteral("calibration"), QStringLiteral("--sayu"), QStringLiteral("2147483647"), o, QStringLiteral("x.png")} << 2;
        QTest::newRow("missing book") << QStringList{QStringLiteral("render"), QStringLiteral("/nonexistent.tmr"), QStringLiteral("--sheet"), QStringLiteral("1"), o, QStringLiteral("x.png")} << 1;
    }

    void wrongUse()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const Result r = runCli(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY(!r.err.isEmpty());
        // Searching a string list with a regular expression matches whole entries, so this finds
        // the option itself; -1 means the row does not use one, and then any error text is enough.
        const qsizetype at = args.indexOf(QRegularExpression(QStringLiteral("--(sayu|jyoge)")));
        if (at >= 0)
            QVERIFY2(r.err.contains(QStringLiteral("%1 needs a whole number from -10000 to 10000").arg(args[at])),
                     qPrintable(r.err));
    }
};

// The main function made here sets up the Qt application before the tests start. The moc output
// follows because the class is declared in this .cpp file.
QTEST_MAIN(TestCliRender)
#include "test_clirender.moc"
