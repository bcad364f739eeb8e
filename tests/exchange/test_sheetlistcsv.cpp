// The sheet list as CSV: files as the spreadsheets and people write them, the faults they hold,
// and the list written back.
#include "cp932text.h"
#include "exchange/sheetlistcsv.h"
#include "model/cp932.h"

#include <QtTest>

using namespace cs;
using cs::test::sjis;

namespace {

// Imports sheet lists into a SheetBook with importSheetList, writes them with sheetListBytes, and
// compares whole books, exact bytes or the full error text. The tests start from a book put to its
// defaults here, or from usedBook(), which adds values that an import has to keep. A list has
// sheet rows, which carry a name and a phone type, and key rows, which carry a key number and two
// lines of text. An import either applies the whole list or reports an error and leaves the book
// as it was. The round trips join both directions.
SheetBook freshBook()
{
    SheetBook book;
    DocumentState state;
    resetBook(book, state);
    return book;
}

// A book that already holds something the list must leave alone.
SheetBook usedBook()
{
    SheetBook book = freshBook();
    // The list names sheet 5 with an empty type cell, so this type has to survive the import.
    book.sheets[5].phoneType = PhoneType::Buttons30;
    // Key 2 of sheet 5 gets new text from the list, but its font style and colour have to stay.
    book.sheets[5].keys[2].fontStyle = FontStyle::Bold;
    book.sheets[5].keys[2].backColor = 0x0000FF;
    // Sheet 7 has no row in the list, and neither has key 4 of sheet 3 below.
    book.sheets[7].name = sjis("残す");
    book.sheets[3].keys[4].line1 = sjis("そのまま");
    return book;
}

// What the four files below all say, applied to usedBook().
SheetBook usedBookAfterTheList()
{
    // Starting from usedBook() carries the untouched values into the expected book, so losing one
    // of them makes the comparison fail.
    SheetBook book = usedBook();
    book.sheets[3].name = sjis("営業部, 第一");
    // Key 25 below needs this type: a sheet with 18 buttons has no such key.
    book.sheets[3].phoneType = PhoneType::Buttons30;
    book.sheets[5].name = sjis("\"A\" 棟");
    book.sheets[3].keys[25].line1 = sjis("田中");
    book.sheets[3].keys[25].line2 = sjis("内線201");
    book.sheets[3].keys[1].line1 = sjis("\"至急\"");
    book.sheets[5].keys[2].line1 = sjis("髙橋①");
    book.sheets[5].keys[2].line2 = sjis("10㎜～");
    return book;
}

// The rows of the list as Excel writes them: quotes only where a cell needs them.
const char* const ExcelRows =
    "シート,シート名,電話機種類,キー,1行目,2行目\r\n"
    "3,\"営業部, 第一\",30,,,\r\n"
    "5,\"\"\"A\"\" 棟\",,,,\r\n"
    "3,,,25,田中,内線201\r\n"
    "3,,,1,\"\"\"至急\"\"\",\r\n"
    "5,,,2,髙橋①,10㎜～\r\n";

// Hands over the literal's own bytes as UTF-8, where sjis() would turn the same text into code
// page 932.
QByteArray fromUtf8Literal(const char* text) { return QByteArray(text); }

} // namespace

class TestSheetListCsv : public QObject {
    Q_OBJECT
private slots:
    void filesAsTheyAreWritten_data();
    void filesAsTheyAreWritten();
    void keyMayComeBeforeTheRowThatMakesRoomForIt();
    void emptyTypeLeavesTheType();
    void extraColumnsAndBlankRowsAreSkipped();
    void badFiles_data();
    void badFiles();
    void exportOfAFreshBookIsATemplate();
    void exportInUtf8();
    void exportQuotesWhatNeedsIt();
    void exportLeavesOutKeysTheSheetDoesNotShow();
    void exportRefusesBytesUtf8CannotCarry();
    void roundTripIntoAFreshBook_data();
    void roundTripIntoAFreshBook();
    void importingTwiceChangesNothingTheSecondTime();
    void aLongLineTheKeyHoldsReadsBack();
};

