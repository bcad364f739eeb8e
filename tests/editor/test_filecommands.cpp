// New, Open and Save as on the editor session through the scripted desktop: questions, messages, caption and paths.
#include "editor/session.h"
#include "render/sheetpicture.h"
#include "model/sheetbookfile.h"
#include "scripteddesktop.h"
#include "sessionfixture.h"
#include "testfiles.h"

#include <QtTest>

using namespace cs;
using K = cs::test::ScriptedDesktop::Kind;

namespace {

struct Fixture : test::SessionFixture {
    // Starts as the caption of a session without a file, so a test can compare with "T" to show
    // that no other caption was announced. Some tests overwrite it to see whether a command sends
    // a new one.
    QString caption = QStringLiteral("T");
    // Counts keysChanged. Tests that expect a refused command to leave the views alone compare
    // this number.
    int wholeSheetShown = 0;
    QList<QImage> pictures;
    Fixture()
    {
        QObject::connect(&session, &EditorSession::captionChanged, [this](const QString& c) { caption = c; });
        QObject::connect(&session, &EditorSession::keysChanged, [this] { ++wholeSheetShown; });
        QObject::connect(&session, &EditorSession::pictureChanged, [this](const QImage& p) { pictures << p; });
    }
};

} // namespace

// Each test scripts the questions, file choices and messages in the order the commands will raise
// them, and then runs the commands. VERIFY_DESKTOP afterwards holds the script against what really
// happened.
class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    void newAnsweredCancelChangesNothing();
    void newResetsEverything();
    void saveAndOpenAgain();
    void overwriteCancelledWritesNothing();
    void openFailures();
    void openThatFailsHalfWayLeavesEverythingAsItWas();
    void aFileThatEndsEarlyLoadsAndSaysWhere();
    void newForgetsTheSavePath();
    void openingANamedBookAsksNoDialog();
    void saveFailure();
    void unsavedQuestionDecides_data();
    void unsavedQuestionDecides();
};

void TestFileCommands::unsavedQuestionDecides_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");
    // Three commands with three answers give nine rows. Cancel is the one answer that stops a
    // command; No goes on and gives up the changes.
    for (const char* command : {"new", "open", "quit"}) {
        QTest::addRow("%s, yes", command) << command << int(Answer::Yes) << true;
        QTest::addRow("%s, no", command) << command << int(Answer::No) << true;
        QTest::addRow("%s, cancel", command) << command << int(Answer::Cancel) << false;
    }
}

// The session alone: a change after a save makes New, Open and Quit ask, and はい writes the book's
// own file without a dialog.
void TestFileCommands::unsavedQuestionDecides()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    Fixture f;
    // The file does not exist yet, so no overwrite question is scripted. This first save gives the
    // book a file of its own.
    f.desktop.expectFile(K::SaveFile, f.path("own.tmr")).expect(K::Information, "保存が終了しました。");
    f.session.saveBook();
    QVERIFY(!f.session.hasUnsavedChanges());
    // The name is set through the session, which notices the change. A write straight into the
    // book would not serve here.
    f.session.storeSheetName(QStringLiteral("x"));
    QVERIFY(f.session.hasUnsavedChanges());
    // The star for unsaved changes appears in the window caption alone; caption() keeps the plain
    // file name.
    QCOMPARE(f.session.windowCaption(), QStringLiteral("T＜*own.tmr＞"));
    QCOMPARE(f.session.caption(), QStringLiteral("T＜own.tmr＞"));
    f.desktop.expect(K::ConfirmYesNoCancel, UnsavedQuestion, Answer(answer));
    // Yes saves to the known path: the script has no file dialog and no overwrite question,
    // although the file exists by now.
    if (Answer(answer) == Answer::Yes)
        f.desktop.expect(K::Information, "保存が終了しました。");
    bool quit = false;
    if (command == "new") {
        f.session.newBook();
    } else if (command == "open") {
        // The open dialog comes just when the question was not cancelled. It is then dismissed, so
        // the edited book stays loaded.
        if (goesOn)
            f.desktop.expectFile(K::OpenFile, std::nullopt);
        f.session.openBook();
    } else {
        quit = f.session.confirmQuit();
        QCOMPARE(quit, goesOn);
    }
    VERIFY_DESKTOP(f.desktop);
    SheetBook saved;
    // An empty result from readSheetBook means success. The file is read back to see what is on
    // disk, which is the name "x" after Yes and the empty name after No or Cancel.
    QVERIFY(!readSheetBook(f.path("own.tmr"), saved));
    QCOMPARE(saved.sheets[1].name, QByteArray(Answer(answer) == Answer::Yes ? "x" : ""));
    // Changes stay unsaved unless they were saved or thrown away. For "new, no" the fresh book is
    // clean, so false; for "open, no" the dismissed dialog keeps the edited book, so true.
    QCOMPARE(f.session.hasUnsavedChanges(), Answer(answer) != Answer::Yes && !(command == "new" && goesOn));
}

