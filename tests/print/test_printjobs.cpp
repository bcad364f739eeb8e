// The print jobs and the main window's print command without a print service: what is asked,
// which jobs start, end or are abandoned, and what each page shows.
#include "printjobfixture.h"
#include "recordingdevice.h"
#include "scripteddesktop.h"
#include "testfiles.h"
#include "scriptedjobdialogs.h"
#include "scriptedprintdialogs.h"

#include "model/cp932.h"
#include "model/sheetrange.h"
#include "print/printcommand.h"
#include "print/printjobs.h"
#include "print/pdfexport.h"
#include "print/rendererlock.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace cs;
using namespace cs::test;
using printtest::RecordingDevice;
using Kind = ScriptedDesktop::Kind;
using printtest::PictureColour;
using Fixture = printtest::OneSheetFixture;

namespace {

// At 96 dpi: the middle of the picture area, and a point on the cross's horizontal stroke.
const QPoint PictureMiddle(378, 573);
const QPoint CrossStroke(90, 151);

// A book whose sheets 2, 3 and 5 are in use, each with a picture of its own colour (sheet 3 has
// none) and its key 1 in a colour of its own, so that a page tells which sheet it shows.
struct RangeFixture {
    QTemporaryDir dir;
    SheetBook book;
    SheetSource current;
    static QRgb pictureColour(int sheet) { return qRgb(0x20 * sheet, 0xA0, 0x60); }

    explicit RangeFixture(int currentSheet = 2)
    {
        DocumentState state;
        resetBook(book, state);
        for (int n : {2, 3, 5}) {
            Sheet& sheet = book.sheets[n];
            sheet.phoneType = PhoneType::Buttons30;
            sheet.keys[1].line1 = cp932::encode(QStringLiteral("内線 %1").arg(n)).value();
            sheet.keys[1].backColor = Color(0x10 * n);
            if (n == 3)
                continue;
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(pictureColour(n));
            const QString file = dir.filePath(QStringLiteral("sheet%1.bmp").arg(n));
            picture.save(file, "BMP");
            sheet.backgroundImageFile = cp932::encode(file).value();
        }
        book.sheets[5].name = cp932::encode(QStringLiteral("営業部")).value();
        current = printedSheet(book, currentSheet, dir.path());
    }

    // The page of one sheet printed alone.
    QImage alone(int sheet)
    {
        RecordingDevice device;
        const PrintOutcome outcome = printSheetCopies(device, printedSheet(book, sheet, dir.path()), PrintOffset{}, 1, nullptr);
        return outcome.ok && device.jobs.size() == 1 ? device.jobs.first() : QImage();
    }
};

} // namespace

class TestPrintJobs : public QObject {
    Q_OBJECT

private slots:
    void sheetCopiesAreOneJobEach()
    {
        Fixture f("picture.bmp", true);
        RecordingDevice device;
        device.copiesPerJob = 7;
        const PrintOutcome outcome = printSheetCopies(device, f.source, PrintOffset{}, 3, nullptr);
        QVERIFY(outcome.ok);
        QCOMPARE(outcome.jobsDone, 3);
        QCOMPARE(device.jobs.size(), 3);
        QCOMPARE(device.copiesPerJob, 1);
        QCOMPARE(device.titles, QStringList(3, QStringLiteral("カードスクライバ")));
        for (const QImage& page : device.jobs)
            QCOMPARE(page.pixel(PictureMiddle), PictureColour);
        // The printer's page has no telephone outline: the display window stays picture.
        QCOMPARE(device.jobs[0].pixel(qRound(96 * 99.8 / 25.4), qRound(96 * 72.5 / 25.4)), PictureColour);
        QVERIFY(!device.open);
    }

    void noCopiesNoJob()
    {
        Fixture f("", false);
        RecordingDevice device;
        QCOMPARE(printSheetCopies(device, f.source, PrintOffset{}, 0, nullptr).jobsDone, 0);
        QCOMPARE(device.begun, 0);
    }

