// The preview window: zoom and its buttons, the paper laid out from the printer's page, the
// renderer lock around painting, the window's settings and its steps through the sheets.
#include "model/cp932.h"
#include "previewfixture.h"
#include "print/rendererlock.h"
#include "settings/inifile.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QtTest>

using namespace cs;
using namespace previewtest;

namespace {

QImage paintBoxOnScreen(const Fixture& f)
{
    return f.paper()->grab(f.paintBox()->geometry()).toImage();
}

// What the window shows of the paint box now, without painting it again: the part of it that
// the scroll box lets be seen.
QImage paintBoxAsShown(const Fixture& f)
{
    QWidget* box = f.paintBox();
    const QRect seen = box->visibleRegion().boundingRect();
    const QPoint at = box->mapTo(f.preview.get(), seen.topLeft());
    return f.preview->screen()->grabWindow(f.preview->winId(), at.x(), at.y(), seen.width(), seen.height()).toImage();
}

} // namespace

class TestPreview : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void controlsAndTexts();
    void zoomStepsAndButtons();
    void everyShowingAndActivationIsAt100();
    void pageLayout_data();
    void pageLayout();
    void withoutAPrinterTheA4PageWithoutMargins();
    void paintWhileTheLockIsHeldDrawsNothing();
    void aBlankPageIsPaintedOnceTheLockIsFree();
    void placementAndCaptionFromTheSettings();
    void stepsThroughTheSheets();
};

void TestPreview::initTestCase()
{
    // The layout cases are worked out for a 96 dpi screen, which the offscreen platform has.
    QWidget probe;
    if (probe.logicalDpiY() != 96)
        QSKIP("the screen is not 96 dpi");
}

void TestPreview::controlsAndTexts()
{
    Fixture f;
    TfrmPreview& p = f.show();
    QCOMPARE(p.windowTitle(), QStringLiteral("印刷プレビュー"));
    QCOMPARE(f.button("btnPrint")->text(), QStringLiteral("印刷(&P)"));
    QCOMPARE(f.button("btnBasePrint")->text(), QStringLiteral("基準点の印刷"));
    QCOMPARE(f.button("btnClose")->text(), QStringLiteral("閉じる(&C)"));
    QCOMPARE(p.findChild<QWidget*>(QStringLiteral("Panel1"))->height(), 41);
    QCOMPARE(f.paper()->pos(), QPoint(8, 8));
    f.button("btnClose")->click();
    QVERIFY(!p.isVisible());
    VERIFY_DESKTOP(f.desktop);
}

void TestPreview::zoomStepsAndButtons()
{
    Fixture f;
    TfrmPreview& p = f.show();
    QCOMPARE(p.previewZoom(), 100);
    QCOMPARE(f.label(), QStringLiteral("x100%"));

    struct Step {
        QToolButton* button;
        int zoom;
        bool inEnabled;
        bool outEnabled;
    };
    const Step steps[] = {
        {f.zoomIn(), 125, true, true}, {f.zoomIn(), 150, false, true}, {f.zoomOut(), 125, true, true},
        {f.zoomOut(), 100, true, true}, {f.zoomOut(), 75, true, true},  {f.zoomOut(), 50, true, false},
        {f.zoomIn(), 75, true, true},
    };
    for (const Step& s : steps) {
        QTest::mouseClick(s.button, Qt::LeftButton);
        QCOMPARE(p.previewZoom(), s.zoom);
        QCOMPARE(f.label(), QStringLiteral("x%1%").arg(s.zoom));
        QCOMPARE(f.zoomIn()->isEnabled(), s.inEnabled);
        QCOMPARE(f.zoomOut()->isEnabled(), s.outEnabled);
    }
    // Outside the limits nothing changes.
    for (int zoom : {25, 175, 0, 80}) {
        p.setPreviewZoom(zoom);
        QCOMPARE(p.previewZoom(), zoom == 80 ? 80 : 75);
    }
    VERIFY_DESKTOP(f.desktop);
}

