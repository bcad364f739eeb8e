// The preview window: zoom and its buttons, the paper laid out from the printer's page, the
// renderer lock around painting, and the preview's two print commands on a recording device.
#include "desktop/printdialogs.h"
#include "model/cp932.h"
#include "print/previewwindow.h"
#include "print/rendererlock.h"
#include "render/sheetpicture.h"
#include "scripteddesktop.h"
#include "settings/inifile.h"
#include "testfiles.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

using namespace cs;
using Kind = cs::test::ScriptedDesktop::Kind;

namespace {

class FixedPage : public PreviewPageSource {
public:
    explicit FixedPage(PrinterPage page) : page_(page) {}
    PrinterPage preparePage() override
    {
        ++prepared;
        return page_;
    }
    int prepared = 0;

private:
    PrinterPage page_;
};

// A printer that keeps each job's page as a picture.
class RecordingDevice : public PrintDevice {
public:
    int verticalDpi() const override { return 100; }
    QPaintDevice* beginJob(const QString& title, QString*) override
    {
        titles << title;
        page = QImage(QSize(827, 1169), QImage::Format_RGB32);  // A4 at 100 dpi
        page.fill(Qt::white);
        return &page;
    }
    bool newPage(QString*) override
    {
        // The painter stays on `page`: the page drawn is kept as a copy and `page` cleared.
        drawn << page.copy();
        page.fill(Qt::white);
        return true;
    }
    bool endJob(QString* error) override
    {
        if (refuse) {
            *error = QStringLiteral("refused by the queue");
            return false;
        }
        pagesPerJob << int(drawn.size()) + 1;
        pages << drawn << page;
        drawn.clear();
        return true;
    }
    void abortJob() override { ++aborted; }
    void setJobCopies(int copies) override { jobCopies << copies; }

    QImage page;
    QList<QImage> drawn;  // the earlier pages of the job under way
    QList<QImage> pages;
    QList<int> pagesPerJob;
    QStringList titles;
    QList<int> jobCopies;
    int aborted = 0;
    bool refuse = false;
};

class ScriptedPrintDialogs : public PrintDialogs {
public:
    bool hasPrinter() override { return printerExists; }
    std::optional<PrintChoice> choosePrinter(int copies, const PageRange& pages) override
    {
        presetCopies << copies;
        presetPages << pages;
        if (!accept)
            return std::nullopt;
        PrintChoice choice{&device, chosenCopies};
        choice.fromPage = chosenFrom;
        choice.toPage = chosenTo;
        return choice;
    }
    bool printerExists = true;
    bool accept = true;
    int chosenCopies = 1;
    QList<int> presetCopies;
    QList<PageRange> presetPages;
    int chosenFrom = 0;  // 0: the preset page
    int chosenTo = 0;
    RecordingDevice device;
};

// 192 dpi makes the preview's scale at 96 dpi a power of two, so halves come out exact.
const PrinterPage Page192{QSize(1589, 2245), QPoint(5, 7), QSize(1579, 2231), 192};

struct Fixture {
    explicit Fixture(std::optional<PrinterPage> page = Page192, const QByteArray& ini = {})
    {
        workDir = dir.path() + QLatin1Char('/');
        if (!ini.isNull())
            test::writeFile(workDir + QStringLiteral("Cardscriber.ini"), ini);
        resetBook(book, state);
        PreviewSetup setup;
        setup.desktop = desktop.desktop();
        setup.desktop.printDialogs = &dialogs;
        if (page) {
            auto fixed = std::make_unique<FixedPage>(*page);
            pageSource = fixed.get();
            setup.page = std::move(fixed);
        }
        setup.sheet = [this] {
            SheetSource source;
            source.book = &book;
            source.currentSheet = state.currentSheet;
            source.keyNumberOffset = keyNumberOffsetFor(book.sheets[state.currentSheet].phoneType);
            // As the sheet view shows it: a missing picture file gives the blank picture.
            const QImage picture = composeSheetPicture(book.sheets[state.currentSheet]).image;
            source.sheetPicture = picture.isNull() ? blankSheetPicture() : picture;
            return source;
        };
        setup.calibrations = &calibrations;
        setup.workDir = workDir;
        setup.lockPath = workDir + QStringLiteral("QjoyvBeod7.lock");
        preview = std::make_unique<TfrmPreview>(std::move(setup));
    }

