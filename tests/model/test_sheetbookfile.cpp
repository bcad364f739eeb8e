// The .tmr file: layout of what is written, the reading rules, errors, and safe replacement.
#include "model/cp932.h"
#include "cp932text.h"
#include "testfiles.h"
#include "model/sheetbookfile.h"

#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using namespace cs;

namespace {

// The book comes from resetBook(), so the tests start from the same state the program resets to.
// The DocumentState that resetBook() also takes is thrown away here, since the file tests compare
// books alone.
SheetBook resetOne()
{
    SheetBook book;
    DocumentState state;
    resetBook(book, state);
    return book;
}

// Splits at LF and then drops one CR per line, so CR LF and LF files give the same list. The end
// of the last line leaves an empty piece behind, which is removed once: "a\r\n\r\n" gives "a" and
// "", so a real empty last line is kept.
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

// Puts an edited list from linesOf() back together with LF alone. Tests that change single lines
// therefore rely on the reader taking LF files, which lfOnlyReadsTheSame() checks separately.
QByteArray joinLf(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& l : lines)
        out += l + '\n';
    return out;
}

// Reads bytes into a freshly reset book.
std::optional<FileError> readInto(const QByteArray& bytes, SheetBook& book)
{
    // The reset matters when reading stops early: what was not reached then holds reset values,
    // not leftovers from an earlier read into the same book.
    book = resetOne();
    return readSheetBookBytes(bytes, book);
}

using test::sjis;

// Collects values that a careless writer or reader would change: double-byte texts, negative
// numbers, both ends of the lists and settings the window may not show. Sheets, labels and keys
// are counted from 1, as the tests index them.
SheetBook variedBook()
{
    SheetBook book = resetOne();
    Sheet& s1 = book.sheets[1];
    s1.name = sjis("営業部ソ髙①㎜Ａ"); // 16 bytes, with a backslash trail byte
    s1.phoneType = PhoneType::Buttons30;
    // The second byte of 表 is 0x5C, the same as a backslash, so code that splits or unescapes this
    // path byte by byte would damage it.
    s1.backgroundImageFile = sjis("C:\\画像\\表示.jpg");
    s1.imagePlacement = ImagePlacement::Tile;
    s1.fixedLabels[6].text = sjis("機能～－");
    s1.fixedLabels[6].textColor = -5;
    // 15 sets the four low style bits together.
    s1.fixedLabels[6].fontStyle = 15;
    s1.keys[1] = KeyCell{TextAlignment::LeftJustify, TextLayout::Top, sjis("総務"), sjis("内線 201"), 0x00FF00, 255,
                         sjis("IPAゴシック"), FontStyle::Italic | FontStyle::Underline, 72};
    // Key 30 is the last of a sheet, so its nine lines end the block. The expression -2147483647 -
    // 1 is the smallest int, written so that no literal goes beyond the int range.
    s1.keys[30] = KeyCell{TextAlignment::RightJustify, TextLayout::Bottom, "", "only two", -1, -2147483647 - 1,
                          "", 0, -3};
    book.sheets[2].keys[19].line1 = "hidden on 18 keys";
    // The number is cast straight to the enum to check that the file carries it through unchanged
    // instead of forcing it to a known phone type.
    book.sheets[40].phoneType = static_cast<PhoneType>(7);
    book.sheets[40].reservedNumber = -12;
    return book;
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot's _data partner first
// to get its rows. The class has no fields, so each test builds its own books and folders.
class TestSheetBookFile : public QObject {
    Q_OBJECT
private slots:
    void resetBookFileLayout();
    void roundTrips_data();
    void roundTrips();
    void lfOnlyReadsTheSame();
    void formatMark_data();
    void formatMark();
    void formatMarkErrors();
    void laterBlocksMayHaveAnyFirstLine();
    void unknownWordsReadAsCentre();
    void integerLines_data();
    void integerLines();
    void badNumberStopsReadingAndKeepsWhatWasRead();
    void shortFileReadsZerosAndEmptyStrings();
    void endOfFileIsReportedWithItsSheet_data();
    void endOfFileIsReportedWithItsSheet();
    void fileFarBeyondAnyBookIsRefused();
    void readErrors();
    void writeErrors();
    void failedWriteLeavesOldFileIntact();
    void undecodableTextsAreFoundAndKept();
};

void TestSheetBookFile::resetBookFileLayout()
{
    const QByteArray bytes = sheetBookBytes(resetOne());
    // 40 sheets of 326 lines make 13040. The counts of LF and of CR LF being equal shows that no
    // LF stands without its CR.
    QCOMPARE(bytes.count('\n'), 13040);
    QCOMPARE(bytes.count("\r\n"), 13040);
    QVERIFY(bytes.endsWith("\r\n"));
    const QList<QByteArray> lines = linesOf(bytes);
    QCOMPARE(lines.size(), 13040);
    for (int n = 1; n <= 40; ++n) {
        const int first = (n - 1) * LinesPerBlock;
        QCOMPARE(lines[first], QByteArray(FormatMark));
        QCOMPARE(lines[first + 1], QByteArray::number(n + 9));
    }
    const QByteArray font = sjis("ＭＳ Ｐゴシック");
    const QList<QPair<int, QByteArray>> expected{
        {1, "CardScriberV2.0"}, {2, "10"}, {3, ""}, {4, "1"}, {5, ""}, {6, "0"}, {7, sjis("メニュー")}, {8, "0"},
        {9, font}, {10, "1"}, {11, "11"}, {12, sjis("発歴／前頁")}, {57, "taCenter"}, {58, "tlCenter"}, {59, ""},
        {60, ""}, {61, "16777215"}, {62, "0"}, {63, font}, {64, "0"}, {65, "9"}, {327, "CardScriberV2.0"}, {328, "11"}};
    for (const auto& [line, text] : expected)
        QCOMPARE(lines[line - 1], text);
}

void TestSheetBookFile::roundTrips_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("reset book") << 0;
    QTest::newRow("varied book") << 1;
}