    void calibrationColoursCycleAcrossUses()
    {
        RecordingDevice device;
        int colorIndex = 0;
        QVERIFY(printCalibrationCopies(device, PrintOffset{}, 3, colorIndex, nullptr).ok);
        QVERIFY(printCalibrationCopies(device, PrintOffset{}, 1, colorIndex, nullptr).ok);
        const QRgb expected[] = {qRgb(0, 0, 255), qRgb(50, 205, 50), qRgb(255, 0, 0), qRgb(0, 0, 255)};
        QCOMPARE(device.jobs.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(device.jobs[i].pixel(CrossStroke), expected[i]);
        QCOMPARE(colorIndex, 1);
        // The cross alone: no picture area.
        QCOMPARE(device.jobs[0].pixel(PictureMiddle), qRgb(255, 255, 255));
    }

    void failuresStopTheCopies_data()
    {
        QTest::addColumn<QString>("beginError");
        QTest::addColumn<QString>("endError");
        QTest::addColumn<QByteArray>("background");
        QTest::addColumn<int>("aborted");
        QTest::addColumn<int>("failure");
        QTest::newRow("refused at the start") << QStringLiteral("no queue") << QString() << QByteArray("p.bmp") << 0
                                              << int(PrintFailure::Device);
        QTest::newRow("refused when handed over") << QString() << QStringLiteral("printer X refused the job")
                                                  << QByteArray("p.bmp") << 0 << int(PrintFailure::Device);
        QTest::newRow("error while drawing") << QString() << QString() << QByteArray("/nonexistent/picture.jpg") << 1
                                             << int(PrintFailure::Drawing);
    }

    void failuresStopTheCopies()
    {
        QFETCH(QString, beginError);
        QFETCH(QString, endError);
        QFETCH(QByteArray, background);
        QFETCH(int, aborted);
        QFETCH(int, failure);
        // No composed picture: the renderer reads the file itself, and a missing JPEG is its error.
        Fixture f(background, background.endsWith(".bmp"));
        RecordingDevice device;
        device.beginError = beginError;
        device.endError = endError;
        const PrintOutcome outcome = printSheetCopies(device, f.source, PrintOffset{}, 3, nullptr);
        QVERIFY(!outcome.ok);
        QVERIFY(!outcome.error.isEmpty());
        QCOMPARE(int(outcome.failure), failure);
        if (!beginError.isEmpty())
            QCOMPARE(outcome.error, beginError);
        if (!endError.isEmpty())
            QCOMPARE(outcome.error, endError);
        QCOMPARE(outcome.jobsDone, 0);
        QCOMPARE(device.begun, 1);
        QCOMPARE(device.aborted, aborted);
        QVERIFY(device.jobs.isEmpty());
        QVERIFY(!device.open);
    }

    void printSheetCommand_data()
    {
        QTest::addColumn<QByteArray>("background");
        QTest::addColumn<bool>("printerInstalled");
        QTest::addColumn<int>("warningAnswer");  // -1: no warning expected
        QTest::addColumn<bool>("dialogAccepts");
        QTest::addColumn<QString>("refusal");   // what the printer says when the job is handed over
        QTest::addColumn<QString>("failure");   // the error box expected, if any
        QTest::addColumn<int>("dialogRuns");
        QTest::addColumn<int>("jobs");
        const int none = -1;
        const int ok = int(Answer::Ok);
        const int cancel = int(Answer::Cancel);
        // The question comes after the dialog, which says the sheets the job prints.
        QTest::newRow("no picture, warning cancelled") << QByteArray() << true << cancel << true << QString() << QString() << 1 << 0;
        QTest::newRow("no picture, dialog cancelled") << QByteArray() << true << none << false << QString() << QString() << 1 << 0;
        QTest::newRow("no picture, printed") << QByteArray() << true << ok << true << QString() << QString() << 1 << 1;
        QTest::newRow("picture, printed without asking") << QByteArray("p.bmp") << true << none << true << QString() << QString() << 1 << 1;
        QTest::newRow("no printer at all") << QByteArray("p.bmp") << false << none << true << QString()
                                           << QStringLiteral("デフォルト プリンタが存在しません") << 0 << 0;
        QTest::newRow("error while drawing") << QByteArray("/nonexistent/picture.jpg") << true << none << true
                                             << QString() << QStringLiteral("画像") << 1 << 0;
        const QString refused = QStringLiteral("プリンタ X が印刷を受け付けませんでした（印刷の受け付けが停止されています）。");
        QTest::newRow("refused by the printer") << QByteArray("p.bmp") << true << none << true << refused << refused << 1 << 0;
    }

    void printSheetCommand()
    {
        QFETCH(QByteArray, background);
        QFETCH(bool, printerInstalled);
        QFETCH(int, warningAnswer);
        QFETCH(bool, dialogAccepts);
        QFETCH(QString, refusal);
        QFETCH(QString, failure);
        QFETCH(int, dialogRuns);
        QFETCH(int, jobs);
        Fixture f(background, background.endsWith(".bmp"));
        RecordingDevice device;
        device.endError = refusal;
        ScriptedPrintDialogs dialogs;
        dialogs.printerInstalled = printerInstalled;
        if (dialogAccepts)
            dialogs.answer = PrintChoice{&device, 3};
        ScriptedDesktop scripted;
        if (warningAnswer >= 0)
            scripted.expect(Kind::WarningOkCancel, QStringLiteral("背景画像が有りませんが印刷しますか？"),
                            Answer(warningAnswer));
        // The printer's refusal in the error box, an error while drawing in the general one.
        if (!printerInstalled || !refusal.isEmpty())
            scripted.expect(Kind::Error, failure);
        else if (!failure.isEmpty())
            scripted.expect(Kind::ApplicationError);
        Desktop desktop = scripted.desktop();
        desktop.printDialogs = &dialogs;

        const PrintOutcome outcome = printSheet(f.source, PrintOffset{}, desktop);
        VERIFY_DESKTOP(scripted);
        QCOMPARE(dialogs.runs, dialogRuns);
        if (dialogRuns)
            QCOMPARE(dialogs.presetCopies, 1);
        QCOMPARE(device.jobs.size(), jobs);
        QCOMPARE(outcome.ok, failure.isEmpty());
        QVERIFY(!device.open);
        QCOMPARE(scripted.busyDepth, 0);
        if (!failure.isEmpty() && printerInstalled) {
            QVERIFY2(scripted.calls.last().text.contains(failure), qPrintable(scripted.calls.last().text));
            QCOMPARE(device.aborted, refusal.isEmpty() ? 1 : 0);
            QCOMPARE(device.begun, 1);
        }
        if (jobs) {
            // One job; the copies chosen in the dialog are left to the print service.
            QCOMPARE(device.begun, 1);
            QCOMPARE(device.copiesPerJob, 3);
            QCOMPARE(scripted.busyCalls, 1);
        }
    }

    void sheetRanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("sheets");  // empty: refused
        QTest::addColumn<QString>("message");   // a part of the refusal
        QTest::newRow("one sheet") << QStringLiteral("8") << QList<int>{8} << QString();
        QTest::newRow("range and one") << QStringLiteral("1-5,8") << QList<int>{1, 2, 3, 4, 5, 8} << QString();
        QTest::newRow("spaces") << QStringLiteral(" 39 - 40 , 1 ") << QList<int>{39, 40, 1} << QString();
        QTest::newRow("every sheet") << QStringLiteral("1-40") << sheetSpan(1, 40) << QString();
        QTest::newRow("a range of one") << QStringLiteral("7-7") << QList<int>{7} << QString();
        QTest::newRow("empty") << QString() << QList<int>{} << QStringLiteral("空");
        QTest::newRow("zero") << QStringLiteral("0-3") << QList<int>{} << QStringLiteral("シート番号 0");
        QTest::newRow("past 40") << QStringLiteral("38-41") << QList<int>{} << QStringLiteral("シート番号 41");
        QTest::newRow("backwards") << QStringLiteral("5-1") << QList<int>{} << QStringLiteral("逆順");
        QTest::newRow("twice") << QStringLiteral("1-5,3") << QList<int>{} << QStringLiteral("シート 3 が二度");
        QTest::newRow("empty part") << QStringLiteral("1,,2") << QList<int>{} << QStringLiteral("読めません");
        QTest::newRow("trailing comma") << QStringLiteral("1,") << QList<int>{} << QStringLiteral("読めません");
        QTest::newRow("open range") << QStringLiteral("3-") << QList<int>{} << QStringLiteral("読めません");
        QTest::newRow("negative") << QStringLiteral("-3") << QList<int>{} << QStringLiteral("読めません");
        QTest::newRow("words") << QStringLiteral("all") << QList<int>{} << QStringLiteral("読めません");
        QTest::newRow("huge number") << QStringLiteral("99999999999") << QList<int>{} << QStringLiteral("読めません");
    }