    TfrmPreview& show()
    {
        preview->show();
        preview->activateWindow();
        if (!QTest::qWaitForWindowActive(preview.get()))
            qWarning("the preview did not become active");
        return *preview;
    }

    QToolButton* zoomIn() const { return preview->findChild<QToolButton*>(QStringLiteral("SpeedButton1")); }
    QToolButton* zoomOut() const { return preview->findChild<QToolButton*>(QStringLiteral("SpeedButton2")); }
    QString label() const { return preview->findChild<QLabel*>(QStringLiteral("Label1"))->text(); }
    QWidget* panel2() const { return preview->findChild<QWidget*>(QStringLiteral("Panel2")); }
    QWidget* paintBox() const { return preview->findChild<QWidget*>(QStringLiteral("PaintBox1")); }
    QPushButton* button(const char* name) const { return preview->findChild<QPushButton*>(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    QString workDir;
    SheetBook book;
    DocumentState state;
    PrintCalibrations calibrations;
    test::ScriptedDesktop desktop;
    ScriptedPrintDialogs dialogs;
    FixedPage* pageSource = nullptr;
    std::unique_ptr<TfrmPreview> preview;
};

// Pixels of the paint box's area that differ from the paper panel's colour.
int inkPixels(const QImage& image, const QColor& paper)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() != paper.rgb())
                ++ink;
    return ink;
}

QImage paintBoxOnScreen(const Fixture& f)
{
    return f.panel2()->grab(f.paintBox()->geometry()).toImage();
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

// The colour of a calibration print: the one of the three cross colours it holds most of.
QString crossColour(const QImage& page)
{
    const QList<std::pair<QRgb, QString>> colours{
        {qRgb(0, 0, 255), QStringLiteral("blue")}, {qRgb(50, 205, 50), QStringLiteral("lime")},
        {qRgb(255, 0, 0), QStringLiteral("red")}};
    QString best;
    int bestCount = 0;
    for (const auto& [rgb, name] : colours) {
        int count = 0;
        for (int y = 0; y < page.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
            for (int x = 0; x < page.width(); ++x)
                count += (line[x] & 0xFFFFFF) == (rgb & 0xFFFFFF);
        }
        if (count > bestCount) {
            bestCount = count;
            best = name;
        }
    }
    return best;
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
    void printWhileAnotherPrintHoldsTheRenderer_data();
    void printWhileAnotherPrintHoldsTheRenderer();
    void copiesMakeJobs_data();
    void copiesMakeJobs();
    void noPrinterIsReported();
    void aRefusedJobIsReported();
    void calibrationColoursCycle();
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
    QCOMPARE(f.panel2()->pos(), QPoint(8, 8));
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
    const QSize at125 = f.panel2()->size();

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
    QVERIFY(f.panel2()->width() < at125.width());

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
    QCOMPARE(f.panel2()->size(), paper);
    QCOMPARE(f.paintBox()->geometry(), printable);
    QCOMPARE(f.panel2()->pos(), QPoint(8, 8));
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
    QCOMPARE(f.panel2()->size(), QSize(794, 1123));
    QCOMPARE(f.paintBox()->geometry(), QRect(QPoint(0, 0), QSize(794, 1123)));
    VERIFY_DESKTOP(f.desktop);
}

void TestPreview::paintWhileTheLockIsHeldDrawsNothing()
{
    Fixture f;
    TfrmPreview& p = f.show();
    const QColor paper = f.panel2()->palette().color(QPalette::Window);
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
    const QColor paper = f.panel2()->palette().color(QPalette::Window);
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

void TestPreview::printWhileAnotherPrintHoldsTheRenderer_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("印刷(&P)") << QByteArray("btnPrint");
    QTest::newRow("基準点の印刷") << QByteArray("btnBasePrint");
}

void TestPreview::printWhileAnotherPrintHoldsTheRenderer()
{
    QFETCH(QByteArray, button);
    Fixture f;
    f.book.sheets[1].backgroundImageFile = "/missing/picture.jpg";
    TfrmPreview& p = f.show();
    RendererLock other(f.workDir + QStringLiteral("QjoyvBeod7.lock"));
    QVERIFY(other.tryLockFor(0));
    // A short wait with the busy pointer, then the user hears why nothing printed and gives up.
    f.desktop.expect(Kind::WarningOkCancel,
                     QStringLiteral("ほかの印刷が終わっていないため、印刷できませんでした。\nもう一度試しますか？"),
                     Answer::Cancel);
    const int busyBefore = f.desktop.busyCalls;
    f.button(button.constData())->click();
    VERIFY_DESKTOP(f.desktop);
    QVERIFY(f.dialogs.device.titles.isEmpty());
    QVERIFY(f.desktop.busyCalls > busyBefore);
    QCOMPARE(f.desktop.busyDepth, 0);
    QCOMPARE(p.basePointColorIndex(), 0);

    // Once the other print is over, the same button prints.
    other.unlock();
    f.button(button.constData())->click();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.dialogs.device.pages.size(), 1);
    f.button("btnClose")->click();
    QVERIFY(!p.isVisible());
}

void TestPreview::copiesMakeJobs_data()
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
    QTest::newRow("no background, dialog cancelled") << QByteArray() << true << false << 2 << 0;
}

