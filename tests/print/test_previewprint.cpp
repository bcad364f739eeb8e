// The preview's two print commands, the sheet and the calibration cross, on a recording device:
// the jobs they make, what they ask and report, and the renderer lock they wait for.
#include "previewfixture.h"
#include "print/rendererlock.h"

#include <QtTest>

using namespace cs;
using namespace previewtest;
using Kind = cs::test::ScriptedDesktop::Kind;

namespace {

// The colour of a calibration print: the one of the three cross colours it holds most of.
QString crossColour(const QImage& page)
{
    // The order settles ties, since a later colour must hold strictly more pixels to win.
    const QList<std::pair<QRgb, QString>> colours{
        {qRgb(0, 0, 255), QStringLiteral("blue")}, {qRgb(50, 205, 50), QStringLiteral("lime")},
        {qRgb(255, 0, 0), QStringLiteral("red")}};
    QString best;
    int bestCount = 0;
    for (const auto& [rgb, name] : colours) {
        int count = 0;
        for (int y = 0; y < page.height(); ++y) {
            // The cast reads four bytes a pixel, so the recording device has to hand over 32-bit
            // images. The masks below drop the alpha byte, which may differ between equal colours.
            const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
            for (int x = 0; x < page.width(); ++x)
                count += (line[x] & 0xFFFFFF) == (rgb & 0xFFFFFF);
        }
        if (count > bestCount) {
            bestCount = count;
            best = name;
        }
    }
    // Empty when none of the three colours is on the page, so a calibration print without its
    // cross shows up as an empty name in the compared list.
    return best;
}

} // namespace

// Qt Test runs the private slots as tests in the order declared, and a slot ending in _data
// supplies the rows for the one it is named after.
class TestPreviewPrint : public QObject {
    Q_OBJECT
private slots:
    void printWhileAnotherPrintHoldsTheRenderer_data();
    void printWhileAnotherPrintHoldsTheRenderer();
    void copiesMakeJobs_data();
    void copiesMakeJobs();
    void noPrinterIsReported();
    void aRefusedJobIsReported();
    void calibrationColoursCycle();
};

void TestPreviewPrint::printWhileAnotherPrintHoldsTheRenderer_data()
{
    // The row's name is the caption, the value is the object name by which the button is looked
    // up.
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("印刷(&P)") << QByteArray("btnPrint");
    QTest::newRow("基準点の印刷") << QByteArray("btnBasePrint");
}

void TestPreviewPrint::printWhileAnotherPrintHoldsTheRenderer()
{
    QFETCH(QByteArray, button);
    Fixture f;
    // A file name is enough to keep the question about a missing background away, even though no
    // such file exists. Without it the sheet's print would ask something this test does not
    // script.
    f.book.sheets[1].backgroundImageFile = "/missing/picture.jpg";
    TfrmPreview& p = f.show();
    RendererLock other(f.workDir + QStringLiteral("QjoyvBeod7.lock"));
    // Zero means no waiting: the lock is free here, and it must be held before the button is
    // clicked.
    QVERIFY(other.tryLockFor(0));
    // A short wait with the busy pointer, then the user hears why nothing printed and gives up.
    f.desktop.expect(Kind::WarningOkCancel,
                     QStringLiteral("ほかの印刷が終わっていないため、印刷できませんでした。\nもう一度試しますか？"),
                     Answer::Cancel);
    // Taken just before the click, so that only busy pointers shown by the print itself count.
    const int busyBefore = f.desktop.busyCalls;
    // click() returns after the button's handler has run, which is why the answer has to be
    // scripted beforehand and the results can be checked straight away.
    f.button(button.constData())->click();
    VERIFY_DESKTOP(f.desktop);
    QVERIFY(f.dialogs.device.titles.isEmpty());
    QVERIFY(f.desktop.busyCalls > busyBefore);
    QCOMPARE(f.desktop.busyDepth, 0);
    // A calibration print that never got the lock must not use up a colour.
    QCOMPARE(p.basePointColorIndex(), 0);

    // Once the other print is over, the same button prints.
    other.unlock();
    f.button(button.constData())->click();
    VERIFY_DESKTOP(f.desktop);
    // Exactly one page in total, so the attempt given up earlier left nothing behind to be printed
    // late.
    QCOMPARE(f.dialogs.device.pages.size(), 1);
    f.button("btnClose")->click();
    QVERIFY(!p.isVisible());
}

void TestPreviewPrint::copiesMakeJobs_data()
{
    QTest::addColumn<QByteArray>("background");
    QTest::addColumn<bool>("warningAnswered");  // only asked without a background picture, after the dialog
    QTest::addColumn<bool>("dialogAccepted");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("jobs");
    QTest::newRow("3 copies, 3 jobs") << QByteArray("/missing/picture.jpg") << true << true << 3 << 3;
    QTest::newRow("1 copy") << QByteArray("/missing/picture.jpg") << true << true << 1 << 1;
    QTest::newRow("no copy") << QByteArray("/missing/picture.jpg") << true << true << 0 << 0;
    QTest::newRow("no background, printed anyway") << QByteArray() << true << true << 2 << 2;
    QTest::newRow("no background, cancelled") << QByteArray() << false << true << 2 << 0;
    QTest::newRow("dialog cancelled") << QByteArray("/missing/picture.jpg") << true << false << 2 << 0;
    // The answer in this row is never used: a cancelled dialog ends the command before the
    // question.
    QTest::newRow("no background, dialog cancelled") << QByteArray() << true << false << 2 << 0;
}

