// The help guide as built: every chapter is in the PDF's text, its pictures are in it, and the
// window pictures are the size of the real windows.
#include "app/application.h"
#include "app/mainwindow.h"
#include "app/versionwindow.h"
#include "scripteddesktop.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace cs;

namespace {

// Checks the built guide from two sides. The PDF is read through the command line tools pdftotext
// and pdfimages, started by run(), for its chapters, captions and pictures. The screenshots used
// for it are compared with windows opened here, by size and, for the tool bar, pixel by pixel.
// Both paths come in as compile definitions, so the guide has to be built before these tests run.
const QString GuidePdf = QStringLiteral(CARDSCRIBER_GUIDE_PDF);
const QString Shots = QStringLiteral(CARDSCRIBER_GUIDE_SHOTS);

// Gives the program's standard output, or an empty string if it cannot be started, takes over a
// minute or exits with an error. Callers see a failure just as empty text.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class GuideTest : public QObject {
    Q_OBJECT
private slots:
    void everyChapterIsInThePdf();
    void picturesAreInThePdf();
    void windowPicturesHaveTheRealWindowsSize();
    void contentsNumberEachChapterOnce();
    void picturesShareTheirPageWithTheirCaption_data();
    void picturesShareTheirPageWithTheirCaption();
    void toolBarShowsTheRunningProgramsIcons();
};

void GuideTest::contentsNumberEachChapterOnce()
{
    // "-f 1 -l 1" limits the text to the first page, so the contents must fit there from chapter 1
    // to 10. The final "-" sends the text to standard output.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                           QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                           QStringLiteral("1"), GuidePdf, QStringLiteral("-")});
    QVERIFY(text.contains(QStringLiteral("1. カードスクライバでできること")));
    QVERIFY(text.contains(QStringLiteral("10. 表計算ソフト")));
    // Finds a number printed twice, as in "3. 3.", also across a line break, since \s matches that
    // too.
    static const QRegularExpression twice(QStringLiteral("\\d+\\.\\s*\\d+\\."));
    QVERIFY2(!text.contains(twice), qPrintable(text));
}

void GuideTest::picturesShareTheirPageWithTheirCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("picture");
    QTest::newRow("main window") << "起動したときの画面" << "751x572";
    QTest::newRow("typing") << "2番目のボタンを入力しているところ" << "751x572";
    // An empty size accepts any picture on the caption's page.
    QTest::newRow("calibration") << "基準点の十字だけを印刷した A4 用紙" << "";
}

// Each caption is on the page of its picture, found by its size in the list of the PDF's pictures.
void GuideTest::picturesShareTheirPageWithTheirCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, picture);
    const QString list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), GuidePdf});
    QVERIFY(!list.isEmpty());
    int captionPage = 0;
    // Stops at the first page with the caption; 0 means not found yet. The guide may be shorter
    // than 40 pages: past its end run() gives no text and nothing matches.
    for (int page = 1; page <= 40 && captionPage == 0; ++page) {
        const QString n = QString::number(page);
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                               QStringLiteral("-f"), n, QStringLiteral("-l"), n, GuidePdf,
                                                               QStringLiteral("-")});
        // Extracted text can have blanks and line breaks inside a caption. simplified() turns
        // breaks into blanks, then all blanks are removed on both sides. The caption is copied
        // first because remove() changes the string in place.
        if (text.simplified().remove(u' ').contains(QString(caption).remove(u' ')))
            captionPage = page;
    }
    QVERIFY2(captionPage > 0, qPrintable(caption));
    bool found = false;
    for (const QString& line : list.split(u'\n')) {
        const QStringList f = line.simplified().split(u' ');
        // The columns used are page, type, width and height, at 0, 2, 3 and 4, so a line "3 5
        // image 751 572" gives "751x572" on page 3. The type test leaves out masks, and the
        // heading lines fail the page test.
        if (f.size() > 4 && f.at(0) == QString::number(captionPage) && f.at(2) == QLatin1String("image")
            && (picture.isEmpty() || f.at(3) + u'x' + f.at(4) == picture))
            found = true;
    }
    QVERIFY2(found, qPrintable(QStringLiteral("page %1 has no picture for its caption\n%2").arg(captionPage).arg(list)));
}

