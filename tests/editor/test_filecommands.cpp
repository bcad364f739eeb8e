// New, Open and Save as on the editor session through the scripted desktop: questions, messages, caption and paths.
#include "editor/session.h"
#include "render/sheetpicture.h"
#include "model/sheetbookfile.h"
#include "scripteddesktop.h"
#include "testfiles.h"

#include <QtTest>

using namespace cs;
using K = cs::test::ScriptedDesktop::Kind;

namespace {

struct Fixture {
    test::ScriptedDesktop desktop;
    EditorSession session{desktop.desktop()};
    EditorDocument& doc = session.document();
    QString caption = QStringLiteral("T");
    int wholeSheetShown = 0;
    QList<QImage> pictures;
    QTemporaryDir dir;
    Fixture()
    {
        session.setTitle(QStringLiteral("T"));
        session.start();
        QObject::connect(&session, &EditorSession::captionChanged, [this](const QString& c) { caption = c; });
        QObject::connect(&session, &EditorSession::keysChanged, [this] { ++wholeSheetShown; });
        QObject::connect(&session, &EditorSession::pictureChanged, [this](const QImage& p) { pictures << p; });
    }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
};

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    void newAnsweredCancelChangesNothing();
    void newResetsEverything();
    void saveAndOpenAgain();
    void overwriteCancelledWritesNothing();
    void openFailures();
    void openWithABadNumberKeepsCaptionAndShowsTheError();
    void saveFailure();
};

void TestFileCommands::newAnsweredCancelChangesNothing()
{
    Fixture f;
    f.caption = "T＜a.tmr＞";
    f.doc.book.sheets[1].name = "kept";
    f.session.copy();
    f.desktop.expect(K::ConfirmOkCancel, "新規作成しますか？", Answer::Cancel);
    f.session.newBook();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.caption, QStringLiteral("T＜a.tmr＞"));
    QCOMPARE(f.doc.book.sheets[1].name, QByteArray("kept"));
    QVERIFY(f.session.clipboard().availability().paste);
}

void TestFileCommands::newResetsEverything()
{
    Fixture f;
    f.caption = "T＜a.tmr＞";
    f.doc.book.sheets[7].keys[3].line1 = "x";
    f.doc.state.currentSheet = 7;
    f.session.cut();
    f.desktop.expect(K::ConfirmOkCancel, "新規作成しますか？", Answer::Ok);
    f.session.newBook();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.caption, QStringLiteral("T"));
    QCOMPARE(f.doc.state.currentSheet, 1);
    QVERIFY(f.doc.book.sheets[7].keys[3].line1.isEmpty());
    QCOMPARE(f.session.clipboard().availability(), EditAvailability{});
    QVERIFY(!f.pictures.isEmpty());
    QCOMPARE(f.pictures.last(), blankSheetPicture());
    QCOMPARE(f.wholeSheetShown, 1);
}

void TestFileCommands::saveAndOpenAgain()
{
    Fixture f;
    f.doc.book.sheets[2].name = "\x91\x8D\x96\xB1"; // 総務
    f.doc.book.sheets[2].keys[5].line2 = "201";
    const SheetBook saved = f.doc.book;

    f.desktop.expectFile(K::SaveFile, f.path("a.tmr"), QString())
        .expect(K::Information, "保存が終了しました。");
    f.session.saveBook();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.desktop.lastFilter.description, QStringLiteral("示名条片ﾌｧｲﾙ"));
    QCOMPARE(f.desktop.lastFilter.pattern, QStringLiteral("*.tmr"));
    QCOMPARE(f.desktop.lastSuffix, QStringLiteral("tmr"));
    QCOMPARE(f.caption, QStringLiteral("T＜a.tmr＞"));
    QCOMPARE(f.desktop.busyCalls, 1);
    QCOMPARE(f.desktop.busyDepth, 0);

    f.desktop.expect(K::ConfirmOkCancel, "新規作成しますか？", Answer::Ok);
    f.session.newBook();
    QCOMPARE(f.caption, QStringLiteral("T"));
    QVERIFY(!(f.doc.book == saved));

    // After New both dialogs start without a file; after Open the save dialog offers the file.
    f.desktop.expectFile(K::OpenFile, f.path("a.tmr"), QString())
        .expect(K::Information, "読込が終了しました。")
        .expectFile(K::SaveFile, std::nullopt, f.path("a.tmr"));
    f.session.openBook();
    QVERIFY(f.doc.book == saved);
    QCOMPARE(f.caption, QStringLiteral("T＜a.tmr＞"));
    QCOMPARE(f.doc.state.currentSheet, 1);
    f.session.saveBook();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.desktop.busyDepth, 0);
}

