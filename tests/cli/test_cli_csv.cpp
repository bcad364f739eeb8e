// cardscriber-cli csv-export and csv-import, run in-process.
#include "clirun.h"
#include "cp932text.h"
#include "exchange/sheetlistcsv.h"
#include "model/sheetbookfile.h"
#include "testfiles.h"

#include <QtTest>

using namespace cs;
using test::readFile;
using test::runCli;
using test::sjis;
using test::writeFile;

namespace {

// Checks the exchange of sheet texts as a CSV list, again through runCli(). bookWithTexts()
// supplies a book whose texts need quoting and special characters. Exports are compared with what
// sheetListBytes() gives for the same book, and imports with a book changed by hand or with the
// list exported again. Import takes a book and a list and writes a third file, so the tests also
// watch that inputs and refused targets keep their contents.
SheetBook bookWithTexts()
{
    SheetBook book;
    DocumentState state;
    resetBook(book, state);
    // The comma forces the name into quotes in the list.
    book.sheets[1].name = sjis("受付, 本館");
    book.sheets[2].phoneType = PhoneType::Buttons30;
    // Quotes within a field are doubled and the field is quoted as a whole, so this text becomes
    // """総務""" in the list. Key 30 can be listed because sheet 2 was given the phone type with 30
    // buttons just before.
    book.sheets[2].keys[30].line1 = sjis("\"総務\"");
    book.sheets[2].keys[30].line2 = sjis("髙橋①");
    // The list has no column for fonts. exportThenImportIntoAFreshBook() uses this size to show
    // that it stays behind.
    book.sheets[2].keys[30].fontSize = 12;
    return book;
}

// The literal is UTF-8, so the tests decode it with fromUtf8() and then turn it into code page 932
// with sjis().
const char* const Header = "シート,シート名,電話機種類,キー,1行目,2行目\r\n";

} // namespace

class TestCliCsv : public QObject {
    Q_OBJECT
private slots:
    void exportWritesTheList_data();
    void exportWritesTheList();
    void exportToAFile();
    void importWritesTheBookWithTheList();
    void importRefusesABadListAndWritesNothing_data();
    void importRefusesABadListAndWritesNothing();
    void exportThenImportIntoAFreshBook();
    void usage();
};

void TestCliCsv::exportWritesTheList_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("encoding");
    QTest::newRow("code page 932 by default") << QStringList{} << int(ListEncoding::Cp932);
    QTest::newRow("--utf8") << QStringList{"--utf8"} << int(ListEncoding::Utf8);
}

void TestCliCsv::exportWritesTheList()
{
    QFETCH(QStringList, options);
    QFETCH(int, encoding);
    QTemporaryDir dir;
    const QString tmr = dir.filePath("a.tmr");
    QVERIFY(!writeSheetBook(tmr, bookWithTexts()));
    const test::CliResult r = runCli(QStringList{"csv-export", tmr} + options);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, sheetListBytes(bookWithTexts(), ListEncoding(encoding)).bytes);
    // The comparison above takes its expected bytes from the library the command may share. This
    // row is written out by hand, so a mistake in the quoting or the encoding shows even if both
    // sides make it.
    QVERIFY(r.out.contains(encoding == int(ListEncoding::Utf8) ? QByteArray("2,,,30,\"\"\"総務\"\"\",髙橋①\r\n")
                                                               : sjis("2,,,30,\"\"\"総務\"\"\",髙橋①\r\n")));
}

void TestCliCsv::exportToAFile()
{
    QTemporaryDir dir;
    const QString tmr = dir.filePath("a.tmr");
    const QString csv = dir.filePath("list.csv");
    QVERIFY(!writeSheetBook(tmr, bookWithTexts()));
    QVERIFY(writeFile(csv, "old"));
    const test::CliResult r = runCli({"csv-export", tmr, "-o", csv});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(readFile(csv), sheetListBytes(bookWithTexts(), ListEncoding::Cp932).bytes);
}

void TestCliCsv::importWritesTheBookWithTheList()
{
    QTemporaryDir dir;
    const QString tmr = dir.filePath("a.tmr");
    const QString csv = dir.filePath("list.csv");
    const QString out = dir.filePath("out.tmr");
    QVERIFY(!writeSheetBook(tmr, bookWithTexts()));
    const QByteArray before = readFile(tmr);
    // LibreOffice's way: UTF-8 without a mark, LF.
    QVERIFY(writeFile(csv, QByteArray("sheet,name,type,key,line1,line2\n3,経理,30,,,\n2,,,30,鈴木,\n")));
    // The list has English headings, its rows are not in sheet order, and the row for sheet 3
    // names no key: it sets just the name and the phone type.
    const test::CliResult r = runCli({"csv-import", tmr, csv, "-o", out});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QCOMPARE(readFile(tmr), before);
    SheetBook expected = bookWithTexts();
    expected.sheets[3].name = sjis("経理");
    expected.sheets[3].phoneType = PhoneType::Buttons30;
    expected.sheets[2].keys[30].line1 = sjis("鈴木");
    // An empty text cell in a key's row clears the line, so 髙橋① goes. The empty type cell in the
    // same row changes nothing, and sheet 2 keeps its 30 buttons.
    expected.sheets[2].keys[30].line2.clear();
    QCOMPARE(readFile(out), sheetBookBytes(expected));
}