// Goes through a real file with a Japanese name. The book must come back equal and the bytes on
// disk must match sheetBookBytes(), which lets the other tests work on bytes in memory.
void TestSheetBookFile::roundTrips()
{
    QFETCH(int, which);
    const SheetBook original = which == 0 ? resetOne() : variedBook();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("本.tmr"));
    QVERIFY(!writeSheetBook(path, original).has_value());
    SheetBook read = resetOne();
    QVERIFY(hasFormatMark(path).hasMark);
    const auto error = readSheetBook(path, read);
    QVERIFY2(!error, error ? qPrintable(error->describe()) : "");
    QVERIFY(read == original);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), sheetBookBytes(original));
    if (which == 1) {
        const QList<QByteArray> lines = linesOf(sheetBookBytes(original));
        QCOMPARE(lines[2].size(), 16); // a 16-byte name is one line of 16 bytes
        QCOMPARE(lines[57 + 9 * 29 + 4 - 1], QByteArray("-1"));
    }
}

void TestSheetBookFile::lfOnlyReadsTheSame()
{
    const SheetBook original = variedBook();
    QByteArray lf = sheetBookBytes(original);
    lf.replace("\r\n", "\n");
    SheetBook read;
    QVERIFY(!readInto(lf, read));
    QVERIFY(read == original);
}

// The whole first line has to equal the mark, byte for byte. A CR is dropped when it ends the line
// or the file, but a CR with more text behind it belongs to the line and spoils the match.
void TestSheetBookFile::formatMark_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("hasMark");
    QTest::newRow("mark, CR LF") << QByteArray("CardScriberV2.0\r\n10\r\n") << true;
    QTest::newRow("mark, LF") << QByteArray("CardScriberV2.0\n") << true;
    QTest::newRow("mark alone, no line end") << QByteArray("CardScriberV2.0") << true;
    QTest::newRow("mark and a blank") << QByteArray("CardScriberV2.0 \r\n") << false;
    QTest::newRow("other letter case") << QByteArray("cardscriberV2.0\r\n") << false;
    QTest::newRow("older version") << QByteArray("CardScriberV1.0\r\n") << false;
    QTest::newRow("blank before") << QByteArray(" CardScriberV2.0\r\n") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("mark, CR alone") << QByteArray("CardScriberV2.0\r") << true;
    QTest::newRow("mark, CR, more on the line") << QByteArray("CardScriberV2.0\rX\n") << false;
    // The line starts with the mark and runs on for 100000 more bytes, so comparing just the first
    // 15 bytes would wrongly accept it.
    QTest::newRow("mark, then a long line") << QByteArray("CardScriberV2.0") + QByteArray(100000, 'x') << false;
}

