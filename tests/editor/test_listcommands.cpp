// Reading and writing the sheet list as CSV on the editor session through the scripted desktop:
// dialogs, messages, the book, the current sheet shown again, and Undo taking the read back whole.
#include "cp932text.h"
#include "editor/session.h"
#include "exchange/sheetlistcsv.h"
#include "model/sheetbookfile.h"
#include "scripteddesktop.h"
#include "sessionfixture.h"
#include "testfiles.h"

#include <QtTest>

using namespace cs;
using K = cs::test::ScriptedDesktop::Kind;
using test::readFile;
using test::sjis;
using test::writeFile;

namespace {

// Counts three session signals so that a test can tell a redraw from a change of the book. The
// counters start only when the base fixture is complete, so signals raised while it is built are
// not in them.
struct Fixture : test::SessionFixture {
    int layouts = 0;
    int wholeSheetShown = 0;
    int bookChanges = 0;
    Fixture()
    {
        QObject::connect(&session, &EditorSession::layoutChanged, [this] { ++layouts; });
        QObject::connect(&session, &EditorSession::keysChanged, [this] { ++wholeSheetShown; });
        QObject::connect(&session, &EditorSession::bookChanged, [this] { ++bookChanges; });
    }
    // Reads the file through the dialog and answers the message that follows.
    void importFile(const QString& file, K message, const QString& text)
    {
        // The answers are queued before the command runs, because the session asks for them in the
        // middle of importSheetList(). Tests pass an empty text where the wording of the message
        // does not matter.
        desktop.expectFile(K::OpenFile, file).expect(message, text);
        session.importSheetList();
    }
};

// Rows with an empty key cell describe a sheet (3 and 4), rows with a number there describe a key
// (25 on sheet 3, 1 on sheet 9). That is where the "2 sheets, 2 keys" of the message comes from.
// The last row quotes a text because it holds a comma.
const char* const List = "シート,シート名,電話機種類,キー,1行目,2行目\r\n"
                         "3,営業,30,,,\r\n"
                         "4,総務,,,,\r\n"
                         "3,,,25,田中,内線201\r\n"
                         "9,,,1,\"鈴木, 一郎\",\r\n";

} // namespace

// Qt Test runs each private slot as a test, with the _data slot supplying rows to its namesake.
// Each test builds its own Fixture, so no book or script carries over.
class TestListCommands : public QObject {
    Q_OBJECT
private slots:
    void importReplacesTheTextsInOneUndoableStep();
    void importOfWhatTheBookHoldsRecordsNothing();
    void importFaults_data();
    void importFaults();
    void importCancelledChangesNothing();
    void importClosesTheKeyEditor();
    void exportWritesTheListBesideTheBook();
    void exportOverwriteCancelledWritesNothing();
    void exportFailure();
    void exportThenImportIntoANewBook();
};

void TestListCommands::importReplacesTheTextsInOneUndoableStep()
{
    Fixture f;
    // The list has no column for the font size, so this value must survive the read that replaces
    // the texts of the same key.
    f.doc.book.sheets[3].keys[25].fontSize = 14;
    f.session.switchToSheet(3);
    QCOMPARE(f.doc.state.currentKey, 7);
    const SheetBook before = f.doc.book;
    QVERIFY(writeFile(f.path("list.csv"), sjis(List)));
    // Showing sheet 3 may already have raised these signals, so the test compares against the
    // counts from here and not against zero.
    const int layouts = f.layouts;
    const int shown = f.wholeSheetShown;
    f.importFile(f.path("list.csv"), K::Information,
                 QStringLiteral("CSVファイルの読込が終了しました。\nシート2件、キー2件を読み込みました。"));
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.desktop.lastFilter.pattern, QStringLiteral("*.csv"));
    QCOMPARE(f.desktop.lastSuffix, QStringLiteral("csv"));
    // Each busy mark set during the read must have been taken off again by the time the command
    // returns.
    QCOMPARE(f.desktop.busyDepth, 0);
    QCOMPARE(f.doc.book.sheets[3].name, sjis("営業"));
    QCOMPARE(f.doc.book.sheets[3].phoneType, PhoneType::Buttons30);
    QCOMPARE(f.doc.book.sheets[4].name, sjis("総務"));
    QCOMPARE(f.doc.book.sheets[3].keys[25].line2, sjis("内線201"));
    QCOMPARE(f.doc.book.sheets[3].keys[25].fontSize, 14);
    QCOMPARE(f.doc.book.sheets[9].keys[1].line1, sjis("鈴木, 一郎"));
    // The current sheet is shown again, laid out for its new type.
    QCOMPARE(f.doc.state.currentSheet, 3);
    QVERIFY(f.layouts > layouts);
    QVERIFY(f.wholeSheetShown > shown);
    // The new type numbers its keys from 1. The stored key is the current key less the offset: 7 -
    // 6 = 1 before the read and 1 - 0 = 1 after it, so the same record stays selected.
    QCOMPARE(f.doc.state.currentKey, 1);
    QCOMPARE(f.doc.state.keyNumberOffset, 0);
    // Four rows were stored, but the book is announced as changed once.
    QCOMPARE(f.bookChanges, 1);
    QCOMPARE(f.session.clipboard().availability(), (EditAvailability{false, false, false, false, true}));

    f.session.undo();
    QVERIFY(f.doc.book == before);
    // Undo brings back the old type too, and with it the old numbering: key 7 with offset 6.
    QCOMPARE(f.doc.state.currentKey, 7);
    QCOMPARE(f.doc.state.keyNumberOffset, 6);
    QVERIFY(!f.session.clipboard().availability().undo);
    // Undo is a change of the book in its own right, so the count goes from 1 to 2.
    QCOMPARE(f.bookChanges, 2);
}