void TestPreviewPrint::copiesMakeJobs()
{
    QFETCH(QByteArray, background);
    QFETCH(bool, warningAnswered);
    QFETCH(bool, dialogAccepted);
    QFETCH(int, copies);
    QFETCH(int, jobs);
    Fixture f;
    f.book.sheets[1].backgroundImageFile = background;
    f.dialogs.accept = dialogAccepted;
    f.dialogs.chosenCopies = copies;
    TfrmPreview& p = f.show();
    // The question comes only after the dialog was accepted, so both conditions are needed.
    // Expecting it in the row with a cancelled dialog would wait for a question that is not asked.
    if (background.isEmpty() && dialogAccepted)
        f.desktop.expect(Kind::WarningOkCancel, QStringLiteral("背景画像が有りませんが印刷しますか？"),
                         warningAnswered ? Answer::Ok : Answer::Cancel);
    f.button("btnPrint")->click();
    VERIFY_DESKTOP(f.desktop);
    // One entry means the dialog opened once, and it offered one copy whatever the user then
    // chose. This holds for the cancelled rows too.
    QCOMPARE(f.dialogs.presetCopies, QList<int>{1});
    QCOMPARE(f.dialogs.device.pages.size(), jobs);
    // A list of as many equal titles as there are jobs; for 0 jobs it is empty.
    QCOMPARE(f.dialogs.device.titles, QStringList(jobs, QStringLiteral("カードスクライバ")));
    // Each copy is a job of its own: the print service must not multiply them.
    for (int c : f.dialogs.device.jobCopies)
        QCOMPARE(c, 1);
    // Guards against jobs that are counted correctly but hold a blank page.
    for (const QImage& page : f.dialogs.device.pages)
        QVERIFY(inkPixels(page, Qt::white) > 1000);
    QCOMPARE(f.desktop.busyDepth, 0);
    QVERIFY(p.isVisible());
}

void TestPreviewPrint::noPrinterIsReported()
{
    Fixture f;
    f.dialogs.printerExists = false;
    f.book.sheets[1].backgroundImageFile = "/missing/picture.jpg";
    f.show();
    // One message for each of the two buttons clicked below.
    f.desktop.expect(Kind::Error, QStringLiteral("デフォルト プリンタが存在しません"));
    f.desktop.expect(Kind::Error, QStringLiteral("デフォルト プリンタが存在しません"));
    f.button("btnPrint")->click();
    f.button("btnBasePrint")->click();
    VERIFY_DESKTOP(f.desktop);
    // The missing printer is noticed before the dialog would open.
    QVERIFY(f.dialogs.presetCopies.isEmpty());
    QVERIFY(f.dialogs.device.pages.isEmpty());
}

void TestPreviewPrint::aRefusedJobIsReported()
{
    Fixture f;
    f.book.sheets[1].backgroundImageFile = "/missing/picture.jpg";
    f.dialogs.device.refuse = true;
    // Three copies but one message a command: the first refusal ends the run instead of being
    // reported for each copy.
    f.dialogs.chosenCopies = 3;
    f.show();
    f.desktop.expect(Kind::Error, QStringLiteral("refused by the queue"));
    f.desktop.expect(Kind::Error, QStringLiteral("refused by the queue"));
    f.button("btnPrint")->click();
    f.button("btnBasePrint")->click();
    VERIFY_DESKTOP(f.desktop);
    QVERIFY(f.dialogs.device.pages.isEmpty());
    QCOMPARE(f.desktop.busyDepth, 0);
}

void TestPreviewPrint::calibrationColoursCycle()
{
    Fixture f;  // the sheet has no background picture: the calibration print never asks
    TfrmPreview& p = f.show();
    f.dialogs.chosenCopies = 3;
    f.button("btnBasePrint")->click();
    f.dialogs.chosenCopies = 2;
    f.button("btnBasePrint")->click();
    VERIFY_DESKTOP(f.desktop);
    QStringList colours;
    for (const QImage& page : f.dialogs.device.pages)
        colours << crossColour(page);
    QCOMPARE(colours, (QStringList{QStringLiteral("blue"), QStringLiteral("lime"), QStringLiteral("red"),
                                   QStringLiteral("blue"), QStringLiteral("lime")}));
    // The colour carries on from one command to the next. Five copies from index 0 leave 5 mod 3 =
    // 2, so the next print would be red.
    QCOMPARE(p.basePointColorIndex(), 2);
    QCOMPARE(f.dialogs.device.titles.size(), 5);
}

QTEST_MAIN(TestPreviewPrint)
#include "test_previewprint.moc"