void TestCliCsv::importRefusesABadListAndWritesNothing_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("message");
    // The limit is in bytes of code page 932, not characters: 内線 takes 4 and the nine digits 9,
    // which makes 13. The row before it is valid and would rename sheet 1, so the refusal also
    // shows that a list is not applied in part.
    QTest::newRow("line too long") << sjis(QString::fromUtf8(Header) + QString::fromUtf8("1,名前,,,,\r\n1,,,2,内線123456789,\r\n"))
                                   << QStringLiteral("3行目 5列（1行目）: キーの1行は12バイトまでです（13バイトあります）");
    // Sheet 1 has the reset phone type with 18 buttons, so key 25 exists in the book's array but
    // not on that phone.
    QTest::newRow("key outside the phone type") << sjis(QString::fromUtf8(Header) + QString::fromUtf8("1,,,25,x,\r\n"))
                                                << QStringLiteral("2行目 4列（キー）: シート1は18ボタンの電話機です。キーは1から18までです");
    QTest::newRow("no header") << QByteArray("1,x,18,,,\r\n")
                               << QStringLiteral("1行目 1列（シート）: 見出し「シート」（sheet）がありません");
}

void TestCliCsv::importRefusesABadListAndWritesNothing()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString tmr = dir.filePath("a.tmr");
    const QString csv = dir.filePath("list.csv");
    const QString out = dir.filePath("out.tmr");
    QVERIFY(!writeSheetBook(tmr, bookWithTexts()));
    QVERIFY(writeFile(csv, list));
    QVERIFY(writeFile(out, "previous"));
    const test::CliResult r = runCli({"csv-import", tmr, csv, "-o", out});
    QCOMPARE(r.code, 1);
    // The whole error text is compared, so a second message or a usage text would fail the test.
    QCOMPARE(r.err, QStringLiteral("cardscriber-cli: %1: %2\n").arg(csv, message));
    QCOMPARE(readFile(out), QByteArray("previous"));
    QVERIFY(r.out.isEmpty());
}

void TestCliCsv::exportThenImportIntoAFreshBook()
{
    QTemporaryDir dir;
    const QString tmr = dir.filePath("a.tmr");
    const QString fresh = dir.filePath("fresh.tmr");
    const QString out = dir.filePath("out.tmr");
    const QString csv = dir.filePath("list.csv");
    const QString again = dir.filePath("again.csv");
    // A reset book without any of the texts: whatever the second export shows must have come
    // through the list.
    SheetBook fresh0;
    DocumentState state;
    resetBook(fresh0, state);
    QVERIFY(!writeSheetBook(tmr, bookWithTexts()));
    QVERIFY(!writeSheetBook(fresh, fresh0));
    QCOMPARE(runCli({"csv-export", tmr, "-o", csv}).code, 0);
    QCOMPARE(runCli({"csv-import", fresh, csv, "-o", out}).code, 0);
    QCOMPARE(runCli({"csv-export", out, "-o", again}).code, 0);
    QCOMPARE(readFile(again), readFile(csv));
    // Only the texts travel: the font size of sheet 2's key 30 stays the fresh book's.
    SheetBook read;
    resetBook(read, state);
    QVERIFY(!readSheetBook(out, read));
    QCOMPARE(read.sheets[2].keys[30].line2, sjis("髙橋①"));
    QCOMPARE(read.sheets[2].keys[30].fontSize, 9);
    // A second import of the same list changes nothing.
    QCOMPARE(runCli({"csv-import", out, csv, "-o", dir.filePath("twice.tmr")}).code, 0);
    QCOMPARE(readFile(dir.filePath("twice.tmr")), readFile(out));
}

void TestCliCsv::usage()
{
    QCOMPARE(runCli({"csv-export"}).code, 2);
    QCOMPARE(runCli({"csv-import", "a.tmr", "b.csv"}).code, 2);
    QCOMPARE(runCli({"csv-import", "a.tmr", "-o", "x.tmr"}).code, 2);
    // The arguments are complete, so the command gets as far as opening the book and fails with 1,
    // not 2.
    const test::CliResult missing = runCli({"csv-import", "/nonexistent/a.tmr", "b.csv", "-o", "x.tmr"});
    QCOMPARE(missing.code, 1);
    QVERIFY(missing.err.contains(QStringLiteral("ファイルが存在しません。")));
    const test::CliResult help = runCli({"--help"});
    for (const char* c : {"csv-export", "csv-import"}) {
        QVERIFY(help.out.contains(c));
        const test::CliResult sub = runCli({c, "--help"});
        QCOMPARE(sub.code, 0);
        QVERIFY(sub.out.startsWith("Usage: cardscriber-cli " + QByteArray(c)));
    }
}

// No graphics are needed here, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestCliCsv)
#include "test_cli_csv.moc"