void TestListCommands::importOfWhatTheBookHoldsRecordsNothing()
{
    Fixture f;
    QVERIFY(writeFile(f.path("list.csv"), sjis(List)));
    f.importFile(f.path("list.csv"), K::Information, {});
    // A cut after the first read is the last change; reading the same list again keeps it so.
    f.session.switchToSheet(9);
    f.session.cut();
    QVERIFY(f.doc.book.sheets[9].keys[1].line1.isEmpty());
    const int changes = f.bookChanges;
    // The message counts the rows read and not the texts that differ: still two and two, although
    // just the cut key is different.
    f.importFile(f.path("list.csv"), K::Information,
                 QStringLiteral("CSVファイルの読込が終了しました。\nシート2件、キー2件を読み込みました。"));
    VERIFY_DESKTOP(f.desktop);
    // The list puts the cut key's text back: that is a change, so Undo now takes the read back.
    QCOMPARE(f.doc.book.sheets[9].keys[1].line1, sjis("鈴木, 一郎"));
    QCOMPARE(f.bookChanges, changes + 1);
    const SheetBook twice = f.doc.book;
    f.importFile(f.path("list.csv"), K::Information, {});
    VERIFY_DESKTOP(f.desktop);
    QVERIFY(f.doc.book == twice);
    QCOMPARE(f.bookChanges, changes + 1);
    // Had the third read recorded a step, this Undo would take back that empty step and the text
    // would still be there.
    f.session.undo();
    QVERIFY(f.doc.book.sheets[9].keys[1].line1.isEmpty());
}

void TestListCommands::importFaults_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("line too long") << sjis("シート,シート名,電話機種類,キー,1行目,2行目\r\n2,経理,,,,\r\n2,,,3,一二三四五六七,\r\n")
                                   << QStringLiteral("CSVファイルを読み込めませんでした。\n3行目 5列（1行目）: キーの1行は12バイトまでです（14バイトあります）");
    QTest::newRow("no header") << sjis("2,経理,,,,\r\n")
                               << QStringLiteral("CSVファイルを読み込めませんでした。\n1行目 1列（シート）: 見出し「シート」（sheet）がありません");
    // One byte over the limit is the smallest file refused for its size. The expected text is
    // built from the same constant, so changing the limit does not break the row.
    QTest::newRow("too large") << QByteArray(MaxSheetListBytes + 1, ',')
                               << QStringLiteral("CSVファイルを読み込めませんでした。\n%1").arg(sheetListTooLargeText(MaxSheetListBytes + 1));
}

void TestListCommands::importFaults()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    Fixture f;
    f.session.cut();  // a change Undo can still take back after the refused read
    const SheetBook before = f.doc.book;
    QVERIFY(writeFile(f.path("bad.csv"), file));
    f.importFile(f.path("bad.csv"), K::Error, message);
    VERIFY_DESKTOP(f.desktop);
    QVERIFY(f.doc.book == before);
    QCOMPARE(f.desktop.busyDepth, 0);
    // A refused read leaves the clipboard as the cut left it, and the cut remains the step that
    // Undo takes back.
    QCOMPARE(f.session.clipboard().keyCopyMode(), KeyCopyMode::Cut);
    QVERIFY(f.session.clipboard().availability().undo);
}

void TestListCommands::importCancelledChangesNothing()
{
    Fixture f;
    const SheetBook before = f.doc.book;
    // No file stands for a cancelled dialog, after which no message may follow. The second attempt
    // names a file that was never written.
    f.desktop.expectFile(K::OpenFile, std::nullopt);
    f.session.importSheetList();
    f.importFile(f.path("none.csv"), K::Error, QStringLiteral("ファイルが存在しません。"));
    VERIFY_DESKTOP(f.desktop);
    QVERIFY(f.doc.book == before);
}

