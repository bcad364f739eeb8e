// The comma-separated table: quoting as the spreadsheets write it, and cells written back.
#include "exchange/csvtable.h"

#include <QtTest>

using cs::csv::Record;
// Feeds byte tables to cs::csv::parse and cs::csv::appendCell and compares the results exactly.
// QtTest pairs a slot with the one of the same name plus _data: the _data slot fills the rows,
// then the test runs once for each row and fetches its columns by name. Good text must give its
// records, an open quote must give its position, and a written cell must come back from the parser
// unchanged. The metatype declaration lets a vector of records travel through a test column.
Q_DECLARE_METATYPE(std::vector<cs::csv::Record>)

class TestCsvTable : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void unclosedQuoteNamesItsCell_data();
    void unclosedQuoteNamesItsCell();
    void writtenCellsParseBack_data();
    void writtenCellsParseBack();
};

void TestCsvTable::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::vector<Record>>("records");
    // The final line end closes the second record and opens no third one.
    QTest::newRow("plain, CR LF") << QByteArray("a,b\r\nc,d\r\n") << std::vector<Record>{{"a", "b"}, {"c", "d"}};
    QTest::newRow("LF only") << QByteArray("a,b\nc,d\n") << std::vector<Record>{{"a", "b"}, {"c", "d"}};
    QTest::newRow("lone CR") << QByteArray("a,b\rc,d\r") << std::vector<Record>{{"a", "b"}, {"c", "d"}};
    QTest::newRow("no final line end") << QByteArray("a,b\r\nc,d") << std::vector<Record>{{"a", "b"}, {"c", "d"}};
    // Four commas make five cells, so the empty ones at the end still count.
    QTest::newRow("empty trailing cells") << QByteArray("1,x,,,\r\n") << std::vector<Record>{{"1", "x", "", "", ""}};
    QTest::newRow("trailing comma, no line end") << QByteArray("a,") << std::vector<Record>{{"a", ""}};
    QTest::newRow("quoted comma") << QByteArray("\"a,b\",c\r\n") << std::vector<Record>{{"a,b", "c"}};
    // Of the three quotes after hi, two stand for one literal quote and the third closes the cell.
    QTest::newRow("doubled quotes") << QByteArray("\"say \"\"hi\"\"\",x\n") << std::vector<Record>{{"say \"hi\"", "x"}};
    QTest::newRow("empty quoted cell") << QByteArray("\"\",b\n") << std::vector<Record>{{"", "b"}};
    QTest::newRow("CR LF inside quotes") << QByteArray("\"a\r\nb\",c\r\n") << std::vector<Record>{{"a\r\nb", "c"}};
    QTest::newRow("LF inside quotes") << QByteArray("\"a\nb\",c\n") << std::vector<Record>{{"a\nb", "c"}};
    QTest::newRow("CR inside quotes") << QByteArray("\"a\rb\",c\r") << std::vector<Record>{{"a\rb", "c"}};
    QTest::newRow("quote inside an unquoted cell is a character") << QByteArray("ab\"c,d\n")
                                                                  << std::vector<Record>{{"ab\"c", "d"}};
    // A blank line holds one empty cell, while the empty text below gives no record at all.
    QTest::newRow("blank line is an empty record") << QByteArray("a\r\n\r\nb\r\n")
                                                   << std::vector<Record>{{"a"}, {""}, {"b"}};
    // 0x82 0x43 is a code page 932 character whose bytes are no separator; a trail byte is never
    // a comma, a quote or a line end.
    QTest::newRow("code page 932 bytes") << QByteArray("\x82\x43\x83\x5C,\"\x8E\x9A,\"\r\n")
                                         << std::vector<Record>{{"\x82\x43\x83\x5C", "\x8E\x9A,"}};
    QTest::newRow("empty text") << QByteArray() << std::vector<Record>{};
}

void TestCsvTable::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(std::vector<Record>, records);
    const cs::csv::Table table = cs::csv::parse(text);
    QVERIFY(!table.unclosedQuote);
    QCOMPARE(table.records, records);
}

// Row and column count from 1 and name the place where the quote opened, not where the text ran
// out.
void TestCsvTable::unclosedQuoteNamesItsCell_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // The open cell swallows the line with 3,4, yet the position stays at row 2, column 3.
    QTest::newRow("third cell of row 2") << QByteArray("a,b,c\r\n1,2,\"open\r\n3,4\r\n") << 2 << 3;
    QTest::newRow("first cell, at the end") << QByteArray("a\r\n\"") << 2 << 1;
    QTest::newRow("a doubled quote does not close") << QByteArray("\"x\"\"") << 1 << 1;
}

void TestCsvTable::unclosedQuoteNamesItsCell()
{
    QFETCH(QByteArray, text);
    QFETCH(int, row);
    QFETCH(int, column);
    const cs::csv::Table table = cs::csv::parse(text);
    // QVERIFY leaves the test on failure, so the position is read below only when there is one.
    QVERIFY(table.unclosedQuote);
    QCOMPARE(table.unclosedQuote->row, row);
    QCOMPARE(table.unclosedQuote->column, column);
}

// The expected bytes are fixed too, so needless quoting fails even if it would parse back.
void TestCsvTable::writtenCellsParseBack_data()
{
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("plain") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("comma") << QByteArray("a,b") << QByteArray("\"a,b\"");
    QTest::newRow("quote") << QByteArray("a\"b") << QByteArray("\"a\"\"b\"");
    QTest::newRow("line end") << QByteArray("a\nb") << QByteArray("\"a\nb\"");
    QTest::newRow("blanks stay unquoted") << QByteArray(" a ") << QByteArray(" a ");
    QTest::newRow("so, trail byte backslash") << QByteArray("\x83\x5C") << QByteArray("\x83\x5C");
}

void TestCsvTable::writtenCellsParseBack()
{
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, written);
    QByteArray out;
    cs::csv::appendCell(out, cell);
    QCOMPARE(out, written);
    // appendCell writes no separator. The second cell shows that the first one ends where it
    // should.
    out.append(",z\r\n");
    const cs::csv::Table table = cs::csv::parse(out);
    // The extra parentheses keep the macro from splitting the braces at their commas.
    QCOMPARE(table.records, (std::vector<Record>{{cell, "z"}}));
}

QTEST_APPLESS_MAIN(TestCsvTable)
#include "test_csvtable.moc"
