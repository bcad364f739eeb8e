// The preview window and the print position dialog as the main window opens them: from the File
// menu and the tool bar, on the current sheet and the program's calibration.
#include "windowfixture.h"
#include "print/offsetfield.h"
#include "print/previewwindow.h"
#include "print/printpositiondialog.h"
#include "settings/inifile.h"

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
    QTimer::singleShot(0, [&seen, handle] {
        auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!w)
            return;
        seen = true;
        handle(*w);
    });
    command();
    return seen;
}

} // namespace

class TestPrintWindows : public QObject {
    Q_OBJECT
private slots:
    void init() { f.start(); }
    void cleanup() { f.finish(); }
    void previewFromMenuAndToolBar_data();
    void previewFromMenuAndToolBar();
    void printPositionFromMenuAndToolBar_data();
    void printPositionFromMenuAndToolBar();

private:
    WindowFixture f;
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
        zoomSeen = preview.previewZoom();
        labelSeen = preview.findChild<QLabel*>(QStringLiteral("Label1"))->text();
        preview.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    QVERIFY(opened);
    QCOMPARE(zoomSeen, 100);
    QCOMPARE(labelSeen, QStringLiteral("x100%"));
    // Closing wrote the window's section.
    const IniFile ini = IniFile::load(f.folder->path() + QStringLiteral("/Cardscriber.ini"));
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
        dialog.jyogeField()->setText(QStringLiteral("30"));
        dialog.sayuField()->setText(QStringLiteral("-50"));
        dialog.confirm();
    });
    QVERIFY(opened);
    // The program's calibration now moves every print 3 mm up and 5 mm left, and is kept.
    QCOMPARE(f.window->settings().printOffset, (PrintOffset{-50, 30}));
    const IniFile ini = IniFile::load(f.folder->path() + QStringLiteral("/Cardscriber.ini"));
    QCOMPARE(ini.readInteger(QStringLiteral("Settei"), QStringLiteral("Jyoge"), 0), 30);
    QCOMPARE(ini.readInteger(QStringLiteral("Settei"), QStringLiteral("Sayu"), 0), -50);
}

QTEST_MAIN(TestPrintWindows)
#include "test_printwindows.moc"