void TestSheetBookFile::formatMark()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, hasMark);
    QTemporaryDir dir;
    QFile f(dir.filePath("a.tmr"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    const FormatCheck check = hasFormatMark(f.fileName());
    // A file without the mark, even an empty one, is a normal answer and not an error. Errors are
    // for files that cannot be read, as formatMarkErrors() shows.
    QVERIFY(!check.error);
    QCOMPARE(check.hasMark, hasMark);
}

void TestSheetBookFile::formatMarkErrors()
{
    QTemporaryDir dir;
    FormatCheck missing = hasFormatMark(dir.filePath("none.tmr"));
    QVERIFY(missing.error);
    QVERIFY(!missing.hasMark);
    FormatCheck folder = hasFormatMark(dir.path());
    QVERIFY(folder.error);
    QVERIFY(!folder.error->message.isEmpty());
}

void TestSheetBookFile::laterBlocksMayHaveAnyFirstLine()
{
    SheetBook original = variedBook();
    QList<QByteArray> lines = linesOf(sheetBookBytes(original));
    // Index 326 is the first line of sheet 2 and 326 * 39 = 12714 that of sheet 40. The reader
    // passes over these lines whatever they hold, but they must be there, or every later value
    // would move up by one line.
    lines[LinesPerBlock] = "garbage";
    lines[LinesPerBlock * 39] = "";
    SheetBook read;
    QVERIFY(!readInto(joinLf(lines), read));
    QVERIFY(read == original);
}

void TestSheetBookFile::unknownWordsReadAsCentre()
{
    QList<QByteArray> lines = linesOf(sheetBookBytes(resetOne()));
    lines[56] = "taLeftJust";   // key 1 alignment, cut short
    lines[57] = "tlbottom";     // key 1 layout, wrong case
    // Key 2 begins nine lines after key 1. Its valid word shows that the two unknown words before
    // it neither stop the reading nor shift it.
    lines[56 + 9] = "taRightJustify";
    SheetBook read;
    QVERIFY(!readInto(joinLf(lines), read));
    QCOMPARE(read.sheets[1].keys[1].alignment, TextAlignment::Center);
    QCOMPARE(read.sheets[1].keys[1].layout, TextLayout::Center);
    QCOMPARE(read.sheets[1].keys[2].alignment, TextAlignment::RightJustify);
    // The unknown word is not kept: writing the book again puts the word for centre in its place.
    QCOMPARE(linesOf(sheetBookBytes(read))[56], QByteArray("taCenter"));
}

void TestSheetBookFile::integerLines_data()
{
    // The reserved number of sheet 1 (line 2) given as these lines.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << QByteArray("12") << true << 12;
    // A blank or a tab ends the number and the rest of the line is ignored. Without such a
    // separator, as in "12abc" below, the line is refused.
    QTest::newRow("number, blank, letters") << QByteArray("12 abc") << true << 12;
    QTest::newRow("number, tab, letters") << QByteArray("12\tabc") << true << 12;
    QTest::newRow("leading blanks") << QByteArray("  \t 7") << true << 7;
    QTest::newRow("negative") << QByteArray("-2147483648") << true << std::numeric_limits<int>::min();
    QTest::newRow("largest") << QByteArray("2147483647") << true << std::numeric_limits<int>::max();
    QTest::newRow("too large") << QByteArray("2147483648") << false << 0;
    QTest::newRow("letters") << QByteArray("abc") << false << 0;
    QTest::newRow("digits then letters") << QByteArray("12abc") << false << 0;
    QTest::newRow("minus alone") << QByteArray("-") << false << 0;
    // 30 zeros and "42" are exactly 32 characters, the most that count. In the next row the "5" is
    // character 33, so what remains is 32 zeros and the value is 0, without an error.
    QTest::newRow("32 digits with leading zeros") << QByteArray(30, '0') + "42" << true << 42;
    QTest::newRow("33 characters are cut at 32") << QByteArray(32, '0') + "5" << true << 0;
    QTest::newRow("decimal point") << QByteArray("1.5") << false << 0;
}

void TestSheetBookFile::integerLines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, ok);
    QFETCH(int, value);
    QList<QByteArray> lines = linesOf(sheetBookBytes(resetOne()));
    lines[1] = line;
    SheetBook read;
    const auto error = readInto(joinLf(lines), read);
    QCOMPARE(!error.has_value(), ok);
    if (ok) {
        QCOMPARE(read.sheets[1].reservedNumber, value);
        QCOMPARE(read.sheets[2].reservedNumber, 11); // nothing shifted
    } else {
        QCOMPARE(error->message, QStringLiteral("入力値が数値ではありません"));
        QCOMPARE(error->line, 2);
    }
}