    void sheetRanges()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, sheets);
        QFETCH(QString, message);
        QString error;
        const std::optional<QList<int>> parsed = parseSheetRange(text, &error);
        if (sheets.isEmpty()) {
            QVERIFY(!parsed);
            QVERIFY2(error.contains(message), qPrintable(error));
        } else {
            QVERIFY2(parsed, qPrintable(error));
            QCOMPARE(*parsed, sheets);
        }
    }

    void sheetsInUseHaveANameOrAKeyText()
    {
        RangeFixture f;
        QCOMPARE(sheetsInUse(f.book), (QList<int>{2, 3, 5}));
        f.book.sheets[9].keys[30].line2 = "x";
        f.book.sheets[12].name = "y";
        QCOMPARE(sheetsInUse(f.book), (QList<int>{2, 3, 5, 9, 12}));
    }

    // The dialog's pages are sheet numbers, the current sheet preset; the pages come out in one
    // job, each equal to its sheet printed alone.
    void aRangeIsOneJobOfAPagePerSheet_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("sheets");
        QTest::newRow("2 to 5") << false << 2 << 5 << QList<int>{2, 3, 4, 5};
        QTest::newRow("all: the sheets in use") << true << 0 << 0 << QList<int>{2, 3, 5};
        QTest::newRow("the preset: the current sheet") << false << 0 << 0 << QList<int>{2};
    }

    void aRangeIsOneJobOfAPagePerSheet()
    {
        QFETCH(bool, all);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, sheets);
        RangeFixture f;
        RecordingDevice device;
        ScriptedPrintDialogs dialogs;
        PrintChoice choice{&device, 2};
        choice.allPages = all;
        choice.fromPage = from;
        choice.toPage = to;
        dialogs.answer = choice;
        ScriptedDesktop scripted;
        // Sheets 3 and 4 have no picture; a job of the one sheet 2 has its picture.
        const int without = int(sheets.count(3) + sheets.count(4));
        if (without > 0)
            scripted.expect(Kind::WarningOkCancel, noBackgroundQuestion(without, int(sheets.size())), Answer::Ok);
        ScriptedJobDialogs jobs;
        Desktop desktop = scripted.desktop();
        desktop.printDialogs = &dialogs;
        desktop.jobs = &jobs;
        const PrintOutcome outcome = printSheet(f.current, PrintOffset{}, desktop, f.dir.path());
        VERIFY_DESKTOP(scripted);
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QCOMPARE(dialogs.presetPages.minimum, 1);
        QCOMPARE(dialogs.presetPages.maximum, 40);
        QCOMPARE(dialogs.presetPages.from, 2);
        QCOMPARE(dialogs.presetPages.to, 2);
        QCOMPARE(device.begun, 1);
        QCOMPARE(device.copiesPerJob, 2);
        QCOMPARE(device.pagesOfJobs.size(), 1);
        const QList<QImage> pages = device.pagesOfJobs.first();
        QCOMPARE(pages.size(), sheets.size());
        for (qsizetype i = 0; i < sheets.size(); ++i)
            QVERIFY2(pages[i] == f.alone(sheets[i]), qPrintable(QStringLiteral("page %1 is not sheet %2").arg(i + 1).arg(sheets[i])));
        // The sheets differ, so equal pages are the right ones.
        QVERIFY(f.alone(2) != f.alone(5));
        QList<int> steps;
        for (int i = 0; i < sheets.size(); ++i)
            steps << i;
        QCOMPARE(jobs.steps, steps);
        if (sheets.contains(5))
            QVERIFY(jobs.texts.last().contains(QStringLiteral("営業部")));
    }

    void theMissingPictureQuestionIsAskedOncePerJob()
    {
        RangeFixture f;
        RecordingDevice device;
        ScriptedPrintDialogs dialogs;
        PrintChoice choice{&device, 1};
        choice.fromPage = 1;
        choice.toPage = 6;
        dialogs.answer = choice;
        ScriptedDesktop scripted;
        // Sheets 1, 3, 4 and 6 of the six have no picture.
        scripted.expect(Kind::WarningOkCancel, QStringLiteral("6 枚のシートのうち 4 枚に背景画像が有りませんが印刷しますか？"),
                        Answer::Cancel);
        Desktop desktop = scripted.desktop();
        desktop.printDialogs = &dialogs;
        const PrintOutcome outcome = printSheet(f.current, PrintOffset{}, desktop, f.dir.path());
        VERIFY_DESKTOP(scripted);
        QVERIFY(outcome.ok);
        QCOMPARE(device.begun, 0);
    }

    void allWithNoSheetInUseSaysSo()
    {
        Fixture f("p.bmp", true);
        RecordingDevice device;
        ScriptedPrintDialogs dialogs;
        PrintChoice choice{&device, 1};
        choice.allPages = true;
        dialogs.answer = choice;
        ScriptedDesktop scripted;
        scripted.expect(Kind::Information, NothingToPrintMessage);
        Desktop desktop = scripted.desktop();
        desktop.printDialogs = &dialogs;
        printSheet(f.source, PrintOffset{}, desktop);
        VERIFY_DESKTOP(scripted);
        QCOMPARE(device.begun, 0);
    }

    // A cancel in the progress window abandons the job: nothing of it is handed over, and no
    // error is reported.
    void aCancelledJobHandsNothingOver_data()
    {
        QTest::addColumn<bool>("jobPerCopy");
        QTest::addColumn<int>("cancelAt");
        QTest::newRow("at the first page") << false << 0;
        QTest::newRow("at the third page") << false << 2;
        QTest::newRow("in the second copy of the preview") << true << 4;
    }

    void aCancelledJobHandsNothingOver()
    {
        QFETCH(bool, jobPerCopy);
        QFETCH(int, cancelAt);
        RangeFixture f;
        RecordingDevice device;
        ScriptedPrintDialogs dialogs;
        PrintChoice choice{&device, 2};
        choice.fromPage = 2;
        choice.toPage = 4;
        dialogs.answer = choice;
        ScriptedDesktop scripted;
        scripted.expect(Kind::WarningOkCancel, noBackgroundQuestion(2, 3), Answer::Ok);
        ScriptedJobDialogs jobs;
        jobs.cancelAt = cancelAt;
        Desktop desktop = scripted.desktop();
        desktop.printDialogs = &dialogs;
        desktop.jobs = &jobs;
        PrintRequest request;
        request.source = f.current;
        request.bookFolder = f.dir.path();
        request.jobPerCopy = jobPerCopy;
        const PrintOutcome outcome = runPrintCommand(request, desktop);
        VERIFY_DESKTOP(scripted);
        QCOMPARE(outcome.failure, PrintFailure::Cancelled);
        QCOMPARE(jobs.stepsAnnounced, jobPerCopy ? 6 : 3);
        QCOMPARE(jobs.steps.last(), cancelAt);
        QCOMPARE(device.aborted, 1);
        QCOMPARE(device.jobs.size(), jobPerCopy ? 1 : 0);
        QVERIFY(!device.open);
        QCOMPARE(scripted.busyDepth, 0);
    }

    void aSecondPageRefusedIsReported()
    {
        RangeFixture f;
        RecordingDevice device;
        device.pageError = QStringLiteral("印刷データの次のページを始められません。");
        ScriptedPrintDialogs dialogs;
        PrintChoice choice{&device, 1};
        choice.fromPage = 5;
        choice.toPage = 6;
        dialogs.answer = choice;
        ScriptedDesktop scripted;
        scripted.expect(Kind::WarningOkCancel, noBackgroundQuestion(1, 2), Answer::Ok);
        scripted.expect(Kind::Error, device.pageError);
        Desktop desktop = scripted.desktop();
        desktop.printDialogs = &dialogs;
        QVERIFY(!printSheet(f.current, PrintOffset{}, desktop, f.dir.path()).ok);
        VERIFY_DESKTOP(scripted);
        QCOMPARE(device.aborted, 1);
        QVERIFY(device.jobs.isEmpty());
    }

    // "PDFファイルに出力…": the sheets chosen, a page per sheet, the texts searchable, the pictures
    // at their own pixels; a cancel leaves the earlier file as it was.
    void pdfExportWritesThePagesWithTheirTexts_data()
    {
        QTest::addColumn<QList<int>>("sheets");
        QTest::addColumn<int>("cancelAt");  // -1: not cancelled
        QTest::newRow("the current sheet") << QList<int>{2} << -1;
        QTest::newRow("a range") << QList<int>{5, 2, 3} << -1;
        QTest::newRow("cancelled at the second page") << QList<int>{5, 2, 3} << 1;
    }

    void pdfExportWritesThePagesWithTheirTexts()
    {
        QFETCH(QList<int>, sheets);
        QFETCH(int, cancelAt);
        RangeFixture f;
        // A picture larger than the page's share of 600 dpi keeps its own pixels.
        QImage large(1500, 2000, QImage::Format_RGB32);
        large.fill(RangeFixture::pictureColour(5));
        const QString largeFile = f.dir.filePath(QStringLiteral("large.bmp"));
        QVERIFY(large.save(largeFile, "BMP"));
        f.book.sheets[5].backgroundImageFile = cp932::encode(largeFile).value();
        const QString pdf = f.dir.filePath(QStringLiteral("sheets.pdf"));
        QVERIFY(test::writeFile(pdf, "earlier"));
        ScriptedDesktop scripted;
        scripted.expectFile(Kind::SaveFile, pdf);
        scripted.expect(Kind::ConfirmOkCancel, QStringLiteral("既にファイルが存在します。上書きしますか？"), Answer::Ok);
        ScriptedJobDialogs jobs;
        jobs.sheets = sheets;
        jobs.cancelAt = cancelAt;
        Desktop desktop = scripted.desktop();
        desktop.jobs = &jobs;
        PdfExportRequest request;
        request.source = f.current;
        request.bookFolder = f.dir.path();
        const PdfOutcome outcome = exportPdf(request, desktop);
        VERIFY_DESKTOP(scripted);
        QCOMPARE(jobs.currentSheetShown, 2);
        QCOMPARE(scripted.lastFilter.pattern, QStringLiteral("*.pdf"));
        if (cancelAt >= 0) {
            QVERIFY(outcome.cancelled);
            QCOMPARE(test::readFile(pdf), QByteArray("earlier"));
            return;
        }
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(60000));
        const QString about = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(about.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(sheets.size()))), qPrintable(about));
        // A4 at its true size.
        QVERIFY2(about.contains(QStringLiteral("595.2 x 841.92 pts")) || about.contains(QStringLiteral("595 x 842 pts")),
                 qPrintable(about));
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            const QString page = QString::number(i + 1);
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), page, QStringLiteral("-l"), page, pdf, QStringLiteral("-")});
            QVERIFY(text.waitForFinished(60000));
            const QString found = QString::fromUtf8(text.readAllStandardOutput());
            QVERIFY2(found.contains(QStringLiteral("内線 %1").arg(sheets[i])), qPrintable(found));
        }
        if (sheets.contains(5)) {
            QProcess images;
            images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
            QVERIFY(images.waitForFinished(60000));
            const QString list = QString::fromUtf8(images.readAllStandardOutput());
            QVERIFY2(list.contains(QRegularExpression(QStringLiteral("\\s1500\\s+2000\\s"))), qPrintable(list));
        }
    }

    void printSheetWithoutPrintService()
    {
        Fixture f("p.bmp", true);
        ScriptedDesktop scripted;
        scripted.expect(Kind::Error, QStringLiteral("デフォルト プリンタが存在しません"));
        QVERIFY(!printSheet(f.source, PrintOffset{}, scripted.desktop()).ok);
        VERIFY_DESKTOP(scripted);
    }
};

QTEST_MAIN(TestPrintJobs)
#include "test_printjobs.moc"