void TestPreview::everyShowingAndActivationIsAt100()
{
    Fixture f;
    TfrmPreview& p = f.show();
    QTest::mouseClick(f.zoomIn(), Qt::LeftButton);
    QCOMPARE(p.previewZoom(), 125);
    const QSize at125 = f.paper()->size();

    // Another window of the program takes the activation, and the preview gets it back.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(p.previewZoom(), 125);
    p.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    QCOMPARE(p.previewZoom(), 100);
    QCOMPARE(f.label(), QStringLiteral("x100%"));
    QVERIFY(f.paper()->width() < at125.width());

    // Closed and opened again: 100 %, and the page laid out anew.
    QTest::mouseClick(f.zoomOut(), Qt::LeftButton);
    QCOMPARE(p.previewZoom(), 75);
    p.hide();
    const int prepared = f.pageSource->prepared;
    f.show();
    QCOMPARE(p.previewZoom(), 100);
    QVERIFY(f.pageSource->prepared > prepared);
    VERIFY_DESKTOP(f.desktop);
}

// A 192 dpi page on a 96 dpi screen: scale = zoom / 200, rounded with halves to even.
void TestPreview::pageLayout_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QSize>("paper");
    QTest::addColumn<QRect>("printable");
    QTest::newRow("100 %: 2.5 rounds to 2, 789.5 to 790") << 100 << QSize(794, 1122) << QRect(2, 4, 790, 1116);
    QTest::newRow("50 %") << 50 << QSize(397, 561) << QRect(1, 2, 395, 558);
    QTest::newRow("150 %") << 150 << QSize(1192, 1684) << QRect(4, 5, 1184, 1673);
}

void TestPreview::pageLayout()
{
    QFETCH(int, zoom);
    QFETCH(QSize, paper);
    QFETCH(QRect, printable);
    Fixture f;
    TfrmPreview& p = f.show();
    while (p.previewZoom() < zoom)
        QTest::mouseClick(f.zoomIn(), Qt::LeftButton);
    while (p.previewZoom() > zoom)
        QTest::mouseClick(f.zoomOut(), Qt::LeftButton);
    QCOMPARE(f.paper()->size(), paper);
    QCOMPARE(f.paintBox()->geometry(), printable);
    QCOMPARE(f.paper()->pos(), QPoint(8, 8));
    VERIFY_DESKTOP(f.desktop);
}

void TestPreview::withoutAPrinterTheA4PageWithoutMargins()
{
    const PrinterPage a4 = noPrinterPage();
    QCOMPARE(a4.dpi, 600);
    QCOMPARE(a4.physical, QSize(4961, 7016));
    QCOMPARE(a4.offset, QPoint(0, 0));
    QCOMPARE(a4.printable, a4.physical);

    // The preview shows that page at 96 dpi (4961 x 7016 times 0.16), the printable area all of it.
    Fixture f(std::nullopt);
    f.show();
    QCOMPARE(f.paper()->size(), QSize(794, 1123));
    QCOMPARE(f.paintBox()->geometry(), QRect(QPoint(0, 0), QSize(794, 1123)));
    VERIFY_DESKTOP(f.desktop);
}

void TestPreview::paintWhileTheLockIsHeldDrawsNothing()
{
    Fixture f;
    TfrmPreview& p = f.show();
    const QColor paper = f.paper()->palette().color(QPalette::Window);
    QVERIFY(inkPixels(paintBoxOnScreen(f), paper) > 1000);

    RendererLock printing(f.workDir + QStringLiteral("QjoyvBeod7.lock"));
    QVERIFY(printing.tryLockFor(0));
    QCOMPARE(inkPixels(paintBoxOnScreen(f), paper), 0);
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        QVERIFY(!p.paintSheet(painter));
    }
    QCOMPARE(inkPixels(canvas, Qt::white), 0);

    printing.unlock();
    // A drawing shows the busy pointer while it runs (the renderer itself knows no screen).
    const int busyBefore = f.desktop.busyCalls;
    QVERIFY(inkPixels(paintBoxOnScreen(f), paper) > 1000);
    QVERIFY(f.desktop.busyCalls > busyBefore);
    QCOMPARE(f.desktop.busyDepth, 0);
    VERIFY_DESKTOP(f.desktop);
}

