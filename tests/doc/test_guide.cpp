// The help guide as built: every chapter is in the PDF's text, its pictures are in it, and the
// window pictures are the size of the real windows.
#include "app/mainwindow.h"
#include "app/versionwindow.h"
#include "scripteddesktop.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace cs;

namespace {

const QString GuidePdf = QStringLiteral(CARDSCRIBER_GUIDE_PDF);
const QString Shots = QStringLiteral(CARDSCRIBER_GUIDE_SHOTS);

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
};

void GuideTest::everyChapterIsInThePdf()
{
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
    QCOMPARE(QImage(Shots + "/version.png").size(), QSize(VersionClientWidth, VersionClientHeight));
}

QTEST_MAIN(GuideTest)
#include "test_guide.moc"