// Values are stored as they are read, so after an error the book is a mix: everything before the
// bad line comes from the file, and everything from it onwards still has what the caller put
// there, here reset values.
void TestSheetBookFile::badNumberStopsReadingAndKeepsWhatWasRead()
{
    SheetBook original = variedBook();
    for (int n = 1; n <= 3; ++n)
        original.sheets[n].name = "sheet " + QByteArray::number(n);
    original.sheets[3].keys[1].line1 = "before";
    original.sheets[3].keys[5].line1 = "after";
    QList<QByteArray> lines = linesOf(sheetBookBytes(original));
    const int badLine = 2 * LinesPerBlock + 57 + 9 * 2 + 4; // sheet 3, key 3, backColor
    lines[badLine - 1] = "x12";
    SheetBook read;
    const auto error = readInto(joinLf(lines), read);
    QVERIFY(error);
    QCOMPARE(error->line, badLine);
    QVERIFY(error->describe().contains(QString::number(badLine)));
    QVERIFY(read.sheets[1] == original.sheets[1]);
    QVERIFY(read.sheets[2] == original.sheets[2]);
    QCOMPARE(read.sheets[3].name, QByteArray("sheet 3"));
    QCOMPARE(read.sheets[3].keys[1].line1, QByteArray("before"));
    QCOMPARE(read.sheets[3].keys[3].backColor, White); // the bad line itself: reset value
    QVERIFY(read.sheets[3].keys[5].line1.isEmpty());
    const SheetBook fresh = resetOne();
    for (int n = 4; n <= 40; ++n)
        QVERIFY(read.sheets[n] == fresh.sheets[n]);
}

// Running out of lines is no error. Missing values are stored as 0 or empty and replace the reset
// values, unlike after a bad number, where the rest of the book stays untouched.
void TestSheetBookFile::shortFileReadsZerosAndEmptyStrings()
{
    QList<QByteArray> lines = linesOf(sheetBookBytes(variedBook()));
    lines = lines.mid(0, LinesPerBlock + 2); // sheet 1 whole, then the mark and number of sheet 2
    SheetBook read;
    QVERIFY(!readInto(joinLf(lines), read));
    QVERIFY(read.sheets[1] == variedBook().sheets[1]);
    const Sheet& s2 = read.sheets[2];
    QCOMPARE(s2.reservedNumber, 11);
    QCOMPARE(s2.phoneType, PhoneType::Buttons30); // a missing number reads as 0
    QVERIFY(s2.name.isEmpty());
    QVERIFY(s2.fixedLabels[1].text.isEmpty());
    // The reset book has white, 16777215, here. The 0 proves that the reader wrote the missing
    // value instead of leaving the field alone.
    QCOMPARE(s2.keys[1].backColor, 0);
    QCOMPARE(s2.keys[1].fontSize, 0);
    QCOMPARE(s2.keys[1].alignment, TextAlignment::Center);
    QCOMPARE(read.sheets[40].reservedNumber, 0);

    // An empty line where a number belongs is skipped like a blank; here the empty name line after
    // it too, so the number comes from the phone type line and every later value is read late.
    lines = linesOf(sheetBookBytes(resetOne()));
    lines[1] = QByteArray();
    const auto late = readInto(joinLf(lines), read);
    QVERIFY(late); // sooner or later a text line arrives where a number belongs
    QCOMPARE(read.sheets[1].reservedNumber, 1);
    QVERIFY(read.sheets[1].name.isEmpty());
    QCOMPARE(read.sheets[1].phoneType, PhoneType::Buttons30);
    QCOMPARE(read.sheets[1].backgroundImageFile, sjis("メニュー"));

    // A style above 255 keeps its low byte.
    lines = linesOf(sheetBookBytes(resetOne()));
    lines[9] = "257";
    QVERIFY(!readInto(joinLf(lines), read));
    QCOMPARE(read.sheets[1].fixedLabels[1].fontStyle, FontStyleSet(1));
}

