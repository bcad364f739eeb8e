// Printing end to end through a real CUPS scheduler and a CUPS-PDF queue: the PDF that comes out
// of the queue, turned into a picture by pdftoppm, has the sheet where the paper needs it.
#include "clirun.h"
#include "cupsbook.h"
#include "testfiles.h"

#include "print/printjobs.h"
#include "print/qprinterdevice.h"

#include <QPrinter>
#include <QTest>

using namespace cs;
using namespace cupstest;

namespace {

// A printer whose printable area on A4 begins 36 points from the left edge and 54 from the top
// (300 and 450 pixels at 600 dpi), and ends 9 from the right and 18 from the bottom: an origin
// taken from any other margin than the left and the top one lands elsewhere.
const QByteArray UnequalMarginsA4("*ImageableArea A4/A4: \"36 18 586 788\"");
// The PPD measures the box in points from the lower left corner of a 595 x 842 page. The left
// margin is 36 points, 36 * 600 / 72 = 300 pixels; the top one is 842 - 788 = 54 points, 54 * 600
// / 72 = 450 pixels.
constexpr int MarginLeftPixels = 300;
constexpr int MarginTopPixels = 450;

} // namespace

// The tests share the queues and the saved book that initTestCase prepares. Most of them run the
// command line, read the job numbers from its output, wait for each job's PDF and check the
// picture made of it; two drive a QPrinter directly, so that both ways of printing are held to the
// same positions.
class TestPrintCups : public CupsBookTest {
    Q_OBJECT

    QString marginQueue_;  // a queue with unequal margins, or empty where it could not be added

