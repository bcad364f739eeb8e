// Printing end to end through a real CUPS scheduler and a CUPS-PDF queue: the PDF that comes out
// of the queue, turned into a picture by pdftoppm, has the sheet where the paper needs it.
#include "cupsqueue.h"
#include "clirun.h"
#include "testfiles.h"

#include "model/cp932.h"
#include "model/sheetbookfile.h"
#include "print/previewwindow.h"
#include "print/printcommand.h"
#include "print/printjobs.h"
#include "print/qprinterdevice.h"
#include "render/sheetpicture.h"
#include "scripteddesktop.h"
#include "scriptedjobdialogs.h"
#include "scriptedprintdialogs.h"

#include <QImageReader>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace cs;
using namespace printtest;

namespace {

const QRgb PictureColour = qRgb(0x20, 0xA0, 0x60);
const QRgb KeyColour = qRgb(0xE0, 0x30, 0x90);
const QRgb WhitePaper = qRgb(255, 255, 255);
const QRgb BlackInk = qRgb(0, 0, 0);

// A printer whose printable area on A4 begins 36 points from the left edge and 54 from the top
// (300 and 450 pixels at 600 dpi), and ends 9 from the right and 18 from the bottom: an origin
// taken from any other margin than the left and the top one lands elsewhere.
const QByteArray UnequalMarginsA4("*ImageableArea A4/A4: \"36 18 586 788\"");
constexpr int MarginLeftPixels = 300;
constexpr int MarginTopPixels = 450;

QByteArray sjis(const QString& text)
{
    return cp932::encode(text).value();
}

bool near(QRgb a, QRgb b)
{
    const int t = 24;  // the filter chain may blend colours a little
    return std::abs(qRed(a) - qRed(b)) <= t && std::abs(qGreen(a) - qGreen(b)) <= t && std::abs(qBlue(a) - qBlue(b)) <= t;
}

// Where the picture colour lies on the page, to tell a shifted print from a broken one.
QString pictureSpan(const QImage& page)
{
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = 0; y < page.height(); y += 2) {
        for (int x = 0; x < page.width(); x += 2) {
            if (near(page.pixel(x, y), PictureColour)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    return x1 < 0 ? QStringLiteral("nothing") : QStringLiteral("(%1, %2)..(%3, %4)").arg(x0).arg(y0).arg(x1).arg(y1);
}

// The picture area, the cross and the background of key position 1 at 600 dpi, moved by (dx, dy);
// empty when all are in place, else the first point that is not.
QString misplaced(const QImage& page, int dx, int dy)
{
    if (page.isNull())
        return QStringLiteral("no page");
    if (std::abs(page.width() - 4961) > 3 || std::abs(page.height() - 7016) > 3)
        return QStringLiteral("page of %1 x %2").arg(page.width()).arg(page.height());
    const int m = 2;  // the filter chain may move an edge by a pixel or two
    struct Probe {
        int x, y;
        QRgb colour;
    };
    const Probe probes[] = {
        {1016 + m, 1002 + m, PictureColour}, {1016 + 2692 - m, 1002 + 5156 - m, PictureColour},
        {1016 - 1 - m, 1002 + m, WhitePaper},     {1016 + m, 1002 - 1 - m, WhitePaper},
        {1016 + 2693 + m, 1102, WhitePaper},      {1116, 1002 + 5157 + m, WhitePaper},
        {520, 942, BlackInk},                   {520, 943, BlackInk},
        {520, 941 - 1 - m, WhitePaper},           {520, 944 + 1 + m, WhitePaper},
        {508 + m, 943, BlackInk},               {508 - 1 - m, 943, WhitePaper},
        {744 - m, 943, BlackInk},               {744 + 1 + m, 943, WhitePaper},
        {626, 824 + m, BlackInk},               {626, 1060 - m, BlackInk},
        {626, 824 - 1 - m, WhitePaper},           {626, 1061 + m, WhitePaper},
        {1139 + m, 3665 + m, KeyColour},     {1549 - m, 3841 - m, KeyColour},
        {1139 - 1 - m, 3700, PictureColour}, {1300, 3664 - m, PictureColour},
    };
    for (const Probe& p : probes) {
        const QRgb seen = page.pixel(p.x + dx, p.y + dy);
        if (!near(seen, p.colour))
            return QStringLiteral("(%1, %2) is #%3, expected #%4; the picture colour spans %5")
                .arg(p.x + dx).arg(p.y + dy).arg(seen & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                .arg(p.colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).arg(pictureSpan(page));
    }
    return {};
}

} // namespace

class TestPrintCups : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString bookPath_;
    SheetBook book_;
    CupsPdfQueue queue_;
    QString marginQueue_;  // a queue with unequal margins, or empty where it could not be added

    QString path(const QString& name) const { return dir_.filePath(name); }

    // The page (the first unless named) at 600 dpi.
    QImage rasterise(const QString& pdf, int pageNumber = 1)
    {
        const QString prefix = path(QStringLiteral("raster"));
        QFile::remove(prefix + QStringLiteral(".png"));
        int code = 0;
        const QString page = QString::number(pageNumber);
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-png"),
                                             QStringLiteral("-f"), page, QStringLiteral("-l"), page,
                                             QStringLiteral("-singlefile"), pdf, prefix}, &code);
        if (code != 0)
            return {};
        QImageReader reader(prefix + QStringLiteral(".png"));
        reader.setAllocationLimit(0);
        return reader.read();
    }