void TestPreview::aBlankPageIsPaintedOnceTheLockIsFree()
{
    Fixture f;
    f.show();
    const QColor paper = f.paper()->palette().color(QPalette::Window);
    QTRY_VERIFY(inkPixels(paintBoxAsShown(f), paper) > 1000);

    RendererLock printing(f.workDir + QStringLiteral("QjoyvBeod7.lock"));
    QVERIFY(printing.tryLockFor(0));
    f.paintBox()->repaint();
    QCOMPARE(inkPixels(paintBoxAsShown(f), paper), 0);
    // Nothing else asks for a paint: the page comes back by itself once the lock is free.
    printing.unlock();
    QTRY_VERIFY(inkPixels(paintBoxAsShown(f), paper) > 1000);
    VERIFY_DESKTOP(f.desktop);
}

void TestPreview::placementAndCaptionFromTheSettings()
{
    Fixture f(Page192, "[Preview]\r\nTop=20\r\nLeft=30\r\nHeight=500\r\nWidth=640\r\nCaption=Sheet check\r\n");
    TfrmPreview& p = f.show();
    QCOMPARE(p.windowTitle(), QStringLiteral("Sheet check"));
    QCOMPARE(p.pos(), QPoint(30, 20));
    QCOMPARE(p.size(), QSize(640, 500));
    p.move(50, 60);
    p.resize(700, 550);
    f.button("btnClose")->click();
    const IniFile ini = IniFile::load(f.workDir + QStringLiteral("Cardscriber.ini"));
    const QString s = QStringLiteral("Preview");
    QCOMPARE(ini.readInteger(s, QStringLiteral("Top"), -1), p.y());
    QCOMPARE(ini.readInteger(s, QStringLiteral("Left"), -1), p.x());
    QCOMPARE(ini.readInteger(s, QStringLiteral("Height"), -1), 550);
    QCOMPARE(ini.readInteger(s, QStringLiteral("Width"), -1), 700);
    QCOMPARE(ini.readString(s, QStringLiteral("Caption"), QString()), QStringLiteral("Sheet check"));
    VERIFY_DESKTOP(f.desktop);
}

// Previous and next step through the sheets without closing the window; the sheet shown is the
// one the print dialog presets, and a showing starts again at the main window's sheet.
void TestPreview::stepsThroughTheSheets()
{
    Fixture f;
    f.state.currentSheet = 2;
    f.book.sheets[3].name = cp932::encode(QStringLiteral("総務部")).value();
    f.book.sheets[3].backgroundImageFile = "/missing/picture.jpg";
    TfrmPreview& p = f.show();
    QLabel* caption = p.findChild<QLabel*>(QStringLiteral("SheetLabel"));
    QVERIFY(caption);
    QCOMPARE(p.shownSheet(), 2);
    QCOMPARE(caption->text(), QStringLiteral("シート 2"));
    const QImage two = f.paintBox()->grab().toImage();
    f.button("btnNextSheet")->click();
    QVERIFY(p.isVisible());
    QCOMPARE(p.shownSheet(), 3);
    QVERIFY2(caption->text().startsWith(QStringLiteral("シート 3  総務部（")), qPrintable(caption->text()));
    QTRY_VERIFY(f.paintBox()->grab().toImage() != two);
    f.button("btnPrint")->click();
    QCOMPARE(f.dialogs.presetPages.size(), 1);
    QCOMPARE(f.dialogs.presetPages.first().from, 3);
    QCOMPARE(f.dialogs.device.pagesPerJob, QList<int>{1});
    f.button("btnPrevSheet")->click();
    f.button("btnPrevSheet")->click();
    QCOMPARE(p.shownSheet(), 1);
    QVERIFY(!f.button("btnPrevSheet")->isEnabled());
    p.showSheet(0);
    QCOMPARE(p.shownSheet(), 1);
    p.showSheet(40);
    QVERIFY(!f.button("btnNextSheet")->isEnabled());
    p.showSheet(41);
    QCOMPARE(p.shownSheet(), 40);
    f.button("btnClose")->click();
    f.show();
    QCOMPARE(p.shownSheet(), 2);
    VERIFY_DESKTOP(f.desktop);
}

QTEST_MAIN(TestPreview)
#include "test_preview.moc"