void TestFileCommands::newAnsweredCancelChangesNothing()
{
    Fixture f;
    // Sets the recorder, not the session. If the cancelled command announced its own caption, this
    // text would be replaced.
    f.caption = "T＜a.tmr＞";
    f.doc.book.sheets[1].name = "kept";
    // The pending copy is there to be lost: paste must still be available after the Cancel.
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
    // Leaves both a pending paste and an undo step behind, so that the empty availability after
    // New proves that clipboard and history were both reset.
    f.session.cut();
    f.desktop.expect(K::ConfirmOkCancel, "新規作成しますか？", Answer::Ok);
    f.session.newBook();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.caption, QStringLiteral("T"));
    QCOMPARE(f.doc.state.currentSheet, 1);
    QVERIFY(f.doc.book.sheets[7].keys[3].line1.isEmpty());
    QCOMPARE(f.session.clipboard().availability(), EditAvailability{});
    QVERIFY(!f.pictures.isEmpty());
    // The last picture sent must be the blank one, or the view would go on showing the old sheet.
    // The whole sheet is reported once, not once for each thing that was reset.
    QCOMPARE(f.pictures.last(), blankSheetPicture());
    QCOMPARE(f.wholeSheetShown, 1);
}

void TestFileCommands::saveAndOpenAgain()
{
    Fixture f;
    // The book keeps names as CP932 bytes, so the Japanese text is given in that encoding and must
    // come back from the file byte for byte.
    f.doc.book.sheets[2].name = "\x91\x8D\x96\xB1"; // 総務
    f.doc.book.sheets[2].keys[5].line2 = "201";
    // A full copy, because New replaces the content of the book before the comparison.
    const SheetBook saved = f.doc.book;

    // The second argument is the answer of the dialog and the third the file it must start with,
    // here none.
    f.desktop.expectFile(K::SaveFile, f.path("a.tmr"), QString())
        .expect(K::Information, "保存が終了しました。");
    f.session.saveBook();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.desktop.lastFilter.description, QStringLiteral("示名条片ﾌｧｲﾙ"));
    QCOMPARE(f.desktop.lastFilter.pattern, QStringLiteral("*.tmr"));
    QCOMPARE(f.desktop.lastSuffix, QStringLiteral("tmr"));
    QCOMPARE(f.caption, QStringLiteral("T＜a.tmr＞"));
    // The busy state is entered once for the save, and a depth of zero shows that it was left
    // again.
    QCOMPARE(f.desktop.busyCalls, 1);
    QCOMPARE(f.desktop.busyDepth, 0);

    f.desktop.expect(K::ConfirmOkCancel, "新規作成しますか？", Answer::Ok);
    f.session.newBook();
    QCOMPARE(f.caption, QStringLiteral("T"));
    // Makes sure that New really emptied the book; otherwise the comparison after Open would hold
    // without any reading.
    QVERIFY(!(f.doc.book == saved));

    // After New both dialogs start without a file; after Open the save dialog offers the file.
    f.desktop.expectFile(K::OpenFile, f.path("a.tmr"), QString())
        .expect(K::Information, "読込が終了しました。")
        .expectFile(K::SaveFile, std::nullopt, f.path("a.tmr"));
    f.session.openBook();
    QVERIFY(f.doc.book == saved);
    QCOMPARE(f.caption, QStringLiteral("T＜a.tmr＞"));
    QCOMPARE(f.doc.state.currentSheet, 1);
    // This dialog is dismissed. It is opened just to see that it offers the file that was loaded.
    f.session.saveBook();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.desktop.busyDepth, 0);
}