    static int pageCount(const QString& pdf)
    {
        const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    // The points where two pages differ by more than the filter chain's blending; empty when none.
    static QString difference(const QImage& a, const QImage& b)
    {
        if (a.isNull() || a.size() != b.size())
            return QStringLiteral("pages of %1 x %2 and %3 x %4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
        int differing = 0;
        QPoint first;
        for (int y = 0; y < a.height(); y += 2) {
            for (int x = 0; x < a.width(); x += 2) {
                if (!near(a.pixel(x, y), b.pixel(x, y)) && differing++ == 0)
                    first = QPoint(x, y);
            }
        }
        return differing == 0 ? QString()
                              : QStringLiteral("%1 points differ, the first at (%2, %3)").arg(differing).arg(first.x()).arg(first.y());
    }

    // The one job the command line printed for `args`, as a PDF the queue wrote.
    QString printedPdf(const QStringList& args)
    {
        const test::CliResult r = test::runCli(QStringList{QStringLiteral("print"), bookPath_, QStringLiteral("--printer"),
                                                           queue_.name(), QStringLiteral("--sayu"), QStringLiteral("0"),
                                                           QStringLiteral("--jyoge"), QStringLiteral("0")}
                                               + args);
        if (r.code != 0 || printedJobs(r.out).size() != 1) {
            qWarning("%s", qPrintable(r.err));
            return {};
        }
        return queue_.waitForPdf(printedJobs(r.out).first());
    }

    // The job numbers the command line wrote, QUEUE-ID a line.
    QList<int> printedJobs(const QByteArray& out)
    {
        QList<int> ids;
        for (const QByteArray& line : out.split('\n')) {
            const QString text = QString::fromUtf8(line).trimmed();
            if (text.startsWith(queue_.name() + QLatin1Char('-')))
                ids << text.mid(queue_.name().size() + 1).toInt();
        }
        return ids;
    }

private slots:
    void initTestCase()
    {
        const QString problem = queue_.setUp(QStringLiteral("CardScriberTest%1").arg(getpid()));
        if (!problem.isEmpty()) {
            if (qEnvironmentVariable("CI") == QStringLiteral("true"))
                QFAIL(qPrintable(QStringLiteral("CI must print through CUPS, but %1").arg(problem)));
            QSKIP(qPrintable(QStringLiteral("printing through CUPS cannot be tested here: %1").arg(problem)));
        }
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(PictureColour);
        QVERIFY(picture.save(path(QStringLiteral("one colour.bmp")), "BMP"));
        DocumentState state;
        resetBook(book_, state);
        Sheet& sheet = book_.sheets[2];
        sheet.phoneType = PhoneType::Buttons30;
        sheet.backgroundImageFile = sjis(path(QStringLiteral("one colour.bmp")));
        sheet.keys[1].backColor = qRed(KeyColour) | (qGreen(KeyColour) << 8) | (qBlue(KeyColour) << 16);
        sheet.keys[1].line1 = sjis(QStringLiteral("内線 1"));
        sheet.name = sjis(QStringLiteral("営業部"));
        // A second sheet in use, without a picture and with a key of another colour.
        Sheet& third = book_.sheets[3];
        third.phoneType = PhoneType::Buttons30;
        third.keys[1].backColor = 0x00A000u;
        third.keys[1].line1 = sjis(QStringLiteral("内線 3"));
        third.name = sjis(QStringLiteral("総務部"));
        bookPath_ = path(QStringLiteral("book.tmr"));
        QVERIFY(!writeSheetBook(bookPath_, book_).has_value());
        QVERIFY(QDir::setCurrent(dir_.path()));

        QFile cupsPdf(CupsPdfQueue::cupsPdfPpd());
        QVERIFY(cupsPdf.open(QIODevice::ReadOnly));
        QByteArray ppd = cupsPdf.readAll();
        const QByteArray fullPage("*ImageableArea A4/A4: \"0 0 595 842\"");
        QVERIFY2(ppd.contains(fullPage), "the CUPS-PDF driver no longer describes A4 as printable to the edge");
        ppd.replace(fullPage, UnequalMarginsA4);
        QVERIFY(test::writeFile(path(QStringLiteral("margins.ppd")), ppd));
        const QString name = QStringLiteral("CardScriberMargins%1").arg(getpid());
        const QString problem2 = queue_.addQueue(name, path(QStringLiteral("margins.ppd")));
        QVERIFY2(problem2.isEmpty(), qPrintable(problem2));
        marginQueue_ = name;
    }

    SheetSource sheetTwo() const
    {
        SheetSource source;
        source.book = &book_;
        source.currentSheet = 2;
        source.keyNumberOffset = keyNumberOffsetFor(book_.sheets[2].phoneType);
        source.sheetPicture = composeSheetPicture(book_.sheets[2]).image;
        return source;
    }

    void cleanupTestCase() { queue_.tearDown(); }

    void cliPrintsTheSheet_data()
    {
        QTest::addColumn<QStringList>("calibration");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("no calibration") << QStringList() << QByteArray() << 0 << 0;
        // Sayu moves the print right, Jyoge up: 3 mm right and 5 mm down are 71 and 118 pixels.
        QTest::newRow("sayu 30, jyoge -50") << QStringList{QStringLiteral("--sayu"), QStringLiteral("30"),
                                                           QStringLiteral("--jyoge"), QStringLiteral("-50")}
                                            << QByteArray() << 71 << 118;
        QTest::newRow("from Cardscriber.ini") << QStringList() << QByteArray("[Settei]\r\nSayu=30\r\nJyoge=-50\r\n") << 71 << 118;
        QTest::newRow("options before the file") << QStringList{QStringLiteral("--sayu"), QStringLiteral("0"),
                                                                QStringLiteral("--jyoge"), QStringLiteral("0")}
                                                 << QByteArray("[Settei]\r\nSayu=30\r\nJyoge=-50\r\n") << 0 << 0;
    }

    void cliPrintsTheSheet()
    {
        QFETCH(QStringList, calibration);
        QFETCH(QByteArray, settings);
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFile::remove(path(QStringLiteral("Cardscriber.ini")));
        if (!settings.isEmpty())
            QVERIFY(test::writeFile(path(QStringLiteral("Cardscriber.ini")), settings));
        const test::CliResult r = test::runCli(QStringList{QStringLiteral("print"), bookPath_, QStringLiteral("--sheet"),
                                                           QStringLiteral("2"), QStringLiteral("--printer"), queue_.name()}
                                               + calibration);
        QFile::remove(path(QStringLiteral("Cardscriber.ini")));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QList<int> jobs = printedJobs(r.out);
        QCOMPARE(jobs.size(), 1);
        const QString pdf = queue_.waitForPdf(jobs.first());
        QVERIFY2(!pdf.isEmpty(), "the job did not complete into a PDF");
        const QImage page = rasterise(pdf);
        const QString problem = misplaced(page, dx, dy);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void programPrinterPrintsTheSheet()
    {
        // The program's own printer: a QPrinter on the queue, as the print dialog leaves it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue_.name());
        QVERIFY(printer.isValid());
        QPrinterDevice::prepareA4Portrait(printer);
        QPrinterDevice device(printer);
        const QList<int> before = queue_.jobs();
        const PrintOutcome outcome = printSheetCopies(device, sheetTwo(), PrintOffset{30, -50}, 1, nullptr);
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QCOMPARE(outcome.jobsDone, 1);
        QList<int> added = queue_.jobs();
        for (int id : before)
            added.removeAll(id);
        QCOMPARE(added.size(), 1);
        const QString pdf = queue_.waitForPdf(added.first());
        QVERIFY2(!pdf.isEmpty(), "the job did not complete into a PDF");
        const QString problem = misplaced(rasterise(pdf), 71, 118);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void threeCopiesAreThreeJobs()
    {
        const test::CliResult r = test::runCli({QStringLiteral("print"), bookPath_, QStringLiteral("--sheet"), QStringLiteral("2"),
                                                QStringLiteral("--printer"), queue_.name(), QStringLiteral("--copies"),
                                                QStringLiteral("3")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QList<int> jobs = printedJobs(r.out);
        QCOMPARE(jobs.size(), 3);
        QCOMPARE(QSet<int>(jobs.begin(), jobs.end()).size(), 3);
        for (int job : jobs) {
            const QString pdf = queue_.waitForPdf(job);
            QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("job %1 did not complete").arg(job)));
            QVERIFY(queue_.completed(job));
        }
    }

    void calibrationCopiesCycleColours()
    {
        const test::CliResult r = test::runCli({QStringLiteral("print"), QStringLiteral("--calibration"),
                                                QStringLiteral("--printer"), queue_.name(), QStringLiteral("--copies"),
                                                QStringLiteral("3"), QStringLiteral("--sayu"), QStringLiteral("0"),
                                                QStringLiteral("--jyoge"), QStringLiteral("0")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QList<int> jobs = printedJobs(r.out);
        QCOMPARE(jobs.size(), 3);
        const QRgb colours[] = {qRgb(0, 0, 255), qRgb(50, 205, 50), qRgb(255, 0, 0)};
        for (int i = 0; i < 3; ++i) {
            const QImage page = rasterise(queue_.waitForPdf(jobs[i]));
            QVERIFY(!page.isNull());
            QVERIFY2(near(page.pixel(520, 943), colours[i]), qPrintable(QString::number(page.pixel(520, 943), 16)));
            QVERIFY2(near(page.pixel(626, 900), colours[i]), qPrintable(QString::number(i)));
            QVERIFY(near(page.pixel(1016 + 10, 1002 + 10), WhitePaper));
        }
    }

    // A range is one job of a page per sheet in the order given, and each page is what the sheet
    // printed alone gives.
    void aRangeIsOneJobOfThePagesInOrder()
    {
        const QString range = printedPdf({QStringLiteral("--sheets"), QStringLiteral("3,2")});
        QVERIFY2(!range.isEmpty(), "the range job did not complete into a PDF");
        QCOMPARE(pageCount(range), 2);
        const QImage first = rasterise(range, 1);
        const QImage second = rasterise(range, 2);
        QVERIFY2(misplaced(second, 0, 0).isEmpty(), qPrintable(misplaced(second, 0, 0)));
        QVERIFY(!misplaced(first, 0, 0).isEmpty());
        const QString two = printedPdf({QStringLiteral("--sheet"), QStringLiteral("2")});
        const QString three = printedPdf({QStringLiteral("--sheet"), QStringLiteral("3")});
        QVERIFY(!two.isEmpty() && !three.isEmpty());
        const QString firstDiffers = difference(first, rasterise(three));
        QVERIFY2(firstDiffers.isEmpty(), qPrintable(firstDiffers));
        const QString secondDiffers = difference(second, rasterise(two));
        QVERIFY2(secondDiffers.isEmpty(), qPrintable(secondDiffers));
        // The two sheets differ, so equal pages are the right ones.
        QVERIFY(!difference(first, second).isEmpty());
    }

    // The program's printer: a cancel in the progress window leaves nothing queued, and the
    // next print of the range is one job of its pages.
    void aCancelledJobLeavesNothingQueued()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue_.name());
        QVERIFY(printer.isValid());
        QPrinterDevice::prepareA4Portrait(printer);
        QPrinterDevice device(printer);
        test::ScriptedPrintDialogs dialogs;
        PrintChoice choice{&device, 1};
        choice.fromPage = 2;
        choice.toPage = 3;
        dialogs.answer = choice;
        test::ScriptedJobDialogs jobs;
        jobs.cancelAt = 1;
        test::ScriptedDesktop scripted;
        scripted.expect(test::ScriptedDesktop::Kind::WarningOkCancel, noBackgroundQuestion(1, 2), Answer::Ok);
        Desktop desktop = scripted.desktop();
        desktop.printDialogs = &dialogs;
        desktop.jobs = &jobs;
        const QList<int> before = queue_.jobs();
        const PrintOutcome cancelled = printSheet(sheetTwo(), PrintOffset{}, desktop, dir_.path());
        VERIFY_DESKTOP(scripted);
        QCOMPARE(cancelled.failure, PrintFailure::Cancelled);
        QCOMPARE(jobs.steps, (QList<int>{0, 1}));
        QVERIFY(device.jobIds().isEmpty());
        QCOMPARE(queue_.jobs(), before);

        jobs.cancelAt = -1;
        scripted.expect(test::ScriptedDesktop::Kind::WarningOkCancel, noBackgroundQuestion(1, 2), Answer::Ok);
        const PrintOutcome printed = printSheet(sheetTwo(), PrintOffset{}, desktop, dir_.path());
        VERIFY_DESKTOP(scripted);
        QVERIFY2(printed.ok, qPrintable(printed.error));
        QCOMPARE(device.jobIds().size(), 1);
        QList<int> added = queue_.jobs();
        for (int id : before)
            added.removeAll(id);
        QCOMPARE(added, device.jobIds());
        const QString pdf = queue_.waitForPdf(added.first());
        QVERIFY2(!pdf.isEmpty(), "the job did not complete into a PDF");
        QCOMPARE(pageCount(pdf), 2);
        QVERIFY2(misplaced(rasterise(pdf, 1), 0, 0).isEmpty(), qPrintable(misplaced(rasterise(pdf, 1), 0, 0)));
    }

    // The pages of a job wait in a file of the temporary folder until the last one is drawn: a
    // folder that takes no file, or a disk that fills up, is told in Japanese and hands nothing over.
    void aSpoolThatCannotBeWrittenSubmitsNothing_data()
    {
        QTest::addColumn<bool>("commandLine");
        QTest::addColumn<QString>("fault");
        for (const bool commandLine : {true, false}) {
            const char* device = commandLine ? "command line" : "the program's printer";
            for (const char* fault : {"no such folder", "a folder that takes no file", "disk full"})
                QTest::addRow("%s, %s", device, fault) << commandLine << QString::fromLatin1(fault);
        }
    }

    void aSpoolThatCannotBeWrittenSubmitsNothing()
    {
        QFETCH(bool, commandLine);
        QFETCH(QString, fault);
        QTemporaryDir spool;
        QString folder = spool.path();
        if (fault == QStringLiteral("no such folder"))
            folder = spool.filePath(QStringLiteral("missing"));
        else if (fault == QStringLiteral("a folder that takes no file"))
            folder = QStringLiteral("/proc");  // not even root makes a file there
        const QByteArray oldTmp = qgetenv("TMPDIR");
        const auto restoreTmp = qScopeGuard([&] { qputenv("TMPDIR", oldTmp); });
        qputenv("TMPDIR", QFile::encodeName(folder));
        rlimit oldLimit{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        const auto restore = [&] {
            setrlimit(RLIMIT_FSIZE, &oldLimit);
            std::signal(SIGXFSZ, oldSignal);
        };
        auto restoreLimit = qScopeGuard(restore);
        if (fault == QStringLiteral("disk full")) {
            // Files of this process end at 4 KiB, far less than a page.
            rlimit small = oldLimit;
            small.rlim_cur = 4096;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        }

        const QList<int> before = queue_.jobs();
        SheetJob job;
        job.sheets = {2, 3};
        job.source = [this](int sheet) { return printedSheet(book_, sheet, dir_.path()); };
        PrintOutcome outcome;
        QList<int> given;
        if (commandLine) {
            CupsDevice device(queue_.name());
            outcome = printSheetsJob(device, job, nullptr);
            given = device.jobIds();
        } else {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPrinterName(queue_.name());
            QVERIFY(printer.isValid());
            QPrinterDevice::prepareA4Portrait(printer);
            QPrinterDevice device(printer);
            outcome = printSheetsJob(device, job, nullptr);
            given = device.jobIds();
        }
        restore();
        restoreLimit.dismiss();
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.failure, PrintFailure::Device);
        const QString expected = fault == QStringLiteral("disk full")
                                     ? QStringLiteral("印刷データを一時フォルダ %1 に書き込めません。ディスクの空き容量を確かめてください。")
                                     : QStringLiteral("印刷データの一時ファイルを一時フォルダ %1 に作れません。");
        QCOMPARE(outcome.error, expected.arg(folder));
        QVERIFY(given.isEmpty());
        QCOMPARE(queue_.jobs(), before);
        QCOMPARE(QDir(spool.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // No file of a job stays in the temporary folder, printed or cancelled; not even while the
    // job is drawn, so a crash leaves none either.
    void aJobLeavesNoFileInTheTemporaryFolder_data()
    {
        QTest::addColumn<bool>("commandLine");
        QTest::newRow("command line") << true;
        QTest::newRow("the program's printer") << false;
    }

    void aJobLeavesNoFileInTheTemporaryFolder()
    {
        QFETCH(bool, commandLine);
        QTemporaryDir spool;
        const QByteArray oldTmp = qgetenv("TMPDIR");
        const auto restoreTmp = qScopeGuard([&] { qputenv("TMPDIR", oldTmp); });
        qputenv("TMPDIR", QFile::encodeName(spool.path()));
        const auto leftOver = [&] {
            return QDir(spool.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        };
        SheetJob job;
        job.sheets = {2, 3};
        job.source = [this](int sheet) { return printedSheet(book_, sheet, dir_.path()); };
        QStringList seenWhileDrawing;
        int cancelAt = -1;
        const PageStep step = [&](int page) {
            seenWhileDrawing += leftOver();
            return page != cancelAt;
        };
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue_.name());
        QVERIFY(printer.isValid());
        QPrinterDevice::prepareA4Portrait(printer);
        QPrinterDevice programDevice(printer);
        CupsDevice cliDevice(queue_.name());
        PrintDevice& device = commandLine ? static_cast<PrintDevice&>(cliDevice) : programDevice;
        const auto jobIds = [&] { return commandLine ? cliDevice.jobIds() : programDevice.jobIds(); };
        const QList<int> before = queue_.jobs();

        cancelAt = 1;
        const PrintOutcome cancelled = printSheetsJob(device, job, nullptr, step);
        QCOMPARE(cancelled.failure, PrintFailure::Cancelled);
        QCOMPARE(leftOver(), QStringList());
        QCOMPARE(queue_.jobs(), before);

        cancelAt = -1;
        const PrintOutcome printed = printSheetsJob(device, job, nullptr, step);
        QVERIFY2(printed.ok, qPrintable(printed.error));
        QCOMPARE(leftOver(), QStringList());
        QCOMPARE(seenWhileDrawing, QStringList());
        QCOMPARE(jobIds().size(), 1);
        const QString pdf = queue_.waitForPdf(jobIds().first());
        QVERIFY2(!pdf.isEmpty(), "the job did not complete into a PDF");
        QCOMPARE(pageCount(pdf), 2);
        QVERIFY2(misplaced(rasterise(pdf, 1), 0, 0).isEmpty(), qPrintable(misplaced(rasterise(pdf, 1), 0, 0)));
    }

    void listsTheQueue()
    {
        const test::CliResult r = test::runCli({QStringLiteral("print"), QStringLiteral("--list-printers")});
        QCOMPARE(r.code, 0);
        QVERIFY2(QString::fromUtf8(r.out).split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^%1(\\t|$)").arg(queue_.name()))).size() == 1,
                 r.out.constData());
    }

    // The drawing's origin is the corner of the printable area, so the sheet lies on the paper
    // moved by the left and the top margin.
    void unequalMarginsMoveThePrintByTheLeftAndTopMargin_data()
    {
        QTest::addColumn<bool>("commandLine");
        QTest::newRow("command line, through CUPS") << true;
        QTest::newRow("the program's printer") << false;
    }

    void unequalMarginsMoveThePrintByTheLeftAndTopMargin()
    {
        QFETCH(bool, commandLine);
        int job = 0;
        if (commandLine) {
            const test::CliResult r = test::runCli({QStringLiteral("print"), bookPath_, QStringLiteral("--sheet"),
                                                    QStringLiteral("2"), QStringLiteral("--printer"), marginQueue_,
                                                    QStringLiteral("--sayu"), QStringLiteral("0"),
                                                    QStringLiteral("--jyoge"), QStringLiteral("0")});
            QVERIFY2(r.code == 0, qPrintable(r.err));
            const QString out = QString::fromUtf8(r.out).trimmed();
            QVERIFY2(out.startsWith(marginQueue_ + QLatin1Char('-')), qPrintable(out));
            job = out.mid(marginQueue_.size() + 1).toInt();
        } else {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPrinterName(marginQueue_);
            QVERIFY(printer.isValid());
            QPrinterDevice::prepareA4Portrait(printer);
            QPrinterDevice device(printer);
            const PrintOutcome outcome = printSheetCopies(device, sheetTwo(), PrintOffset{}, 1, nullptr);
            QVERIFY2(outcome.ok, qPrintable(outcome.error));
            QCOMPARE(device.jobIds().size(), 1);
            job = device.jobIds().first();
        }
        const QString pdf = queue_.waitForPdf(job, marginQueue_);
        QVERIFY2(!pdf.isEmpty(), "the job did not complete into a PDF");
        const QString problem = misplaced(rasterise(pdf), MarginLeftPixels, MarginTopPixels);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The main window's print, the preview's print and its calibration print all tell the user
    // when the queue refuses the job, with the printer's name and why.
    void theProgramReportsARefusedJob_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("シートの印刷") << QStringLiteral("main window");
        QTest::newRow("印刷(&P)") << QStringLiteral("btnPrint");
        QTest::newRow("基準点の印刷") << QStringLiteral("btnBasePrint");
    }

    void theProgramReportsARefusedJob()
    {
        QFETCH(QString, command);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue_.name());
        QVERIFY(printer.isValid());
        QPrinterDevice::prepareA4Portrait(printer);
        QPrinterDevice device(printer);
        test::ScriptedPrintDialogs dialogs;
        dialogs.answer = PrintChoice{&device, 1};
        test::ScriptedDesktop scripted;
        scripted.expect(test::ScriptedDesktop::Kind::Error);
        Desktop desktop = scripted.desktop();
        desktop.printDialogs = &dialogs;
        PrintCalibrations calibrations;
        const QList<int> before = queue_.jobs();
        queue_.setAccepting(false);
        if (command == QStringLiteral("main window")) {
            printSheet(sheetTwo(), calibrations, desktop);
        } else {
            QTemporaryDir work;  // the preview keeps its settings there, not beside the command line's
            PreviewSetup setup;
            setup.desktop = desktop;
            setup.sheet = [this] { return sheetTwo(); };
            setup.calibrations = &calibrations;
            setup.workDir = work.path() + QLatin1Char('/');
            setup.lockPath = work.filePath(QStringLiteral("QjoyvBeod7.lock"));
            TfrmPreview preview(std::move(setup));
            preview.show();
            preview.findChild<QPushButton*>(command)->click();
            preview.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
        }
        queue_.setAccepting(true);
        VERIFY_DESKTOP(scripted);
        const QString told = scripted.calls.isEmpty() ? QString() : scripted.calls.last().text;
        QVERIFY2(told.contains(queue_.name()), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("印刷の受け付けが停止されています")), qPrintable(told));
        QCOMPARE(queue_.jobs(), before);
        QVERIFY(device.jobIds().isEmpty());
        QCOMPARE(scripted.busyDepth, 0);
    }

    void refusedJobsFail_data()
    {
        QTest::addColumn<bool>("reject");
        QTest::addColumn<QString>("printer");
        QTest::newRow("queue not accepting jobs") << true << QString();
        QTest::newRow("no such queue") << false << QStringLiteral("NoSuchQueue%1").arg(getpid());
    }

    void refusedJobsFail()
    {
        QFETCH(bool, reject);
        QFETCH(QString, printer);
        if (printer.isEmpty())
            printer = queue_.name();
        if (reject)
            queue_.setAccepting(false);
        const QList<int> before = queue_.jobs();
        const test::CliResult sheet = test::runCli({QStringLiteral("print"), bookPath_, QStringLiteral("--sheet"),
                                                    QStringLiteral("2"), QStringLiteral("--printer"), printer});
        const test::CliResult cross = test::runCli({QStringLiteral("print"), QStringLiteral("--calibration"),
                                                    QStringLiteral("--printer"), printer, QStringLiteral("--copies"),
                                                    QStringLiteral("2")});
        if (reject)
            queue_.setAccepting(true);
        for (const test::CliResult& r : {sheet, cross}) {
            QCOMPARE(r.code, 3);
            QVERIFY2(r.err.contains(printer), qPrintable(r.err));
            QVERIFY(r.out.isEmpty());
        }
        QCOMPARE(queue_.jobs(), before);
    }
};

QTEST_MAIN(TestPrintCups)
#include "test_printcups.moc"
