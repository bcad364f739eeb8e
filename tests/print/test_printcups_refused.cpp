// Print jobs through a real CUPS scheduler that do not come out whole: cancelled, refused by the
// queue, or with a temporary folder that takes no spool file. Nothing is left queued or behind,
// and the user hears why.
#include "clirun.h"
#include "cupsbook.h"

#include "print/previewwindow.h"
#include "print/printcommand.h"
#include "print/printjobs.h"
#include "print/qprinterdevice.h"
#include "scripteddesktop.h"
#include "scriptedjobdialogs.h"
#include "scriptedprintdialogs.h"

#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace cs;
using namespace cupstest;

class TestPrintCupsRefused : public CupsBookTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!setUpQueueAndBook(QStringLiteral("CardScriberRefused")))
            return;
        addNamesAndSheetThree();
        QVERIFY(saveBook());
    }

    void cleanupTestCase() { queue_.tearDown(); }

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

QTEST_MAIN(TestPrintCupsRefused)
#include "test_printcups_refused.moc"