void TestSheetListCsv::filesAsTheyAreWritten_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("encoding");
    const QByteArray excel = sjis(ExcelRows);
    // The encoding is passed as an int, so the enum needs no metatype of its own.
    QTest::newRow("Excel CSV (code page 932, CR LF)") << excel << int(ListEncoding::Cp932);
    QTest::newRow("Excel CSV UTF-8 (byte order mark)")
        << QByteArray("\xEF\xBB\xBF") + fromUtf8Literal(ExcelRows) << int(ListEncoding::Utf8);
    // LibreOffice: UTF-8 without a mark, LF, every text cell quoted, no line end after the last row.
    QTest::newRow("LibreOffice (UTF-8, LF)")
        << fromUtf8Literal("\"シート\",\"シート名\",\"電話機種類\",\"キー\",\"1行目\",\"2行目\"\n"
                           "3,\"営業部, 第一\",30,,,\n"
                           "5,\"\"\"A\"\" 棟\",,,,\n"
                           "3,,,25,\"田中\",\"内線201\"\n"
                           "3,,,1,\"\"\"至急\"\"\",\n"
                           "5,,,2,\"髙橋①\",\"10㎜～\"")
        << int(ListEncoding::Utf8);
    // By hand: English headers in any case, blanks round the numbers, cells left off the end.
    QTest::newRow("hand-written (code page 932, English header)")
        << sjis("Sheet,NAME,Type,Key,Line1,LINE2\n"
                " 3 ,\"営業部, 第一\", 30\n"
                "5,\"\"\"A\"\" 棟\"\n"
                "3,,,25,田中,内線201\n"
                "3,,, 1 ,\"\"\"至急\"\"\"\n"
                "5,,,2,髙橋①,10㎜～\n")
        << int(ListEncoding::Cp932);
}

void TestSheetListCsv::filesAsTheyAreWritten()
{
    QFETCH(QByteArray, file);
    QFETCH(int, encoding);
    SheetBook book = usedBook();
    SheetList read;
    // The third argument is optional. It receives the list as read, with its encoding and its
    // sheet and key rows kept apart.
    const auto error = importSheetList(file, book, &read);
    // The condition keeps describe() from being called when there is no error.
    QVERIFY2(!error, qPrintable(error ? error->describe() : QString()));
    QCOMPARE(int(read.encoding), encoding);
    // Two sheet rows, for sheets 3 and 5, and three key rows: keys 25 and 1 of sheet 3 and key 2
    // of sheet 5.
    QCOMPARE(read.sheets.size(), size_t(2));
    QCOMPARE(read.keys.size(), size_t(3));
    QVERIFY(book == usedBookAfterTheList());
    // Spelled out in bytes because the comparison above takes its expected text from sjis(). A
    // UTF-8 file must end up as code page 932 in the book too.
    QCOMPARE(book.sheets[5].keys[2].line2, QByteArray("10\x87\x6F\x81\x60"));
}

void TestSheetListCsv::keyMayComeBeforeTheRowThatMakesRoomForIt()
{
    // Sheet 2 starts with 18 buttons, and the row for key 25 comes before the row that sets type
    // 30. A key number therefore has to be checked against the type the whole list gives the
    // sheet, not the type known when its row is read.
    SheetBook book = freshBook();
    const auto error = importSheetList(sjis("シート,シート名,電話機種類,キー,1行目,2行目\r\n"
                                           "2,,,25,上段,\r\n"
                                           "2,総務,30,,,\r\n"),
                                      book);
    QVERIFY2(!error, qPrintable(error ? error->describe() : QString()));
    QCOMPARE(book.sheets[2].phoneType, PhoneType::Buttons30);
    QCOMPARE(book.sheets[2].keys[25].line1, sjis("上段"));
}

void TestSheetListCsv::emptyTypeLeavesTheType()
{
    SheetBook book = freshBook();
    // Set to 30 beforehand because the default is 18. An import that put an empty type back to the
    // default would change it, and would also refuse key 30 in the second row.
    book.sheets[4].phoneType = PhoneType::Buttons30;
    QVERIFY(!importSheetList(sjis("シート,シート名,電話機種類,キー,1行目,2行目\r\n4,経理,,,,\r\n4,,,30,最後,\r\n"), book));
    QCOMPARE(book.sheets[4].phoneType, PhoneType::Buttons30);
    QCOMPARE(book.sheets[4].name, sjis("経理"));
    QCOMPARE(book.sheets[4].keys[30].line1, sjis("最後"));
}