// The tool bar in the guide's picture of the main window is the one the program shows where it
// runs; under X11 this compares it with a desktop's platform.
void GuideTest::toolBarShowsTheRunningProgramsIcons()
{
    // Has to precede the main window, so that its tool bar is built with the program's look.
    applyApplicationLook();
    QTemporaryDir work;
    // Relative paths now resolve in an empty directory.
    QVERIFY(QDir::setCurrent(work.path()));
    test::ScriptedDesktop desktop;
    TfrmPrint30 main(desktop.desktop());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTest::qWait(100);
    auto* bar = main.findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    QVERIFY(bar);
    // Both images are brought to one format without alpha, so pixel() values compare by colour
    // alone.
    const QImage shown = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The bar's geometry is relative to the main window, so the screenshot must start at the
    // window's top left corner without a frame.
    const QImage guide = QImage(Shots + QStringLiteral("/main.png")).copy(bar->geometry()).convertToFormat(QImage::Format_RGB32);
    // Must hold before the loop, which reads the guide's image at the coordinates of the other.
    QCOMPARE(guide.size(), shown.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != guide.pixel(x, y))
                ++differing;
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels of the tool bar differ").arg(differing)));
}

void GuideTest::everyChapterIsInThePdf()
{
    // Checked first, so a missing PDF is reported by its path and not as empty text.
    QVERIFY2(QFileInfo(GuidePdf).isFile(), qPrintable(GuidePdf));
    // Line breaks inside a heading would hide it from the search: pdftotext keeps them as lines.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), GuidePdf,
                                                           QStringLiteral("-")});
    QVERIFY(!text.isEmpty());
    const QStringList chapters = {
        "カードスクライバでできること", "はじめての表示シート", "文字の入力とボタン間の移動", "ボタンの書式と固定文字",
        "背景画像", "シートの一覧とシートの選択", "プレビュー、印刷と印刷位置の調整",
        "ファイル、設定ファイルとその場所", "コマンドライン版 cardscriber-cli",
        "表計算ソフトの内線一覧との読み書き（CSV）"};
    // Each title twice: in the contents and as its chapter's heading.
    for (const QString& chapter : chapters)
        QVERIFY2(text.count(chapter) >= 2, qPrintable(chapter));
    QVERIFY(text.contains(QStringLiteral("ヘルプファイルが有りません。")));
    QVERIFY(text.contains(QStringLiteral("~/.config/cardscriber")));
}

void GuideTest::picturesAreInThePdf()
{
    const QString list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), GuidePdf});
    // Two heading lines, then one line per picture placed.
    const int pictures = list.count(u'\n') - 2;
    QVERIFY2(pictures >= 6, qPrintable(list));
}

void GuideTest::windowPicturesHaveTheRealWindowsSize()
{
    QTemporaryDir work;
    QVERIFY(QDir::setCurrent(work.path()));
    test::ScriptedDesktop desktop;
    TfrmPrint30 main(desktop.desktop());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TfrmVersion version(work.path() + u'/', nullptr);
    version.show();
    QVERIFY(QTest::qWaitForWindowExposed(&version));

    // The sizes are copied when the table is built, so the windows must be shown by then. Three of
    // the screenshots are of the main window in different states and share its size.
    const struct {
        const char* file;
        QSize size;
    } cases[] = {{"main.png", main.size()}, {"edit.png", main.size()}, {"csvmenu.png", main.size()},
                 {"version.png", version.size()}};
    for (const auto& c : cases) {
        const QImage shot(Shots + u'/' + QString::fromLatin1(c.file));
        QVERIFY2(!shot.isNull(), c.file);
        QCOMPARE(shot.size(), c.size);
    }
    // Ties the picture to the constants as well, so they and the real window must agree.
    QCOMPARE(QImage(Shots + "/version.png").size(), QSize(VersionClientWidth, VersionClientHeight));
}

QTEST_MAIN(GuideTest)
#include "test_guide.moc"