void TestFileCommands::overwriteCancelledWritesNothing()
{
    Fixture f;
    QVERIFY(test::writeFile(f.path("old.tmr"), "old contents"));
    f.desktop.expectFile(K::SaveFile, f.path("old.tmr"))
        .expect(K::ConfirmOkCancel, "既にファイルが存在します。上書きしますか？", Answer::Cancel);
    f.session.saveBook();
    VERIFY_DESKTOP(f.desktop);
    QFile file(f.path("old.tmr"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old contents"));
    QCOMPARE(f.caption, QStringLiteral("T"));

    f.desktop.expectFile(K::SaveFile, f.path("old.tmr"), f.path("old.tmr"))
        .expect(K::ConfirmOkCancel, "既にファイルが存在します。上書きしますか？", Answer::Ok)
        .expect(K::Information, "保存が終了しました。");
    f.session.saveBook();
    VERIFY_DESKTOP(f.desktop);
    QVERIFY(hasFormatMark(f.path("old.tmr")).hasMark);
}

void TestFileCommands::openFailures()
{
    Fixture f;
    f.doc.book.sheets[1].name = "mine";
    QVERIFY(test::writeFile(f.path("case.tmr"), "cardscriberV2.0\r\n10\r\n"));
    f.desktop.expectFile(K::OpenFile, std::nullopt)
        .expectFile(K::OpenFile, f.path("none.tmr"))
        .expect(K::Error, "ファイルが存在しません。")
        .expectFile(K::OpenFile, f.path("case.tmr"), f.path("none.tmr"))
        .expect(K::Plain, "古い形式のファイルもしくは不明な形式です");
    f.session.openBook();
    f.session.openBook();
    f.session.openBook();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.doc.book.sheets[1].name, QByteArray("mine"));
    QCOMPARE(f.caption, QStringLiteral("T"));
    QCOMPARE(f.wholeSheetShown, 0);
}

void TestFileCommands::openWithABadNumberKeepsCaptionAndShowsTheError()
{
    Fixture f;
    SheetBook book = f.doc.book;
    for (int n = 1; n <= 40; ++n)
        book.sheets[n].name = "s" + QByteArray::number(n);
    QByteArray bytes = sheetBookBytes(book);
    const qsizetype sheet3 = bytes.indexOf("CardScriberV2.0\r\n12\r\n");
    bytes.replace(sheet3 + 17, 2, "??");
    QVERIFY(test::writeFile(f.path("bad.tmr"), bytes));
    f.caption = "T＜prev.tmr＞";
    f.desktop.expectFile(K::OpenFile, f.path("bad.tmr"))
        .expect(K::ApplicationError)
        .expectFile(K::SaveFile, std::nullopt, QString());
    f.session.openBook();
    f.session.saveBook(); // the save path was not taken from the failed open
    VERIFY_DESKTOP(f.desktop);
    QVERIFY(f.desktop.calls[1].text.startsWith(QStringLiteral("入力値が数値ではありません")));
    QCOMPARE(f.caption, QStringLiteral("T＜prev.tmr＞"));
    QCOMPARE(f.doc.book.sheets[2].name, QByteArray("s2"));
    QCOMPARE(f.doc.book.sheets[3].reservedNumber, 12); // the bad line keeps its reset value
    QVERIFY(f.doc.book.sheets[4].name.isEmpty());
    QCOMPARE(f.wholeSheetShown, 1);
    QCOMPARE(f.desktop.busyDepth, 0);
}

void TestFileCommands::saveFailure()
{
    Fixture f;
    f.desktop.expectFile(K::SaveFile, f.path("missing/a.tmr")).expect(K::Error, "ファイルの保存に失敗しました。");
    f.session.saveBook();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.caption, QStringLiteral("T"));
    QCOMPARE(f.desktop.busyDepth, 0);
}

QTEST_GUILESS_MAIN(TestFileCommands)
#include "test_filecommands.moc"