void TestSheetListCsv::extraColumnsAndBlankRowsAreSkipped()
{
    SheetBook book = freshBook();
    // A note column on the right (with a line break in one note), a blank row, and a row of
    // empty cells as a spreadsheet leaves below the table.
    const QByteArray file = sjis("シート,シート名,電話機種類,キー,1行目,2行目,備考\r\n"
                                 "1,受付,,,,,\"二行の\r\n備考\"\r\n"
                                 "\r\n"
                                 "1,,,3,代表,,メモ\r\n"
                                 ",,,,,,\r\n");
    // The line break in the note is accepted because its column is not one of the six the list
    // uses. In a key's text the same break is an error, as badFiles_data() has it.
    const auto error = importSheetList(file, book);
    QVERIFY2(!error, qPrintable(error ? error->describe() : QString()));
    QCOMPARE(book.sheets[1].name, sjis("受付"));
    QCOMPARE(book.sheets[1].keys[3].line1, sjis("代表"));
}

void TestSheetListCsv::badFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    // The header is row 1 and the good row is row 2, so text added through row() starts at row 3.
    // That is why most messages below name row 3.
    const QByteArray header = sjis("シート,シート名,電話機種類,キー,1行目,2行目\r\n");
    // Every bad file begins with a good row, which must not reach the book.
    const QByteArray good = header + sjis("1,先頭,30,,,\r\n");
    auto row = [&](const char* text) { return good + sjis(text); };

    // Without a header row there is no cell to point at, so the message names a row but no column.
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("1行目: 見出しの行がありません（シート,シート名,電話機種類,キー,1行目,2行目）");
    // The first row is taken as the header whatever it holds, so a data row there is reported as a
    // missing heading.
    QTest::newRow("no header") << sjis("1,先頭,30,,,\r\n")
                               << QStringLiteral("1行目 1列（シート）: 見出し「シート」（sheet）がありません");
    // The column is the place where the heading was expected: the third cell holds the key heading
    // instead.
    QTest::newRow("header missing a column") << sjis("シート,シート名,キー,1行目,2行目\r\n")
                                             << QStringLiteral("1行目 3列（電話機種類）: 見出し「電話機種類」（type）がありません");
    // 41 and the 0 below lie just outside the range from 1 to 40.
    QTest::newRow("sheet 41") << row("41,多すぎ,,,,\r\n") << QStringLiteral("3行目 1列（シート）: シート番号は1から40までです");
    QTest::newRow("sheet 0") << row("0,,,,,\r\n") << QStringLiteral("3行目 1列（シート）: シート番号は1から40までです");
    QTest::newRow("sheet not a number") << row("一,名前,,,,\r\n") << QStringLiteral("3行目 1列（シート）: シート番号は1から40までです");
    // An empty number beside a filled cell has its own message. A row with nothing but empty cells
    // is skipped instead.
    QTest::newRow("sheet missing") << row(",名前,,,,\r\n") << QStringLiteral("3行目 1列（シート）: シート番号がありません");
    // Eight characters of two bytes and one ASCII letter: 8 * 2 + 1 = 17. The limit counts bytes,
    // not characters.
    QTest::newRow("name of 17 bytes") << row("2,営業第一課長代理A,,,,\r\n")
                                      << QStringLiteral("3行目 2列（シート名）: シート名は16バイトまでです（17バイトあります）");
    QTest::newRow("type 20") << row("2,総務,20,,,\r\n") << QStringLiteral("3行目 3列（電話機種類）: 電話機種類は18か30です");
    // Sheet 1 has 30 buttons here, so 31 is beyond what any sheet can have.
    QTest::newRow("key 31") << row("1,,,31,x,\r\n") << QStringLiteral("3行目 4列（キー）: キー番号は1から30までです");
    // 19 is within 1 to 30, but sheet 2 keeps its default of 18 buttons, so the message names the
    // sheet and its own limit.
    QTest::newRow("key beyond 18 buttons") << row("2,,,19,x,\r\n")
                                           << QStringLiteral("3行目 4列（キー）: シート2は18ボタンの電話機です。キーは1から18までです");
    // Two characters of two bytes and nine digits: 2 * 2 + 9 = 13.
    QTest::newRow("line of 13 bytes") << row("1,,,1,内線123456789,\r\n")
                                      << QStringLiteral("3行目 5列（1行目）: キーの1行は12バイトまでです（13バイトあります）");
    QTest::newRow("second line too long") << row("1,,,1,a,0123456789abc\r\n")
                                          << QStringLiteral("3行目 6列（2行目）: キーの1行は12バイトまでです（13バイトあります）");
    // The character takes two UTF-16 units, and the message has to quote it whole. The file is
    // UTF-8 because code page 932 could not hold it.
    QTest::newRow("character outside code page 932")
        << QByteArray("\xEF\xBB\xBF") + fromUtf8Literal("シート,シート名,電話機種類,キー,1行目,2行目\r\n1,先頭,30,,,\r\n1,,,2,𠮷野,\r\n")
        << QStringLiteral("3行目 5列（1行目）: 「𠮷」はシフトJIS（コードページ932）にない文字です");
    // 0xFD occurs in no UTF-8 text, and the file has no mark, so the message speaks of code page
    // 932.
    QTest::newRow("byte that is no code page 932") << good + QByteArray("1,,,2,\xFD\xFD,\r\n")
                                                   << QStringLiteral("3行目 5列（1行目）: シフトJIS（コードページ932）として読めない文字があります");
    // The mark settles the encoding, so broken bytes are reported as bad UTF-8. 0xE3 0x81 begins a
    // character of three bytes, and a comma follows instead of the third.
    QTest::newRow("marked UTF-8 that is not")
        << QByteArray("\xEF\xBB\xBF") + fromUtf8Literal("シート,シート名,電話機種類,キー,1行目,2行目\r\n1,先頭,30,,,\r\n2,\xE3\x81,,,,\r\n")
        << QStringLiteral("3行目 2列（シート名）: UTF-8として読めない文字があります");
    QTest::newRow("line break in a key cell") << row("1,,,2,\"上\r\n下\",\r\n")
                                              << QStringLiteral("3行目 5列（1行目）: セルの中の改行は使えません");
    // The rest of the file falls into the open cell, and the error points to where it began.
    QTest::newRow("unclosed quote") << row("1,,,2,\"開いたまま,\r\n2,,,,,\r\n")
                                    << QStringLiteral("3行目 5列（1行目）: 引用符（\"）で始まるセルが閉じていません");
    // The good row already names sheet 1, so the message gives both rows, 3 and 2.
    QTest::newRow("sheet twice") << row("1,二度目,,,,\r\n") << QStringLiteral("3行目 1列（シート）: シート1の行は2行目にもあります");
    // The two rows clash with each other: the second is the error and the first is named in the
    // message.
    QTest::newRow("key twice") << row("1,,,2,a,\r\n1,,,2,b,\r\n")
                               << QStringLiteral("4行目 4列（キー）: シート1のキー2の行は3行目にもあります");
    // A row without a key number is a sheet row, which has no place for key text.
    QTest::newRow("key text on a sheet row") << row("2,総務,,,内線,\r\n")
                                             << QStringLiteral("3行目 5列（1行目）: キー番号のない行（シートの行）にはキーの文字を書けません");
    QTest::newRow("name on a key row") << row("2,総務,,3,内線,\r\n")
                                       << QStringLiteral("3行目 2列（シート名）: キーの行にはシート名と電話機種類を書けません（シートの行に書きます）");
    // Rows are counted as the spreadsheet counts them: a note spanning two lines is one row.
    QTest::newRow("rows counted by record") << header + sjis("1,先頭,30,,,,\"一\r\n二\"\r\n50,,,,,\r\n")
                                            << QStringLiteral("3行目 1列（シート）: シート番号は1から40までです");
}