void TestPreview::copiesMakeJobs()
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
    if (background.isEmpty() && dialogAccepted)
        f.desktop.expect(Kind::WarningOkCancel, QStringLiteral("背景画像が有りませんが印刷しますか？"),
                         warningAnswered ? Answer::Ok : Answer::Cancel);
    f.button("btnPrint")->click();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.dialogs.presetCopies, QList<int>{1});
    QCOMPARE(f.dialogs.device.pages.size(), jobs);
    QCOMPARE(f.dialogs.device.titles, QStringList(jobs, QStringLiteral("カードスクライバ")));
    // Each copy is a job of its own: the print service must not multiply them.
    for (int c : f.dialogs.device.jobCopies)
        QCOMPARE(c, 1);
    for (const QImage& page : f.dialogs.device.pages)
        QVERIFY(inkPixels(page, Qt::white) > 1000);
    QCOMPARE(f.desktop.busyDepth, 0);
    QVERIFY(p.isVisible());
}

void TestPreview::noPrinterIsReported()
{
    Fixture f;
    f.dialogs.printerExists = false;
    f.book.sheets[1].backgroundImageFile = "/missing/picture.jpg";
    f.show();
    f.desktop.expect(Kind::Error, QStringLiteral("デフォルト プリンタが存在しません"));
    f.desktop.expect(Kind::Error, QStringLiteral("デフォルト プリンタが存在しません"));
    f.button("btnPrint")->click();
    f.button("btnBasePrint")->click();
    VERIFY_DESKTOP(f.desktop);
    QVERIFY(f.dialogs.presetCopies.isEmpty());
    QVERIFY(f.dialogs.device.pages.isEmpty());
}

void TestPreview::aRefusedJobIsReported()
{
    Fixture f;
    f.book.sheets[1].backgroundImageFile = "/missing/picture.jpg";
    f.dialogs.device.refuse = true;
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

void TestPreview::calibrationColoursCycle()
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
    QCOMPARE(p.basePointColorIndex(), 2);
    QCOMPARE(f.dialogs.device.titles.size(), 5);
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