// The sheet reported is the one whose value was first found missing, and 0 means that the whole
// book was there.
void TestSheetBookFile::endOfFileIsReportedWithItsSheet_data()
{
    QTest::addColumn<int>("keptLines");  // lines of the written book that the file keeps
    QTest::addColumn<bool>("lastLineEnded");
    QTest::addColumn<int>("sheet");
    const int all = 40 * LinesPerBlock;
    QTest::newRow("whole file") << all << true << 0;
    QTest::newRow("whole file, last line without its end") << all << false << 0;
    QTest::newRow("last line missing") << all - 1 << true << 40;
    QTest::newRow("mark only") << 1 << true << 1;
    QTest::newRow("in sheet 2") << LinesPerBlock + 2 << true << 2;
    // 978 lines end exactly with sheet 3, so the first line missing is the one that opens sheet 4.
    QTest::newRow("three whole sheets") << 3 * LinesPerBlock << true << 4;
    QTest::newRow("in sheet 17, mid-line") << 16 * LinesPerBlock + 100 << false << 17;
}

void TestSheetBookFile::endOfFileIsReportedWithItsSheet()
{
    QFETCH(int, keptLines);
    QFETCH(bool, lastLineEnded);
    QFETCH(int, sheet);
    const QByteArray whole = sheetBookBytes(variedBook());
    qsizetype cut = 0;
    // Each step moves cut just past the next LF. The mark has 15 bytes and CR LF two more, so
    // keeping one line gives cut = 17.
    for (int n = 0; n < keptLines; ++n)
        cut = whole.indexOf('\n', cut) + 1;
    QByteArray bytes = whole.left(cut);
    if (!lastLineEnded)
        bytes.chop(2);

    // -1 is no possible answer, so a reader that forgets to set the result is noticed even where 0
    // is expected.
    int endedIn = -1;
    SheetBook read = resetOne();
    QVERIFY(!readSheetBookBytes(bytes, read, &endedIn));
    QCOMPARE(endedIn, sheet);

    // The same through a file, and without asking: the book reads the same either way.
    QTemporaryDir dir;
    QFile f(dir.filePath("a.tmr"));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    f.close();
    endedIn = -1;
    SheetBook fromFile = resetOne();
    QVERIFY(!readSheetBook(f.fileName(), fromFile, &endedIn));
    QCOMPARE(endedIn, sheet);
    SheetBook unasked = resetOne();
    QVERIFY(!readSheetBookBytes(bytes, unasked));
    QVERIFY(fromFile == read);
    QVERIFY(unasked == read);
    if (sheet == 0)
        QVERIFY(read == variedBook());
}

void TestSheetBookFile::fileFarBeyondAnyBookIsRefused()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("huge.tmr"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray start = sheetBookBytes(variedBook());
    QCOMPARE(f.write(start), start.size());
    QVERIFY(f.resize(MaxSheetBookFileBytes + 1)); // sparse: a long run of NULs after a whole book
    f.close();
    SheetBook book = resetOne();
    const auto error = readSheetBook(f.fileName(), book);
    QVERIFY(error);
    QVERIFY2(error->message.contains(QStringLiteral("大きすぎます")), qPrintable(error->message));
    QVERIFY(book == resetOne()); // refused before anything was read
    // The limit also holds for bytes in memory. The padding brings the total to one byte over it.
    QVERIFY(readSheetBookBytes(start + QByteArray(MaxSheetBookFileBytes + 1 - start.size(), '\0'), book));

    // The largest allowed size still reads.
    QVERIFY(f.resize(MaxSheetBookFileBytes));
    // Here the NULs after the last line of sheet 40 are ignored, because reading ends once the 40
    // sheets are complete.
    QVERIFY(!readSheetBook(f.fileName(), book));
    QVERIFY(book == variedBook());
}

void TestSheetBookFile::readErrors()
{
    QTemporaryDir dir;
    SheetBook book = resetOne();
    const auto missing = readSheetBook(dir.filePath("none.tmr"), book);
    QVERIFY(missing);
    QCOMPARE(missing->message, QStringLiteral("ファイルが見つかりません"));
    QVERIFY(readSheetBook(dir.path(), book));
}

