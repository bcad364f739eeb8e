// The preview window and the print position dialog as the main window opens them: from the File
// menu and the tool bar, on the current sheet and the program's calibration.
#include "windowfixture.h"
#include "print/offsetfield.h"
#include "print/previewwindow.h"
#include "print/printpositiondialog.h"
#include "scriptedprintdialogs.h"
#include "settings/inifile.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace cs;
using namespace cs::test;

namespace {

// Runs `handle` on the modal window the command opens, then lets the command return.
template <typename Window, typename Handle>
bool runModal(const std::function<void()>& command, Handle handle)
{
    bool seen = false;
    // Queued before the command runs, because command() does not return while its modal window is
    // open. The zero timer fires inside that window's own event loop, the one place where the
    // window can be reached.
    QTimer::singleShot(0, [&seen, handle] {
        auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
        // The cast gives null both when no modal window is open and when the open one is of
        // another type. `seen` then stays false, which the callers turn into a failure with
        // QVERIFY(opened).
        if (!w)
            return;
        seen = true;
        handle(*w);
    });
    command();
    return seen;
}

// A printer that draws each job and refuses it when it is handed over, as a queue does that
// does not accept jobs.
class RefusingPrinter : public PrintDevice {
public:
    int verticalDpi() const override { return 96; }
    QPaintDevice* beginJob(const QString&, QString*) override
    {
        ++begun;
        // 794 by 1123 pixels at the 96 dpi reported above is about 210 by 297 mm: 794 / 96 * 25.4
        // = 210. The two have to change together.
        page = QImage(794, 1123, QImage::Format_RGB32);
        page.fill(Qt::white);
        // The caller gets a pointer to the member, so the image stays owned here and the printer
        // has to outlive the job.
        return &page;
    }
    bool newPage(QString*) override { return true; }
    bool endJob(QString* error) override
    {
        *error = Refusal;
        // Drawing has succeeded by now, so the failure comes only at the hand-over, with the
        // message already set for the caller to show.
        return false;
    }
    void abortJob() override {}

    static inline const QString Refusal =
        QStringLiteral("プリンタ Q が印刷を受け付けませんでした（印刷の受け付けが停止されています）。");
    QImage page;
    int begun = 0;
};

} // namespace

class TestPrintWindows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // One test object serves all data rows, so the answer and the run count of the row before
        // are cleared here. The fixture gets its pointer before start().
        printDialogs = ScriptedPrintDialogs();
        f.printDialogs = &printDialogs;
        f.start();
    }
    void cleanup() { f.finish(); }
    void previewFromMenuAndToolBar_data();
    void previewFromMenuAndToolBar();
    void printPositionFromMenuAndToolBar_data();
    void printPositionFromMenuAndToolBar();
    void printRefusedByThePrinterIsReported_data();
    void printRefusedByThePrinterIsReported();

private:
    WindowFixture f;
    ScriptedPrintDialogs printDialogs;
};

void TestPrintWindows::previewFromMenuAndToolBar_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("menu 印刷ﾌﾟﾚﾋﾞｭｰ(&V)") << true;
    QTest::newRow("tool button 132") << false;
}