    // The points where two pages differ by more than the filter chain's blending; empty when none.
    static QString difference(const QImage& a, const QImage& b)
    {
        // Checked first, because the loop below reads both pages at the same coordinates.
        if (a.isNull() || a.size() != b.size())
            return QStringLiteral("pages of %1 x %2 and %3 x %4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
        int differing = 0;
        QPoint first;
        // Every second pixel both ways, a quarter of the page, keeps the comparison of 600 dpi
        // pages quick. A difference confined to a single odd row or column goes unnoticed.
        for (int y = 0; y < a.height(); y += 2) {
            for (int x = 0; x < a.width(); x += 2) {
                // The count goes up only where the colours differ, and the old value 0 marks the
                // first such point, which is kept for the message.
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
        // The offsets are given as 0 so that a page printed alone and a page of a range are
        // compared at the same place.
        const test::CliResult r = test::runCli(QStringList{QStringLiteral("print"), bookPath_, QStringLiteral("--printer"),
                                                           queue_.name(), QStringLiteral("--sayu"), QStringLiteral("0"),
                                                           QStringLiteral("--jyoge"), QStringLiteral("0")}
                                               + args);
        // QVERIFY cannot be used in a function that returns a value, so a failure is logged and
        // reported as an empty path, which the callers check.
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
        // The piece after the last line break is empty and fails the prefix test, as does any
        // other line that names no job of this queue.
        for (const QByteArray& line : out.split('\n')) {
            const QString text = QString::fromUtf8(line).trimmed();
            // With a queue named Q, the line "Q-12" gives 12. Jobs of the margin queue do not
            // match, so its test reads the number itself.
            if (text.startsWith(queue_.name() + QLatin1Char('-')))
                ids << text.mid(queue_.name().size() + 1).toInt();
        }
        return ids;
    }

private slots:
    void initTestCase()
    {
        if (!setUpQueueAndBook(QStringLiteral("CardScriberTest")))
            return;
        // Has to come before saving, since the command line sees only what is in the file.
        addNamesAndSheetThree();
        QVERIFY(saveBook());

        // The second queue uses the CUPS-PDF driver's own description with nothing but the A4
        // printable area changed, so any shift of the print comes from the margins.
        QFile cupsPdf(CupsPdfQueue::cupsPdfPpd());
        QVERIFY(cupsPdf.open(QIODevice::ReadOnly));
        QByteArray ppd = cupsPdf.readAll();
        const QByteArray fullPage("*ImageableArea A4/A4: \"0 0 595 842\"");
        // replace() does nothing when the text is not found; without this check the queue would
        // quietly have no margins and the margin test would fail for an unclear reason.
        QVERIFY2(ppd.contains(fullPage), "the CUPS-PDF driver no longer describes A4 as printable to the edge");
        ppd.replace(fullPage, UnequalMarginsA4);
        QVERIFY(test::writeFile(path(QStringLiteral("margins.ppd")), ppd));
        // The process id keeps the name apart from that of another run on the same scheduler.
        const QString name = QStringLiteral("CardScriberMargins%1").arg(getpid());
        const QString problem2 = queue_.addQueue(name, path(QStringLiteral("margins.ppd")));
        QVERIFY2(problem2.isEmpty(), qPrintable(problem2));
        // Set only once the queue exists, so the name stays empty after a failure.
        marginQueue_ = name;
    }

    // Qt Test calls this even when initTestCase failed, so a set-up that stopped halfway is torn
    // down as well.
    void cleanupTestCase() { queue_.tearDown(); }

    void cliPrintsTheSheet_data()
    {
        QTest::addColumn<QStringList>("calibration");
        QTest::addColumn<QByteArray>("settings");
        // The expected shift in pixels at 600 dpi, positive to the right and down. The settings
        // count tenths of a millimetre: 30 * 600 / 254 = 70.9, so 71, and 50 * 600 / 254 = 118.1,
        // so 118.
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("no calibration") << QStringList() << QByteArray() << 0 << 0;
        // Sayu moves the print right, Jyoge up: 3 mm right and 5 mm down are 71 and 118 pixels.
        QTest::newRow("sayu 30, jyoge -50") << QStringList{QStringLiteral("--sayu"), QStringLiteral("30"),
                                                           QStringLiteral("--jyoge"), QStringLiteral("-50")}
                                            << QByteArray() << 71 << 118;
        // The same values from the settings file must give the same shift as the options above.
        QTest::newRow("from Cardscriber.ini") << QStringList() << QByteArray("[Settei]\r\nSayu=30\r\nJyoge=-50\r\n") << 71 << 118;
        // An option of 0 is a value given, not a missing one: it has to override the file's 30 and
        // -50.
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
        // Rows without settings need the file to be absent, not merely empty of values.
        QFile::remove(path(QStringLiteral("Cardscriber.ini")));
        if (!settings.isEmpty())
            QVERIFY(test::writeFile(path(QStringLiteral("Cardscriber.ini")), settings));
        const test::CliResult r = test::runCli(QStringList{QStringLiteral("print"), bookPath_, QStringLiteral("--sheet"),
                                                           QStringLiteral("2"), QStringLiteral("--printer"), queue_.name()}
                                               + calibration);
        // Removed before the first check on the result, because a failing check leaves the
        // function and the file would then shift the prints of later tests.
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
        // The job is found by comparing the queue before and after, independently of what the
        // device says it sent.
        const QList<int> before = queue_.jobs();
        const PrintOutcome outcome = printSheetCopies(device, sheetTwo(), PrintOffset{30, -50}, 1, nullptr);
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QCOMPARE(outcome.jobsDone, 1);
        QList<int> added = queue_.jobs();
        for (int id : before)
            added.removeAll(id);
        // After the known jobs are taken out exactly one must be left; this also keeps first()
        // below from being called on an empty list.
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
        // A set drops duplicates, so its size shows that the three numbers are all different and
        // not one job named three times.
        QCOMPARE(QSet<int>(jobs.begin(), jobs.end()).size(), 3);
        for (int job : jobs) {
            const QString pdf = queue_.waitForPdf(job);
            QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("job %1 did not complete").arg(job)));
            QVERIFY(queue_.completed(job));
        }
    }

    // Nobody can be asked on the command line: the keys that will not fit are counted on standard
    // error, and the sheet is printed all the same.
    void cliCountsTheKeysThatDoNotFit_data()
    {
        QTest::addColumn<QByteArray>("key1");
        QTest::addColumn<int>("key2Size");
        // How many keys, not lines, are expected in the warning.
        QTest::addColumn<int>("count");  // 0: nothing said
        QTest::newRow("every text fits") << QByteArray("201") << 12 << 0;
        // Thirty wide letters overflow the key's width at the sheet's font size; key 2 still fits
        // at size 12.
        QTest::newRow("one line too wide") << QByteArray(30, 'W') << 12 << 1;
        // Key 2 keeps its short text and is too tall at size 48, so both directions are counted: 1
        // + 1 = 2.
        QTest::newRow("and a text too tall") << QByteArray(30, 'W') << 48 << 2;
    }

    void cliCountsTheKeysThatDoNotFit()
    {
        QFETCH(QByteArray, key1);
        QFETCH(int, key2Size);
        QFETCH(int, count);
        // Changes go into a copy written to a file of its own, so the shared book and its file
        // stay as the other tests expect them.
        cs::SheetBook book = book_;
        cs::Sheet& sheet = book.sheets[3];
        sheet.keys[1].line1 = key1;
        sheet.keys[2].line1 = "202";
        sheet.keys[2].fontSize = key2Size;
        const QString file = path(QStringLiteral("fit.tmr"));
        // The result converts to true when there is an error, hence the negation.
        QVERIFY(!cs::writeSheetBook(file, book));
        const test::CliResult r = test::runCli({QStringLiteral("print"), file, QStringLiteral("--sheet"), QStringLiteral("3"),
                                                QStringLiteral("--printer"), queue_.name()});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString warning = QStringLiteral("print: 文字がキーに収まらないキーが %1 個あります。").arg(count);
        // With nothing to count the warning must be absent altogether, rather than saying 0.
        QVERIFY2(count == 0 ? !r.err.contains(QStringLiteral("収まらない")) : r.err.contains(warning), qPrintable(r.err));
        const QList<int> jobs = printedJobs(r.out);
        QCOMPARE(jobs.size(), 1);
        QVERIFY2(!queue_.waitForPdf(jobs.first()).isEmpty(), "the job did not complete into a PDF");
    }

    void calibrationCopiesCycleColours()
    {
        // No book is named: the calibration page is printed without one.
        const test::CliResult r = test::runCli({QStringLiteral("print"), QStringLiteral("--calibration"),
                                                QStringLiteral("--printer"), queue_.name(), QStringLiteral("--copies"),
                                                QStringLiteral("3"), QStringLiteral("--sayu"), QStringLiteral("0"),
                                                QStringLiteral("--jyoge"), QStringLiteral("0")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QList<int> jobs = printedJobs(r.out);
        QCOMPARE(jobs.size(), 3);
        // In the order of the copies, which is also the order in which the command line writes the
        // job numbers.
        const QRgb colours[] = {qRgb(0, 0, 255), qRgb(50, 205, 50), qRgb(255, 0, 0)};
        for (int i = 0; i < 3; ++i) {
            const QImage page = rasterise(queue_.waitForPdf(jobs[i]));
            QVERIFY(!page.isNull());
            // Without an offset the cross has its centre at 26.5 mm and 39.9 mm, about pixel (626,
            // 943). This point lies on the horizontal arm, 106 pixels left of the centre; the next
            // one lies on the vertical arm, 43 pixels above it.
            QVERIFY2(near(page.pixel(520, 943), colours[i]), qPrintable(QString::number(page.pixel(520, 943), 16)));
            QVERIFY2(near(page.pixel(626, 900), colours[i]), qPrintable(QString::number(i)));
            // (1016, 1002) is the top left corner of a sheet's picture area without an offset. Ten
            // pixels inside it the calibration page must be bare paper.
            QVERIFY(near(page.pixel(1016 + 10, 1002 + 10), WhitePaper));
        }
    }

    // A range is one job of a page per sheet in the order given, and each page is what the sheet
    // printed alone gives.
    void aRangeIsOneJobOfThePagesInOrder()
    {
        // Given in descending order, so that a job with its pages sorted by number would fail.
        const QString range = printedPdf({QStringLiteral("--sheets"), QStringLiteral("3,2")});
        QVERIFY2(!range.isEmpty(), "the range job did not complete into a PDF");
        QCOMPARE(pageCount(range), 2);
        const QImage first = rasterise(range, 1);
        const QImage second = rasterise(range, 2);
        QVERIFY2(misplaced(second, 0, 0).isEmpty(), qPrintable(misplaced(second, 0, 0)));
        // Sheet 3 must not pass for sheet 2, which shows that the check on the second page can
        // tell them apart.
        QVERIFY(!misplaced(first, 0, 0).isEmpty());
        // Each sheet is also printed in a job of its own, with the same zero offsets, as the
        // reference for its page in the range.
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

    void listsTheQueue()
    {
        const test::CliResult r = test::runCli({QStringLiteral("print"), QStringLiteral("--list-printers")});
        QCOMPARE(r.code, 0);
        // The name must be followed by a tab or the end of the line, so a queue whose name merely
        // begins the same way is not counted. Exactly one line may match.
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
        // Both branches leave a job number on the margin queue, and the check after them is
        // shared: the two ways of printing must land on the same spot.
        if (commandLine) {
            const test::CliResult r = test::runCli({QStringLiteral("print"), bookPath_, QStringLiteral("--sheet"),
                                                    QStringLiteral("2"), QStringLiteral("--printer"), marginQueue_,
                                                    QStringLiteral("--sayu"), QStringLiteral("0"),
                                                    QStringLiteral("--jyoge"), QStringLiteral("0")});
            QVERIFY2(r.code == 0, qPrintable(r.err));
            const QString out = QString::fromUtf8(r.out).trimmed();
            QVERIFY2(out.startsWith(marginQueue_ + QLatin1Char('-')), qPrintable(out));
            // What follows the queue's name and the hyphen is the job number; the check above
            // makes sure that this prefix is there.
            job = out.mid(marginQueue_.size() + 1).toInt();
        } else {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPrinterName(marginQueue_);
            QVERIFY(printer.isValid());
            QPrinterDevice::prepareA4Portrait(printer);
            QPrinterDevice device(printer);
            // No offset is wanted here, so that the margins alone account for the shift.
            const PrintOutcome outcome = printSheetCopies(device, sheetTwo(), PrintOffset{}, 1, nullptr);
            QVERIFY2(outcome.ok, qPrintable(outcome.error));
            QCOMPARE(device.jobIds().size(), 1);
            job = device.jobIds().first();
        }
        // The queue has to be named, since this job did not go to the one the other tests print
        // on.
        const QString pdf = queue_.waitForPdf(job, marginQueue_);
        QVERIFY2(!pdf.isEmpty(), "the job did not complete into a PDF");
        // The margins take the place of dx and dy: the whole sheet is expected 300 pixels further
        // right and 450 further down than on the queue that prints to the edge.
        const QString problem = misplaced(rasterise(pdf), MarginLeftPixels, MarginTopPixels);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

// The class is declared in this source file, so the moc output has to be included after it for its
// Q_OBJECT code to be built.
QTEST_MAIN(TestPrintCups)
#include "test_printcups.moc"