void TestSheetListCsv::badFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    SheetBook book = freshBook();
    const SheetBook before = book;
    const auto error = importSheetList(file, book);
    QVERIFY(error);
    QCOMPARE(error->describe(), message);
    // The rows before the fault must have left no trace, so nothing may reach the book until the
    // whole list has passed.
    QVERIFY(book == before);
}

void TestSheetListCsv::exportOfAFreshBookIsATemplate()
{
    const ListWrite written = sheetListBytes(freshBook(), ListEncoding::Cp932);
    QVERIFY(!written.error);
    QByteArray expected = sjis("シート,シート名,電話機種類,キー,1行目,2行目\r\n");
    // A sheet gets its row even with no name, and its type is written out. Keys without text get
    // no row, so the list ends at sheet 40.
    for (int s = 1; s <= SheetCount; ++s)
        expected += QByteArray::number(s) + ",,18,,,\r\n";
    QCOMPARE(written.bytes, expected);
}

void TestSheetListCsv::exportInUtf8()
{
    SheetBook book = freshBook();
    book.sheets[1].name = sjis("髙橋");
    book.sheets[1].keys[1].line1 = sjis("①～");
    const ListWrite written = sheetListBytes(book, ListEncoding::Utf8);
    QVERIFY(!written.error);
    QVERIFY(written.bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(written.bytes.mid(3));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.value(0), QStringLiteral("シート,シート名,電話機種類,キー,1行目,2行目"));
    QCOMPARE(lines.value(1), QStringLiteral("1,髙橋,18,,,"));
    QCOMPARE(lines.value(41), QStringLiteral("1,,,1,①\uFF5E,"));
    QCOMPARE(lines.size(), 43);  // 42 rows and the empty rest after the last line end
}