void TestFileCommands::overwriteCancelledWritesNothing()
{
    Fixture f;
    QVERIFY(test::writeFile(f.path("old.tmr"), "old contents"));
    // Choosing an existing file brings up a second question, and Cancel there must leave the
    // contents, the caption and the success message untouched.
    f.desktop.expectFile(K::SaveFile, f.path("old.tmr"))
        .expect(K::ConfirmOkCancel, "既にファイルが存在します。上書きしますか？", Answer::Cancel);
    f.session.saveBook();
    VERIFY_DESKTOP(f.desktop);
    QFile file(f.path("old.tmr"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old contents"));
    QCOMPARE(f.caption, QStringLiteral("T"));

    // The path chosen in the cancelled save is offered again as the starting file, although the
    // caption never took it over.
    f.desktop.expectFile(K::SaveFile, f.path("old.tmr"), f.path("old.tmr"))
        .expect(K::ConfirmOkCancel, "既にファイルが存在します。上書きしますか？", Answer::Ok)
        .expect(K::Information, "保存が終了しました。");
    f.session.saveBook();
    VERIFY_DESKTOP(f.desktop);
    // The old contents had no format mark, so finding one proves that the file was replaced this
    // time.
    QVERIFY(hasFormatMark(f.path("old.tmr")).hasMark);
}

void TestFileCommands::openFailures()
{
    Fixture f;
    f.doc.book.sheets[1].name = "mine";
    // The first line differs from the real mark in the case of its letters alone, which is enough
    // for the file to be refused as an unknown format.
    QVERIFY(test::writeFile(f.path("case.tmr"), "cardscriberV2.0\r\n10\r\n"));
    // Three Open commands in one script: one dismissed, one naming a missing file and one with the
    // wrong mark. The third dialog starts from the missing path, so a choice is remembered even
    // when it could not be opened.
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

void TestFileCommands::openThatFailsHalfWayLeavesEverythingAsItWas()
{
    Fixture f;
    SheetBook other = f.doc.book;
    for (int n = 1; n <= 40; ++n)
        other.sheets[n].name = "s" + QByteArray::number(n);
    QByteArray bytes = sheetBookBytes(other);
    const qsizetype sheet3 = bytes.indexOf("CardScriberV2.0\r\n12\r\n");
    bytes.replace(sheet3 + 17, 2, "??");
    QVERIFY(test::writeFile(f.path("bad.tmr"), bytes));
    QVERIFY(writeSheetBook(f.path("mine.tmr"), f.doc.book) == std::nullopt);

    // A first successful Open gives the session a file, a caption and a starting path that the
    // failed one could spoil.
    f.desktop.expectFile(K::OpenFile, f.path("mine.tmr")).expect(K::Information, "読込が終了しました。");
    f.session.openBook();
    f.doc.book.sheets[2].keys[5].line1 = "work";
    f.doc.state.currentSheet = 2;
    f.session.copy();
    // The book, the counter and the number of pictures are noted here because the first Open has
    // already moved them. The later checks look for any difference from this point.
    const SheetBook work = f.doc.book;
    const int shown = f.wholeSheetShown;
    const qsizetype pictures = f.pictures.size();

    // After the failure both the open and the save dialog still start from mine.tmr. Had the bad
    // path been kept, a later save could aim at the wrong file.
    f.desktop.expectFile(K::OpenFile, f.path("bad.tmr"), f.path("mine.tmr"))
        .expect(K::ApplicationError)
        .expectFile(K::OpenFile, std::nullopt, f.path("mine.tmr"))
        .expectFile(K::SaveFile, std::nullopt, f.path("mine.tmr"));
    f.session.openBook();
    f.session.openBook();
    f.session.saveBook();
    VERIFY_DESKTOP(f.desktop);
    // The calls count from zero: the dialog and message of the first Open are 0 and 1, the dialog
    // for the bad file is 2 and its error is 3.
    QVERIFY(f.desktop.calls[3].text.startsWith(QStringLiteral("入力値が数値ではありません")));
    QVERIFY(f.desktop.calls[3].text.contains(QStringLiteral("654")));
    QVERIFY(f.doc.book == work);
    QCOMPARE(f.doc.state.currentSheet, 2);
    QCOMPARE(f.caption, QStringLiteral("T＜mine.tmr＞"));
    QCOMPARE(f.wholeSheetShown, shown);
    QCOMPARE(f.pictures.size(), pictures);
    QVERIFY(f.session.clipboard().availability().paste);
    QCOMPARE(f.desktop.busyDepth, 0);
}

void TestFileCommands::aFileThatEndsEarlyLoadsAndSaysWhere()
{
    Fixture f;
    SheetBook other = f.doc.book;
    other.sheets[1].name = "one";
    const QByteArray bytes = sheetBookBytes(other);
    // Cut inside sheet 3's block: two whole blocks and the start of the third.
    const qsizetype sheet3 = bytes.indexOf("CardScriberV2.0\r\n12\r\n");
    // Keeps 40 bytes of the third block, so the file stops in the middle of a sheet and not at a
    // block boundary.
    QVERIFY(test::writeFile(f.path("short.tmr"), bytes.left(sheet3 + 40)));
    // The warning names sheet 3 and comes before the usual closing message. Unlike a wrong value,
    // an early end still counts as a successful Open, and the caption takes the file name.
    f.desktop.expectFile(K::OpenFile, f.path("short.tmr"))
        .expect(K::Warning, bookEndedEarlyText(3))
        .expect(K::Information, "読込が終了しました。");
    f.session.openBook();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.doc.book.sheets[1].name, QByteArray("one"));
    QCOMPARE(f.caption, QStringLiteral("T＜short.tmr＞"));
}

void TestFileCommands::newForgetsTheSavePath()
{
    Fixture f;
    // One script serves three commands. The last dialog must start empty, since a new book that
    // still offered a.tmr would invite overwriting the old one.
    f.desktop.expectFile(K::SaveFile, f.path("a.tmr"), QString())
        .expect(K::Information, "保存が終了しました。")
        .expect(K::ConfirmOkCancel, "新規作成しますか？", Answer::Ok)
        .expectFile(K::SaveFile, std::nullopt, QString());
    f.session.saveBook();
    f.session.newBook();
    f.session.saveBook();
    VERIFY_DESKTOP(f.desktop);
}

// A book named on the command line: the Open command's checks and messages, without its dialog.
void TestFileCommands::openingANamedBookAsksNoDialog()
{
    Fixture f;
    SheetBook other = f.doc.book;
    other.sheets[5].name = "five";
    QVERIFY(writeSheetBook(f.path("named.tmr"), other) == std::nullopt);
    // The missing file gives its error without any file dialog. The named book then loads, and the
    // save dialog offers its path just as after a normal Open.
    f.desktop.expect(K::Error, "ファイルが存在しません。")
        .expect(K::Information, "読込が終了しました。")
        .expectFile(K::SaveFile, std::nullopt, f.path("named.tmr"));
    f.session.openBookFile(f.path("missing.tmr"));
    f.session.openBookFile(f.path("named.tmr"));
    f.session.saveBook();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.doc.book.sheets[5].name, QByteArray("five"));
    QCOMPARE(f.caption, QStringLiteral("T＜named.tmr＞"));
}

void TestFileCommands::saveFailure()
{
    Fixture f;
    // The folder "missing" is not created, so the file cannot be written and the error takes the
    // place of the success message.
    f.desktop.expectFile(K::SaveFile, f.path("missing/a.tmr")).expect(K::Error, "ファイルの保存に失敗しました。");
    f.session.saveBook();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.caption, QStringLiteral("T"));
    // The busy state must be left on the failing path too, or the desktop would stay busy after
    // the error.
    QCOMPARE(f.desktop.busyDepth, 0);
}

QTEST_GUILESS_MAIN(TestFileCommands)
#include "test_filecommands.moc"
