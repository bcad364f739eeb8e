// Each printer prints with its own calibration, through a real CUPS scheduler and a CUPS-PDF queue:
// the page that comes out, turned into a picture at 600 dpi by pdftoppm, has the cross, the picture
// area and the key cells where the queue's offset and scale put them; a queue without a section of
// its own prints with [Settei]. And before a print the user hears how many keys will not fit.
#include "cupsbook.h"
#include "clirun.h"
#include "testfiles.h"

#include "model/cp932.h"
#include "model/sheetbookfile.h"
#include "print/printcommand.h"
#include "print/keyfitquestion.h"
#include "print/qprinterdevice.h"
#include "render/sheetpicture.h"
#include "settings/inifile.h"
#include "scripteddesktop.h"
#include "scriptedprintdialogs.h"

#include <QImageReader>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace cs;
using namespace cupstest;

namespace {

bool isInk(QRgb p)
{
    return qGray(p) < 128;
}

// The first and last pixel of a row (or a column) for which `is` holds, within [from, to].
template <typename Is>
QPair<int, int> span(const QImage& page, bool row, int at, int from, int to, Is is)
{
    int first = -1;
    int last = -1;
    for (int i = from; i <= to; ++i) {
        const QRgb p = row ? page.pixel(i, at) : page.pixel(at, i);
        if (is(p)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    return {first, last};
}

// Where the sheet's parts lie on a 600 dpi page: the cross's centre, the picture area and the
// background of key position 1, each edge as the first and the last pixel of its colour.
struct Placement {
    int crossX, crossY;
    int pictureLeft, pictureRight, pictureTop, pictureBottom;
    int keyLeft, keyRight, keyTop, keyBottom;
};

QString compare(const Placement& seen, const Placement& expected)
{
    const int m = 2;  // the filter chain may move an edge by a pixel or two
    const int* s = &seen.crossX;
    const int* e = &expected.crossX;
    const char* names[] = {"cross x", "cross y", "picture left", "picture right", "picture top", "picture bottom",
                           "key left", "key right", "key top", "key bottom"};
    QStringList wrong;
    for (int i = 0; i < 10; ++i)
        if (std::abs(s[i] - e[i]) > m)
            wrong << QStringLiteral("%1 %2, expected %3").arg(QLatin1String(names[i])).arg(s[i]).arg(e[i]);
    return wrong.join(QStringLiteral("; "));
}

Placement measure(const QImage& page, const Placement& expected)
{
    Placement p{};
    // The cross's arms: the vertical one 2 mm above the centre, the horizontal one 2 mm left of it.
    const auto v = span(page, true, expected.crossY - 47, expected.crossX - 100, expected.crossX + 100, isInk);
    p.crossX = (v.first + v.second) / 2;
    const auto h = span(page, false, expected.crossX - 47, expected.crossY - 100, expected.crossY + 100, isInk);
    p.crossY = (h.first + h.second) / 2;
    const auto picture = [](QRgb c) { return near(c, PictureColour); };
    // A row near the picture's top and a column near its left edge cross no key cell.
    const auto across = span(page, true, expected.pictureTop + 30, 0, page.width() - 1, picture);
    const auto down = span(page, false, expected.pictureLeft + 30, 0, page.height() - 1, picture);
    p.pictureLeft = across.first;
    p.pictureRight = across.second;
    p.pictureTop = down.first;
    p.pictureBottom = down.second;
    const auto key = [](QRgb c) { return near(c, KeyColour); };
    const int keyMiddleY = (expected.keyTop + expected.keyBottom) / 2;
    const int keyMiddleX = (expected.keyLeft + expected.keyRight) / 2;
    const auto keyAcross = span(page, true, keyMiddleY, 0, page.width() - 1, key);
    const auto keyDown = span(page, false, keyMiddleX, 0, page.height() - 1, key);
    p.keyLeft = keyAcross.first;
    p.keyRight = keyAcross.second;
    p.keyTop = keyDown.first;
    p.keyBottom = keyDown.second;
    return p;
}

// Worked out from the geometry at 600 dpi: a position x mm from the page origin (26.5, 39.9) lands
// at 600 * (origin + x * scale) / 25.4, rounded; the last pixel of an area is one before its edge.
// Sayu 30 and Jyoge -50 put the cross 3 mm right and 5 mm down.
const Placement OffsetOnly{697, 1061, 1087, 3779, 1120, 6276, 1209, 1619, 3783, 3959};
// The same offset with ScaleX 10100 and ScaleY 9900: everything but the page origin moves in
// proportion (the cross by 0.03 mm and -0.05 mm, which rounds to pixels 698 and 1059).
const Placement Scaled{698, 1059, 1091, 3810, 1118, 6222, 1215, 1629, 3755, 3929};

} // namespace

class TestPrintCalibrationCups : public CupsBookTest {
    Q_OBJECT

    QByteArray settings(bool ownSection) const
    {
        if (ownSection)
            return "[Settei]\r\nSayu=-40\r\nJyoge=70\r\n[Settei:" + queue_.name().toUtf8()
                   + "]\r\nSayu=30\r\nJyoge=-50\r\nScaleX=10100\r\nScaleY=9900\r\n";
        return "[Settei]\r\nSayu=30\r\nJyoge=-50\r\n[Settei:SomeOtherQueue]\r\nSayu=0\r\nJyoge=0\r\nScaleX=10500\r\n";
    }

private slots:
    void initTestCase()
    {
        if (!setUpQueueAndBook(QStringLiteral("CardScriberCalib")))
            return;
        QVERIFY(saveBook());
    }

    void cleanupTestCase() { queue_.tearDown(); }

    // The command line prints with the named queue's calibration; --sayu and --jyoge replace its
    // offset and leave its scale.
    void commandLineUsesTheQueuesCalibration_data()
    {
        QTest::addColumn<bool>("ownSection");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("scaled");
        QTest::newRow("the queue's own section") << true << QStringList() << true;
        QTest::newRow("a queue without one uses [Settei]") << false << QStringList() << false;
        QTest::newRow("options replace the offset, the scale stays")
            << true << QStringList{QStringLiteral("--sayu"), QStringLiteral("30"), QStringLiteral("--jyoge"), QStringLiteral("-50")}
            << true;
    }

    void commandLineUsesTheQueuesCalibration()
    {
        QFETCH(bool, ownSection);
        QFETCH(QStringList, options);
        QFETCH(bool, scaled);
        QByteArray ini = settings(ownSection);
        if (!options.isEmpty())
            ini.replace("Sayu=30\r\nJyoge=-50\r\nScale", "Sayu=99\r\nJyoge=99\r\nScale");
        QVERIFY(test::writeFile(path(QStringLiteral("Cardscriber.ini")), ini));
        const test::CliResult r = test::runCli(QStringList{QStringLiteral("print"), bookPath_, QStringLiteral("--sheet"),
                                                           QStringLiteral("2"), QStringLiteral("--printer"), queue_.name()}
                                               + options);
        QFile::remove(path(QStringLiteral("Cardscriber.ini")));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString out = QString::fromUtf8(r.out).trimmed();
        QVERIFY2(out.startsWith(queue_.name() + QLatin1Char('-')), qPrintable(out));
        const QString pdf = queue_.waitForPdf(out.mid(queue_.name().size() + 1).toInt());
        QVERIFY2(!pdf.isEmpty(), "the job did not complete into a PDF");
        const Placement& expected = scaled ? Scaled : OffsetOnly;
        const QString problem = compare(measure(rasterise(pdf), expected), expected);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The program's print looks the calibration up for the printer the dialog chose; the
    // calibration page comes out with its rulers scaled the same way.
    void programUsesTheChosenPrintersCalibration_data()
    {
        QTest::addColumn<bool>("ownSection");
        QTest::addColumn<bool>("calibrationPage");
        QTest::newRow("sheet, own section") << true << false;
        QTest::newRow("sheet, shared") << false << false;
        QTest::newRow("calibration page, own section") << true << true;
    }

    void programUsesTheChosenPrintersCalibration()
    {
        QFETCH(bool, ownSection);
        QFETCH(bool, calibrationPage);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue_.name());
        QVERIFY(printer.isValid());
        QPrinterDevice::prepareA4Portrait(printer);
        QPrinterDevice device(printer);
        QCOMPARE(device.queueName(), queue_.name());
        test::ScriptedPrintDialogs dialogs;
        dialogs.answer = PrintChoice{&device, 1};
        test::ScriptedDesktop scripted;
        Desktop desktop = scripted.desktop();
        desktop.printDialogs = &dialogs;
        PrintRequest request;
        request.what = calibrationPage ? PrintRequest::What::Calibration : PrintRequest::What::Sheet;
        request.source = sheetTwo();
        request.calibrations = readPrintCalibrations(IniFile::fromBytes(settings(ownSection)));
        QVERIFY(runPrintCommand(request, desktop).ok);
        VERIFY_DESKTOP(scripted);
        QCOMPARE(device.jobIds().size(), 1);
        const QString pdf = queue_.waitForPdf(device.jobIds().first());
        QVERIFY2(!pdf.isEmpty(), "the job did not complete into a PDF");
        const QImage page = rasterise(pdf);
        const Placement& expected = ownSection ? Scaled : OffsetOnly;
        if (!calibrationPage) {
            const QString problem = compare(measure(page, expected), expected);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            return;
        }
        // The across ruler's end ticks: 600 * (26.5 + (3 + 15) * 1.01) / 25.4 = 1055.4 and
        // 600 * (26.5 + (3 + 115) * 1.01) / 25.4 = 3441.3; 100 mm times 1.01 apart.
        const auto ruler = span(page, true, expected.crossY - 40, 900, 3600, [](QRgb c) { return !near(c, qRgb(255, 255, 255)); });
        QVERIFY2(std::abs(ruler.first - 1055) <= 3 && std::abs(ruler.second - 3441) <= 3,
                 qPrintable(QStringLiteral("%1..%2").arg(ruler.first).arg(ruler.second)));
    }

    // Before a sheet is printed the user hears how many of its keys will not fit on the chosen
    // printer's paper, and may print them so or not.
    void keysThatDoNotFitAreCountedBeforePrinting_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("print them so") << Answer::Ok;
        QTest::newRow("do not print") << Answer::Cancel;
    }

    void keysThatDoNotFitAreCountedBeforePrinting()
    {
        QFETCH(Answer, answer);
        SheetBook book = book_;
        const QByteArray tooLong = cp932::encode(QStringLiteral("総務部長室前廊下")).value();
        book.sheets[2].keys[3].line1 = tooLong;
        book.sheets[2].keys[17].line2 = tooLong;
        SheetSource source = sheetTwo();
        source.book = &book;
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue_.name());
        QPrinterDevice::prepareA4Portrait(printer);
        QPrinterDevice device(printer);
        test::ScriptedPrintDialogs dialogs;
        dialogs.answer = PrintChoice{&device, 1};
        test::ScriptedDesktop scripted;
        scripted.expect(test::ScriptedDesktop::Kind::WarningOkCancel, KeysDoNotFitQuestion.arg(2), answer);
        Desktop desktop = scripted.desktop();
        desktop.printDialogs = &dialogs;
        const QList<int> before = queue_.jobs();
        const PrintOutcome outcome = printSheet(source, PrintCalibrations(), desktop);
        VERIFY_DESKTOP(scripted);
        QVERIFY(outcome.ok);
        QCOMPARE(outcome.jobsDone, answer == Answer::Ok ? 1 : 0);
        QCOMPARE(device.jobIds().size(), answer == Answer::Ok ? 1 : 0);
        if (answer == Answer::Ok)
            QVERIFY(!queue_.waitForPdf(device.jobIds().first()).isEmpty());
        else
            QCOMPARE(queue_.jobs(), before);
    }
};

QTEST_MAIN(TestPrintCalibrationCups)
#include "test_printcalibration.moc"