void TestSheetListCsv::exportQuotesWhatNeedsIt()
{
    SheetBook book = freshBook();
    book.sheets[2].name = sjis("東,西");
    book.sheets[2].keys[3].line1 = sjis("\"至急\"");
    book.sheets[2].keys[3].line2 = sjis("ソ表");  // trail bytes 0x5C and 0x5C: no quoting
    const ListWrite written = sheetListBytes(book, ListEncoding::Cp932);
    // The line ends on both sides tie the match to a whole row. The comma in the name is what
    // calls for the quotes.
    QVERIFY(written.bytes.contains(sjis("\r\n2,\"東,西\",18,,,\r\n")));
    // Key rows follow the sheet rows, so the one key with text ends the file. Its own quotes are
    // doubled inside the outer pair, which makes three in a row.
    QVERIFY(written.bytes.endsWith(sjis("\r\n2,,,3,\"\"\"至急\"\"\",ソ表\r\n")));
}

void TestSheetListCsv::exportLeavesOutKeysTheSheetDoesNotShow()
{
    SheetBook book = freshBook();
    // 18 is the last key that sheet 1 shows and 19 the first it does not. Sheet 2 has the type on
    // which key 30 is shown.
    book.sheets[1].keys[18].line1 = "k18";
    book.sheets[1].keys[19].line1 = "k19";  // held by an 18-button sheet, never shown
    book.sheets[2].phoneType = PhoneType::Buttons30;
    book.sheets[2].keys[30].line1 = "k30";
    const QByteArray bytes = sheetListBytes(book, ListEncoding::Cp932).bytes;
    // Key rows run in order of sheet, then key, with nothing between these two.
    QVERIFY(bytes.contains("\r\n1,,,18,k18,\r\n2,,,30,k30,\r\n"));
    QVERIFY(!bytes.contains("k19"));
    SheetBook again = freshBook();
    // A row for key 19 would make the import refuse the exporter's own list.
    QVERIFY(!importSheetList(bytes, again));
}

void TestSheetListCsv::exportRefusesBytesUtf8CannotCarry()
{
    SheetBook book = freshBook();
    book.sheets[4].keys[2].line2 = QByteArray("\xFD");
    const ListWrite utf8 = sheetListBytes(book, ListEncoding::Utf8);
    QVERIFY(utf8.error);
    // The message names the sheet and the key but not which of the two lines holds the byte.
    QCOMPARE(*utf8.error, QStringLiteral("シート4のキー2にシフトJIS（コードページ932）として読めない文字があります"));
    // In code page 932 the bytes go out as the book holds them.
    QVERIFY(!sheetListBytes(book, ListEncoding::Cp932).error);
}

void TestSheetListCsv::roundTripIntoAFreshBook_data()
{
    QTest::addColumn<int>("encoding");
    QTest::newRow("code page 932") << int(ListEncoding::Cp932);
    QTest::newRow("UTF-8") << int(ListEncoding::Utf8);
}