void TestSheetBookFile::writeErrors()
{
    QTemporaryDir dir;
    const SheetBook book = resetOne();
    // The folders on the way to the file are not created; the write reports an error instead.
    QVERIFY(writeSheetBook(dir.filePath("missing/folder/a.tmr"), book));
    QVERIFY(writeSheetBook(dir.path(), book));
    QVERIFY(QFileInfo(dir.path()).isDir());
}

// The old file must keep its content until the new one is completely written, and a failed attempt
// must leave nothing else in the folder.
void TestSheetBookFile::failedWriteLeavesOldFileIntact()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.tmr");
    QVERIFY(!writeSheetBook(path, resetOne()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // Limit the size of files this process may write, so that the write fails halfway even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // A book has 13040 lines of at least two bytes each, so 4096 is passed long before the end.
    // Lowering just the soft limit and keeping the hard one allows it to be raised again without
    // special rights.
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto error = writeSheetBook(path, variedBook());
    // The old limit is put back before the result is checked: a failing QVERIFY returns from the
    // function at once, and the limit would then stay in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &old);

    QVERIFY(error);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.tmr")});
}

// No application object is made, as these tests need neither an event loop nor a screen. The last
// test can be defined after this line because the class above already declares it.
QTEST_APPLESS_MAIN(TestSheetBookFile)
// Bytes that are no code page 932 text read and write back unchanged, and the reader can say where
// they are; a well-formed double-byte text is not among them.
void TestSheetBookFile::undecodableTextsAreFoundAndKept()
{
    const QString kept = test::sourceFile(QStringLiteral("fuzz/regression/bookfile/sheet1_name_not_cp932.tmr"));
    const QByteArray bytes = test::readFile(kept);
    QVERIFY(!bytes.isEmpty());
    SheetBook book = resetOne();
    QVERIFY(!readSheetBook(kept, book));
    // 0x81 and 0x82 are lead bytes, but neither a blank nor 0x7F can be a second byte. Both faults
    // are in one text, and the list below has a single entry for it.
    QCOMPARE(book.sheets[1].name, QByteArray("\x81 \x82\x7f"));
    QCOMPARE(sheetBookBytes(book), bytes);
    std::vector<UndecodableText> found = undecodableTexts(book);
    QCOMPARE(found.size(), size_t(1));
    // place() counts from 0 while the book's arrays and the sheet number in the message count from
    // 1, so book.sheets[1] appears as sheets[0] and as sheet 1.
    QCOMPARE(found[0].place(), QStringLiteral("sheets[0].name"));
    QCOMPARE(undecodableTextMessage(found[0]),
             QStringLiteral("シート 1 の name（sheets[0].name）に、コードページ 932 の文字として読めないバイトがあります"));

    book = resetOne();
    // These characters come from the vendor rows of code page 932, beyond the basic standard set.
    // The name is valid, so it must not appear in the list.
    book.sheets[3].name = sjis("髙橋①㎜");
    book.sheets[2].backgroundImageFile = "C:\\\xE0";  // a lead byte at the end
    book.sheets[5].fixedLabels[7].fontName = "\xFD";
    book.sheets[40].keys[30].line2 = "ok\x80";
    // The first two bytes are a complete character; the third is a lead byte with nothing after
    // it. One bad byte at the end is enough for the text to be reported.
    book.sheets[40].keys[1].fontName = "\x82\xA0\x82";
    found = undecodableTexts(book);
    QStringList places;
    for (const UndecodableText& t : found)
        places << t.place();
    // The order follows the book and not the assignments above: key 1 of sheet 40 comes before key
    // 30 although it was set later.
    QCOMPARE(places, (QStringList{"sheets[1].backgroundImageFile", "sheets[4].fixedLabels[6].fontName",
                                  "sheets[39].keys[0].fontName", "sheets[39].keys[29].line2"}));
    QCOMPARE(undecodableTextMessage(found[1]),
             QStringLiteral("シート 5 の固定文字 7 の fontName（sheets[4].fixedLabels[6].fontName）に、"
                            "コードページ 932 の文字として読めないバイトがあります"));
    SheetBook again = resetOne();
    QVERIFY(!readSheetBookBytes(sheetBookBytes(book), again));
    QVERIFY(again == book);
}

#include "test_sheetbookfile.moc"