void TestListCommands::importClosesTheKeyEditor()
{
    Fixture f;
    int closed = 0;
    QObject::connect(&f.session, &EditorSession::editorClosed, [&](int) { ++closed; });
    f.session.editKey(7);
    QVERIFY(f.doc.state.editing);
    // The dialog is cancelled, yet the editor must be closed: closing does not depend on a file
    // being chosen.
    f.desktop.expectFile(K::OpenFile, std::nullopt);
    f.session.importSheetList();
    VERIFY_DESKTOP(f.desktop);
    QVERIFY(!f.doc.state.editing);
    QCOMPARE(closed, 1);
}

void TestListCommands::exportWritesTheListBesideTheBook()
{
    Fixture f;
    // The book needs a file of its own first, since the export proposes that name with another
    // ending: office.tmr gives office.csv.
    f.desktop.expectFile(K::SaveFile, f.path("office.tmr")).expect(K::Information, "保存が終了しました。");
    f.session.saveBook();
    f.doc.book.sheets[2].name = sjis("東,西");
    f.doc.book.sheets[2].keys[1].line1 = sjis("\"至急\"");
    f.desktop.expectFile(K::SaveFile, f.path("office.csv"), f.path("office.csv"))
        .expect(K::Information, QStringLiteral("CSVファイルの書出が終了しました。"));
    f.session.exportSheetList();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.desktop.lastFilter.pattern, QStringLiteral("*.csv"));
    QCOMPARE(f.desktop.busyDepth, 0);
    const QByteArray written = readFile(f.path("office.csv"));
    QCOMPARE(written, sheetListBytes(f.doc.book, ListEncoding::Cp932).bytes);
    // A text with quotes is wrapped in quotes and each inner one is doubled, which gives three on
    // either side. The name and type cells stay empty in a key row.
    QVERIFY(written.contains(sjis("\r\n2,,,1,\"\"\"至急\"\"\",\r\n")));
    // The next time the dialog proposes the list last written.
    f.desktop.expectFile(K::SaveFile, std::nullopt, f.path("office.csv"));
    f.session.exportSheetList();
    VERIFY_DESKTOP(f.desktop);
}

void TestListCommands::exportOverwriteCancelledWritesNothing()
{
    Fixture f;
    QVERIFY(writeFile(f.path("old.csv"), "old"));
    f.desktop.expectFile(K::SaveFile, f.path("old.csv"))
        .expect(K::ConfirmOkCancel, QStringLiteral("既にファイルが存在します。上書きしますか？"), Answer::Cancel);
    f.session.exportSheetList();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(readFile(f.path("old.csv")), QByteArray("old"));
}

void TestListCommands::exportFailure()
{
    Fixture f;
    // The folder "missing" does not exist and the export does not create it, so the write fails.
    f.desktop.expectFile(K::SaveFile, f.path("missing/a.csv")).expect(K::Error, QStringLiteral("ファイルの保存に失敗しました。"));
    f.session.exportSheetList();
    VERIFY_DESKTOP(f.desktop);
    QCOMPARE(f.desktop.busyDepth, 0);
}

void TestListCommands::exportThenImportIntoANewBook()
{
    Fixture f;
    for (int s = 1; s <= SheetCount; ++s) {
        f.doc.book.sheets[s].name = sjis(QStringLiteral("内線%1").arg(s));
        f.doc.book.sheets[s].phoneType = s % 2 ? PhoneType::Buttons30 : PhoneType::Buttons18;
        // The key number stays within 1 to 18, which both types have: sheet 17 uses key 18, sheet
        // 18 uses key 1, sheet 40 uses key 5. The longest text takes 7 of the 12 bytes, and its
        // comma forces quoting.
        f.doc.book.sheets[s].keys[s % 18 + 1].line1 = sjis(QStringLiteral("髙%1,①").arg(s));
    }
    const SheetBook made = f.doc.book;
    f.desktop.expectFile(K::SaveFile, f.path("all.csv")).expect(K::Information);
    f.session.exportSheetList();
    f.desktop.expect(K::ConfirmOkCancel, "新規作成しますか？", Answer::Ok);
    // Emptying the book matters: without it the comparison at the end would hold even if the read
    // stored nothing.
    f.session.newBook();
    f.importFile(f.path("all.csv"), K::Information,
                 QStringLiteral("CSVファイルの読込が終了しました。\nシート40件、キー40件を読み込みました。"));
    VERIFY_DESKTOP(f.desktop);
    QVERIFY(f.doc.book == made);
}

QTEST_GUILESS_MAIN(TestListCommands)
#include "test_listcommands.moc"