void TestSheetListCsv::roundTripIntoAFreshBook()
{
    QFETCH(int, encoding);
    SheetBook book = freshBook();
    for (int s = 1; s <= SheetCount; ++s) {
        Sheet& sheet = book.sheets[s];
        // The comma and the quotes force quoting, and the longest name has 11 bytes, well within
        // 16.
        sheet.name = sjis(QStringLiteral("内線%1,\"髙\"").arg(s));
        // Sheets whose number divides by 3 get 18 buttons, the others 30, so both types take part.
        sheet.phoneType = s % 3 ? PhoneType::Buttons30 : PhoneType::Buttons18;
        sheet.fixedLabels[5].text = sjis("変えた");  // not in the list, not compared below
        for (int k = 1; k <= (sheet.phoneType == PhoneType::Buttons30 ? 30 : 18); ++k) {
            // Sheet 1, for example, skips keys 3, 7, 11 and so on.
            if ((s + k) % 4 == 0)
                continue;  // some keys without text
            sheet.keys[k].line1 = sjis(QStringLiteral("㎜%1,%2").arg(s).arg(k));
            // Keys with an even number have a first line only.
            sheet.keys[k].line2 = k % 2 ? sjis("\"①～\"") : QByteArray();
        }
    }
    const ListWrite first = sheetListBytes(book, ListEncoding(encoding));
    QVERIFY(!first.error);
    // The target has to be fresh: an import leaves alone what the list does not mention, so old
    // text in a skipped key would stay.
    SheetBook fresh = freshBook();
    const auto error = importSheetList(first.bytes, fresh);
    QVERIFY2(!error, qPrintable(error ? error->describe() : QString()));
    for (int s = 1; s <= SheetCount; ++s) {
        QCOMPARE(fresh.sheets[s].name, book.sheets[s].name);
        QCOMPARE(fresh.sheets[s].phoneType, book.sheets[s].phoneType);
        // Runs over all keys, not just those shown, so text landing beyond button 18 would be
        // noticed.
        for (int k = 1; k <= KeyCount; ++k) {
            QCOMPARE(fresh.sheets[s].keys[k].line1, book.sheets[s].keys[k].line1);
            QCOMPARE(fresh.sheets[s].keys[k].line2, book.sheets[s].keys[k].line2);
        }
    }
    // Writing the imported book again must give the same bytes.
    QCOMPARE(sheetListBytes(fresh, ListEncoding(encoding)).bytes, first.bytes);
}

void TestSheetListCsv::importingTwiceChangesNothingTheSecondTime()
{
    SheetBook book = usedBook();
    const QByteArray file = sjis(ExcelRows);
    QVERIFY(!importSheetList(file, book));
    const SheetBook once = book;
    // The rows now repeat what the book already holds. That is no error, unlike a sheet or key
    // named twice within one list.
    QVERIFY(!importSheetList(file, book));
    QVERIFY(book == once);
}

// A key set in a small font may hold a line longer than the list lets a new line be; the list
// written from that book reads back into it, and a changed line of that length is still refused.
void TestSheetListCsv::aLongLineTheKeyHoldsReadsBack()
{
    SheetBook book = freshBook();
    book.sheets[2].keys[4].fontSize = 6;
    // 16 bytes, where a new line may have 12. The export below writes it in full.
    book.sheets[2].keys[4].line1 = sjis("ABCDEFGHIJKLMNOP");
    const QByteArray list = sheetListBytes(book, ListEncoding::Cp932).bytes;
    QVERIFY(list.contains("ABCDEFGHIJKLMNOP"));

    SheetBook same = book;
    // Accepted because the text equals what the key already holds, in spite of its length.
    QVERIFY(!importSheetList(list, same));
    QVERIFY(same == book);

    SheetBook changed = book;
    QByteArray edited = list;
    // Changing the last letter keeps the length at 16, so only the difference from the held text
    // can cause the refusal.
    edited.replace("ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOQ");
    const auto error = importSheetList(edited, changed);
    QVERIFY(error);
    QCOMPARE(error->column, static_cast<int>(ListColumn::Line1));
    QVERIFY(changed == book);
}

QTEST_APPLESS_MAIN(TestSheetListCsv)
#include "test_sheetlistcsv.moc"