void TestPrintWindows::previewFromMenuAndToolBar()
{
    QFETCH(bool, fromMenu);
    // Checked in both rows, so a changed menu caption fails even when the tool button is the way
    // in.
    QCOMPARE(f.find<QAction>(QStringLiteral("PrintPreview1"))->text(), QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ(&V)"));
    const auto open = [&] {
        if (fromMenu)
            f.trigger(QStringLiteral("PrintPreview1"));
        else
            f.window->toolAction(Command::Preview)->trigger();
    };
    int zoomSeen = 0;
    QString labelSeen;
    const bool opened = runModal<TfrmPreview>(open, [&](TfrmPreview& preview) {
        // The values are copied out while the window exists and compared after it has closed.
        zoomSeen = preview.previewZoom();
        labelSeen = preview.findChild<QLabel*>(QStringLiteral("Label1"))->text();
        // This click ends the modal loop; without it the command would never return to the test.
        preview.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    QVERIFY(opened);
    QCOMPARE(zoomSeen, 100);
    QCOMPARE(labelSeen, QStringLiteral("x100%"));
    // Closing wrote the window's section.
    const IniFile ini = IniFile::load(f.folder->path() + QStringLiteral("/Cardscriber.ini"));
    // The default is an empty string, so a section or key that was not written fails the
    // comparison.
    QCOMPARE(ini.readString(QStringLiteral("Preview"), QStringLiteral("Caption"), QString()),
             QStringLiteral("印刷プレビュー"));
}

void TestPrintWindows::printPositionFromMenuAndToolBar_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("menu 印刷位置調整(&I)") << true;
    QTest::newRow("tool button 131") << false;
}

void TestPrintWindows::printPositionFromMenuAndToolBar()
{
    QFETCH(bool, fromMenu);
    QCOMPARE(f.find<QAction>(QStringLiteral("I1"))->text(), QStringLiteral("印刷位置調整(&I)"));
    const auto open = [&] {
        if (fromMenu)
            f.trigger(QStringLiteral("I1"));
        else
            f.window->toolAction(Command::PrintPosition)->trigger();
    };
    const bool opened = runModal<TfrmSettei>(open, [](TfrmSettei& dialog) {
        // The printers of this machine's CUPS are offered; the shared calibration is the last entry.
        QComboBox* printers = dialog.printerBox();
        // The number of printers differs between machines, so the entry is found from the end:
        // with two printers the count is 3 and the index 2.
        printers->setCurrentIndex(printers->count() - 1);
        QCOMPARE(printers->currentText(), SharedCalibrationEntry);
        // The fields take tenths of a millimetre: 30 is 3 mm up, and -50 in the next one is 5 mm
        // to the left.
        dialog.jyogeField()->setText(QStringLiteral("30"));
        dialog.sayuField()->setText(QStringLiteral("-50"));
        dialog.confirm();
    });
    QVERIFY(opened);
    // The program's calibration now moves every print 3 mm up and 5 mm left, and is kept.
    QCOMPARE(f.window->calibrations().shared(), (PrintOffset{-50, 30}));
    const IniFile ini = IniFile::load(f.folder->path() + QStringLiteral("/Cardscriber.ini"));
    QCOMPARE(ini.readInteger(QStringLiteral("Settei"), QStringLiteral("Jyoge"), 0), 30);
    QCOMPARE(ini.readInteger(QStringLiteral("Settei"), QStringLiteral("Sayu"), 0), -50);
}

void TestPrintWindows::printRefusedByThePrinterIsReported_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("menu シートの印刷(&P)") << true;
    QTest::newRow("tool button 133") << false;
}

void TestPrintWindows::printRefusedByThePrinterIsReported()
{
    QFETCH(bool, fromMenu);
    RefusingPrinter printer;
    // The choice holds the address of the local printer, which therefore has to live until the
    // command has returned.
    printDialogs.answer = PrintChoice{&printer, 1};
    // The sheet has no background picture, so the print first asks whether to go on. Ok lets it
    // reach the printer, whose refusal is then expected word for word as an error.
    f.desktop->expect(ScriptedDesktop::Kind::WarningOkCancel, QStringLiteral("背景画像が有りませんが印刷しますか？"),
                      Answer::Ok);
    f.desktop->expect(ScriptedDesktop::Kind::Error, RefusingPrinter::Refusal);
    if (fromMenu)
        f.trigger(QStringLiteral("Print1"));
    else
        f.window->toolAction(Command::Print)->trigger();
    VERIFY_DESKTOP(*f.desktop);
    QCOMPARE(printDialogs.runs, 1);
    // One job begun means that the refusal led to no second attempt.
    QCOMPARE(printer.begun, 1);
    // Back at zero, the busy state has been left on the failing path too.
    QCOMPARE(f.desktop->busyDepth, 0);
}

QTEST_MAIN(TestPrintWindows)
#include "test_printwindows.moc"
