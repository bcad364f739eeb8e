// cardscriber-cli check, export and import, run in-process; and what print says before it prints.
#include "cli/commands.h"
#include "model/cp932.h"
#include "cp932text.h"
#include "model/sheetbookfile.h"
#include "clirun.h"
#include "testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <unistd.h>

using namespace cs;
using test::readFile;
using test::runCli;

namespace {

// Runs the tool's book commands through runCli(), which gives back an exit code, output and error
// text, and compares these and any files written with books built in memory. Most tests start from
// resetOne(), change a few fields, write the book with writeSheetBook() and hand its path to a
// command. Exit status 1 stands for work that failed, 2 for a command line that was refused and 3
// for a print service that cannot be reached. Where the process itself matters, as for its
// environment, its real standard output or drawing, the built program is started with QProcess
// instead.
SheetBook resetOne()
{
    SheetBook book;
    // resetBook() also fills a document state. The tests need the book alone, so the state is
    // dropped on return.
    DocumentState state;
    resetBook(book, state);
    return book;
}

using test::sjis;

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot once for each row
// that its _data partner adds. Tests that write files make their own QTemporaryDir, which is
// deleted at the end of the call, so no row sees files from another.
class TestCliBook : public QObject {
    Q_OBJECT
private slots:
    void exportOfResetBookHasTheDefaults();
    void exportImportGivesTheSameBytes_data();
    void exportImportGivesTheSameBytes();
    void importFillsMissingFieldsWithDefaults();
    void check_data();
    void check();
    void importErrorsNameThePlaceAndWriteNothing_data();
    void importErrorsNameThePlaceAndWriteNothing();
    void exportRefusesUndecodableText();
    void undecodableTextOneRule_data();
    void undecodableTextOneRule();
    void exportReadsABookThatEndedEarly();
    void exportFailsWhenItsOutputFails_data();
    void exportFailsWhenItsOutputFails();
    void exportToAFullDiskFromTheRealProgram();
    void usage();
    void printWithoutThePrintService_data();
    void printWithoutThePrintService();
    void printRefusesAnEmptyPrinterName_data();
    void printRefusesAnEmptyPrinterName();
    void sheetRangesOnTheCommandLine_data();
    void sheetRangesOnTheCommandLine();
};

void TestCliBook::exportOfResetBookHasTheDefaults()
{
    QTemporaryDir dir;
    const QString tmr = dir.filePath("reset.tmr");
    // The result of writeSheetBook() tests true on failure, so the leading ! asserts that the file
    // was written. readSheetBook() is used the same way further down.
    QVERIFY(!writeSheetBook(tmr, resetOne()));
    const test::CliResult r = runCli({"export", tmr});
    QCOMPARE(r.code, 0);
    QVERIFY(!r.out.contains('.')); // every number is an integer
    const QJsonArray sheets = QJsonDocument::fromJson(r.out).object().value("sheets").toArray();
    QCOMPARE(sheets.size(), 40);
    for (int n = 0; n < 40; ++n) {
        const QJsonObject s = sheets[n].toObject();
        // Reserved numbers run from 10 for sheet 1 to 49 for sheet 40. check_data() relies on this
        // when it looks for 11 to find the start of sheet 2.
        QCOMPARE(s.value("reservedNumber").toInt(), n + 10);
        QCOMPARE(s.value("name").toString(), QString());
        QCOMPARE(s.value("phoneType").toInt(), 1);
        QCOMPARE(s.value("imagePlacement").toInt(), 0);
        QCOMPARE(s.value("backgroundImageFile").toString(), QString());
        QCOMPARE(s.value("fixedLabels").toArray().size(), 10);
        QCOMPARE(s.value("keys").toArray().size(), 30);
    }
    // JSON arrays count from 0 while the book's own arrays count from 1, so sheets[0] and
    // fixedLabels[5] are sheet 1 and label 6. Comparing whole objects also fails on a field too
    // many or too few.
    const QJsonObject label6 = sheets[0].toObject().value("fixedLabels").toArray()[5].toObject();
    QCOMPARE(label6, (QJsonObject{{"text", QStringLiteral("機\u3000能")}, {"textColor", 0},
                                  {"fontName", QStringLiteral("ＭＳ Ｐゴシック")}, {"fontStyle", 1}, {"fontSize", 11}}));
    // The far corner of the book: key 30 of sheet 40. An export that stopped one sheet or one key
    // early would give an empty object here.
    const QJsonObject key = sheets[39].toObject().value("keys").toArray()[29].toObject();
    QCOMPARE(key, (QJsonObject{{"alignment", "taCenter"}, {"layout", "tlCenter"}, {"line1", ""}, {"line2", ""},
                               {"backColor", 16777215}, {"textColor", 0}, {"fontName", QStringLiteral("ＭＳ Ｐゴシック")},
                               {"fontStyle", 0}, {"fontSize", 9}}));
}

void TestCliBook::exportImportGivesTheSameBytes_data()
{
    QTest::addColumn<bool>("varied");
    QTest::newRow("reset book") << false;
    QTest::newRow("varied book") << true;
}

void TestCliBook::exportImportGivesTheSameBytes()
{
    QFETCH(bool, varied);
    SheetBook book = resetOne();
    if (varied) {
        // In code page 932 the second byte of ソ is 0x5C, the backslash, so code that handles the
        // text bytewise as ASCII would damage it. 髙, ① and ㎜ are vendor extensions that a plain
        // Shift_JIS conversion does not know.
        book.sheets[1].name = sjis("総務ソ髙①㎜");
        book.sheets[1].phoneType = PhoneType::Buttons30;
        book.sheets[2].backgroundImageFile = sjis("/home/総務/背景.jpg");
        book.sheets[2].imagePlacement = ImagePlacement::Tile;
        // A negative colour and a negative font size have to come through JSON with their sign,
        // and every field here differs from the reset value, so a field lost on the way cannot be
        // hidden by the import's defaults.
        book.sheets[3].keys[7] = KeyCell{TextAlignment::RightJustify, TextLayout::Bottom, sjis("営業～"), sjis("201"),
                                         -1, 255, sjis("IPAゴシック"), 15, -4};
        // 255 is the highest style the import takes; the row "style above a byte" shows 256 being
        // refused.
        book.sheets[4].fixedLabels[10].fontStyle = 255;
        // The enum has no such value by name. The number has to survive as it stands, so neither
        // export nor import may map unknown phone types to a default. Index 40 is the last sheet,
        // as the array is used from 1.
        book.sheets[40].phoneType = static_cast<PhoneType>(-3);
    }
    QTemporaryDir dir;
    const QString tmr = dir.filePath("a.tmr");
    QVERIFY(!writeSheetBook(tmr, book));
    QCOMPARE(runCli({"export", tmr, "-o", dir.filePath("a.json")}).code, 0);
    const test::CliResult imported = runCli({"import", dir.filePath("a.json"), "-o", dir.filePath("b.tmr")});
    QVERIFY2(imported.code == 0, qPrintable(imported.err));
    const QByteArray bytes = readFile(dir.filePath("b.tmr"));
    // Comparing bytes is stricter than reading both books back, since it also covers number
    // formatting, line ends and the order of the fields.
    QCOMPARE(bytes, readFile(tmr));
    QCOMPARE(bytes.count("\r\n"), 13040);
}

void TestCliBook::importFillsMissingFieldsWithDefaults()
{
    QTemporaryDir dir;
    QVERIFY(test::writeFile(dir.filePath("in.json"),
             QStringLiteral(R"({"sheets":[{"name":"総務","keys":[{},{"line1":"内線","alignment":"taLeftJustify"}]},{}]})")
                 .toUtf8()));
    QCOMPARE(runCli({"import", dir.filePath("in.json"), "-o", dir.filePath("out.tmr")}).code, 0);
    SheetBook read = resetOne();
    // The book is read over a reset one and compared as a whole, so the 38 sheets that the JSON
    // leaves out are checked for their defaults too.
    QVERIFY(!readSheetBook(dir.filePath("out.tmr"), read));
    SheetBook expected = resetOne();
    expected.sheets[1].name = sjis("総務");
    // The text belongs to the second element of "keys", hence key 2. The empty object before it
    // holds the place of key 1 and leaves that key at its defaults.
    expected.sheets[1].keys[2].line1 = sjis("内線");
    expected.sheets[1].keys[2].alignment = TextAlignment::LeftJustify;
    QVERIFY(read == expected);
}

void TestCliBook::check_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QByteArray good = sheetBookBytes(resetOne());
    QByteArray bad = good;
    // The signature has 15 characters and its line end 2, so offset 17 is where "11" begins. Two
    // bytes replace two, so the rest of the file keeps its place and the number is the one thing
    // wrong.
    bad.replace(bad.indexOf("CardScriberV2.0\r\n11\r\n") + 17, 2, "zz"); // sheet 2, reserved number, line 328
    QTest::newRow("good") << good << 0 << QString();
    QTest::newRow("bad number") << bad << 1 << QStringLiteral("入力値が数値ではありません (328 行目)");
    QTest::newRow("other format") << QByteArray("CardScriberV1.0\r\n") << 1
                                  << QStringLiteral("古い形式のファイルもしくは不明な形式です");
    // Signature and number with their line ends take 21 bytes, so a cut at 30 falls 9 bytes
    // further on, inside sheet 2. The message has to name that sheet.
    QTest::newRow("ended early, in sheet 2") << good.left(good.indexOf("CardScriberV2.0\r\n11\r\n") + 30) << 1
                                             << bookEndedEarlyText(2);
    // The padding alone is as long as the limit, so together with the good book in front of it the
    // file is over the limit whatever the constant's value.
    QTest::newRow("far beyond any book") << good + QByteArray(MaxSheetBookFileBytes, ' ') << 1
                                         << QStringLiteral("ファイルが大きすぎます");
}

void TestCliBook::check()
{
    QFETCH(QByteArray, content);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(test::writeFile(dir.filePath("a.tmr"), content));
    const test::CliResult r = runCli({"check", dir.filePath("a.tmr")});
    QCOMPARE(r.code, code);
    // For the good book the message is empty, and contains() is true for an empty string. The
    // comparison after this one is what demands silence on success and some text on failure.
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.err.isEmpty(), code == 0);

    const test::CliResult missing = runCli({"check", dir.filePath("none.tmr")});
    QCOMPARE(missing.code, 1);
    QVERIFY(missing.err.contains(QStringLiteral("ファイルが存在しません。")));
}

void TestCliBook::importErrorsNameThePlaceAndWriteNothing_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("place");
    // Each of these three lists is one element longer than the book has room for: 41 sheets, 31
    // keys, 11 labels. The elements are empty objects, which are valid, so the length is the sole
    // error.
    QString many = QStringLiteral("{\"sheets\":[") + QStringList(41, QStringLiteral("{}")).join(u',') + "]}";
    QString manyKeys = QStringLiteral("{\"sheets\":[{\"keys\":[") + QStringList(31, QStringLiteral("{}")).join(u',') + "]}]}";
    QString manyLabels =
        QStringLiteral("{\"sheets\":[{\"fixedLabels\":[") + QStringList(11, QStringLiteral("{}")).join(u',') + "]}]}";
    QTest::newRow("41 sheets") << many << "sheets";
    QTest::newRow("31 keys") << manyKeys << "sheets[0].keys";
    QTest::newRow("11 captions") << manyLabels << "sheets[0].fixedLabels";
    // Paths count from 0 as JSON does, and the words in brackets count from 1 as the user does:
    // three empty sheets and twelve empty keys come first, so index 3 is sheet 4 and index 12 is
    // key 13.
    QTest::newRow("wrong type") << R"({"sheets":[{},{},{},{"keys":[{},{},{},{},{},{},{},{},{},{},{},{},{"line1":5}]}]})"
                                << "sheets[3].keys[12].line1 (sheet 4, key 13)";
    QTest::newRow("unknown word") << R"({"sheets":[{"keys":[{"layout":"tlMiddle"}]}]})" << "sheets[0].keys[0].layout";
    QTest::newRow("not code page 932") << R"({"sheets":[{"name":"café"}]})" << "sheets[0].name";
    // In a raw string literal the \n stays two characters, so the importer meets a JSON escape and
    // decodes it to a line break. The book file keeps its fields on lines, and a break within a
    // text would shift all that follow.
    QTest::newRow("line break") << R"({"sheets":[{"fixedLabels":[{"text":"a\nb"}]}]})" << "sheets[0].fixedLabels[0].text";
    QTest::newRow("style above a byte") << R"({"sheets":[{"keys":[{"fontStyle":256}]}]})" << "sheets[0].keys[0].fontStyle";
    QTest::newRow("fraction") << R"({"sheets":[{"phoneType":0.5}]})" << "sheets[0].phoneType";
    // 2147483648 is 2^31, one more than a signed 32-bit integer can hold.
    QTest::newRow("beyond 32 bits") << R"({"sheets":[{"reservedNumber":2147483648}]})" << "sheets[0].reservedNumber";
    // A misspelt name has to be reported. Since missing fields are filled with defaults, ignoring
    // it would lose the user's value without a word.
    QTest::newRow("unknown field") << R"({"sheets":[{"nmae":"x"}]})" << "sheets[0].nmae";
    QTest::newRow("sheet not an object") << R"({"sheets":[1]})" << "sheets[0]";
    QTest::newRow("not JSON") << "{\"sheets\":[" << "invalid JSON";
}

void TestCliBook::importErrorsNameThePlaceAndWriteNothing()
{
    QFETCH(QString, json);
    QFETCH(QString, place);
    QTemporaryDir dir;
    QVERIFY(test::writeFile(dir.filePath("in.json"), json.toUtf8()));
    QVERIFY(test::writeFile(dir.filePath("old.tmr"), "previous contents"));
    // A failed import may neither create a new file nor touch an existing one, so each bad input
    // is tried on both kinds of target.
    for (const QString& target : {dir.filePath("new.tmr"), dir.filePath("old.tmr")}) {
        const test::CliResult r = runCli({"import", dir.filePath("in.json"), "-o", target});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(place), qPrintable(r.err));
        // One line feed means one message line: the import reports a single error, with no usage
        // text after it.
        QCOMPARE(r.err.count(u'\n'), 1);
    }
    QVERIFY(!QFile::exists(dir.filePath("new.tmr")));
    QCOMPARE(readFile(dir.filePath("old.tmr")), QByteArray("previous contents"));
}

void TestCliBook::exportRefusesUndecodableText()
{
    SheetBook book = resetOne();
    // 0x81 opens a two-byte character, but 0x7F is not a valid second byte in code page 932. Sheet
    // 2 and key 3 of the book appear as sheets[1].keys[2] in the message.
    book.sheets[2].keys[3].line2 = "\x81\x7F";
    QTemporaryDir dir;
    QVERIFY(!writeSheetBook(dir.filePath("a.tmr"), book));
    const test::CliResult r = runCli({"export", dir.filePath("a.tmr"), "-o", dir.filePath("a.json")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("sheets[1].keys[2].line2"), qPrintable(r.err));
    QVERIFY(!QFile::exists(dir.filePath("a.json")));
}

void TestCliBook::undecodableTextOneRule_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("code");
    QTest::newRow("check") << "check" << 1;
    QTest::newRow("export") << "export" << 1;
}

// The book that passed check and was refused by export: both now name the field the same way, and
// exit with 1 (check because the book is not whole, export because JSON cannot hold the bytes).
void TestCliBook::undecodableTextOneRule()
{
    QFETCH(QString, command);
    QFETCH(int, code);
    QTemporaryDir dir;
    const QString kept = test::sourceFile(QStringLiteral("fuzz/regression/bookfile/sheet1_name_not_cp932.tmr"));
    // mid() keeps the first two arguments for check, which leaves out "-o" and its file; export
    // gets all four.
    const test::CliResult r = runCli(QStringList{command, kept, "-o", dir.filePath("a.json")}.mid(0, command == "check" ? 2 : 4));
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(QStringLiteral("%1: シート 1 の name（sheets[0].name）に、コードページ 932 の文字として読めないバイトがあります\n")
                                .arg(kept)),
             qPrintable(r.err));
    QVERIFY(!QFile::exists(dir.filePath("a.json")));

    // Many such texts: the first ten are named, then how many more.
    SheetBook book = resetOne();
    // A lone lead byte with nothing after it is unreadable in each of the 30 keys. Ten are named
    // and the other 20 are counted in the closing words.
    for (int k = 1; k <= 30; ++k)
        book.sheets[7].keys[k].line1 = "\x81";
    QVERIFY(!writeSheetBook(dir.filePath("many.tmr"), book));
    const test::CliResult many = runCli({command, dir.filePath("many.tmr")});
    QCOMPARE(many.code, code);
    QCOMPARE(many.err.count(QStringLiteral("シート 7 のキー")), 10);
    QVERIFY2(many.err.contains(QStringLiteral("ほかに 20 か所")), qPrintable(many.err));
    // Without -o the JSON would go to standard output, so this shows that a refused export leaves
    // no partial output there.
    QVERIFY(many.out.isEmpty());
}

void TestCliBook::exportReadsABookThatEndedEarly()
{
    QTemporaryDir dir;
    const QByteArray whole = sheetBookBytes(resetOne());
    QVERIFY(test::writeFile(dir.filePath("short.tmr"), whole.left(whole.size() - 300)));
    const test::CliResult r = runCli({"export", dir.filePath("short.tmr")});
    // A book cut short is still exported, with a warning on standard error, whereas check gives 1
    // for one. A script that wants whole books has to run check first.
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.contains(bookEndedEarlyText(40)), qPrintable(r.err));
    const QJsonArray sheets = QJsonDocument::fromJson(r.out).object().value("sheets").toArray();
    QCOMPARE(sheets.size(), 40);
    // Key 30 of sheet 40 lies in the part cut off. Its back colour comes out as 0 and not as the
    // 16777215 of a reset book, so lost fields are not filled with the defaults an import would
    // use.
    QCOMPARE(sheets[39].toObject().value("keys").toArray()[29].toObject().value("backColor").toInt(), 0);
}

void TestCliBook::exportFailsWhenItsOutputFails_data()
{
    QTest::addColumn<QString>("target");  // "-": standard output
    QTest::newRow("full disk, -o") << "/dev/full";
    QTest::newRow("full disk, standard output") << "-";
    QTest::newRow("closed pipe, standard output") << "pipe";
}

void TestCliBook::exportFailsWhenItsOutputFails()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(!writeSheetBook(dir.filePath("a.tmr"), resetOne()));
    QStringList args{"export", dir.filePath("a.tmr")};
    QFile out;
    // -1 marks that no pipe was made, and the cleanup after the run tests for it.
    int fds[2] = {-1, -1};
    if (target == "pipe") {
        // Writing to a pipe without a reader raises SIGPIPE, which by default ends the process,
        // here the test program itself. Ignored, it leaves the write to fail with an error that
        // the command can report. The setting stays in force for the tests that follow.
        std::signal(SIGPIPE, SIG_IGN);  // as the program does
        QCOMPARE(::pipe(fds), 0);
        ::close(fds[0]);
        // Unbuffered, so that a failing write is reported by write() itself and not at some later
        // flush.
        QVERIFY(out.open(fds[1], QIODevice::WriteOnly | QIODevice::Unbuffered));
    } else if (target == "-") {
        out.setFileName("/dev/full");
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    } else {
        args << "-o" << target;
        // With -o the document goes to the named file. The command still needs an output device to
        // be called with, and the test's own standard output serves.
        QVERIFY(out.open(stdout, QIODevice::WriteOnly));
    }
    QBuffer err;
    err.open(QIODevice::WriteOnly);
    // cli::run() is called directly because the test has to supply the failing output device
    // itself.
    const int code = cli::run(args, cli::Io{&out, &err});
    out.close();
    // QFile does not close a descriptor it was handed by number, so the write end has to be closed
    // here.
    if (fds[1] >= 0)
        ::close(fds[1]);
    QCOMPARE(code, 1);
    const QString message = QString::fromUtf8(err.data());
    QVERIFY2(message.contains(QStringLiteral("書き込めませんでした")), qPrintable(message));
    if (target != "pipe")
        QVERIFY2(message.contains(QStringLiteral("ディスクがいっぱいです")), qPrintable(message));
    QVERIFY(!QFileInfo("/dev/full").isFile()); // written to, never replaced by a file
}

void TestCliBook::exportToAFullDiskFromTheRealProgram()
{
    QTemporaryDir dir;
    QVERIFY(!writeSheetBook(dir.filePath("a.tmr"), resetOne()));
    // The in-process test above passes its own device. This one covers the program's real standard
    // output, where buffered data may fail to be written as late as the moment it ends.
    QProcess cli;
    cli.setStandardOutputFile("/dev/full");
    cli.start(CARDSCRIBER_CLI, {"export", dir.filePath("a.tmr")});
    QVERIFY(cli.waitForFinished(60000));
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 1);
    QVERIFY(QString::fromUtf8(cli.readAllStandardError()).contains(QStringLiteral("ディスクがいっぱいです")));
}

void TestCliBook::usage()
{
    // Refused command lines give 2, apart from the 1 of failed work: no command, an unknown one, a
    // missing file, an unknown option, and an import without -o.
    QCOMPARE(runCli({}).code, 2);
    QCOMPARE(runCli({"frobnicate"}).code, 2);
    QCOMPARE(runCli({"check"}).code, 2);
    QCOMPARE(runCli({"export", "a", "--bogus"}).code, 2);
    QCOMPARE(runCli({"import", "a.json"}).code, 2);
    const test::CliResult help = runCli({"--help"});
    // Help that was asked for is a success and goes to standard output, unlike the refusals above.
    QCOMPARE(help.code, 0);
    for (const char* c : {"check", "export", "import"}) {
        QVERIFY(help.out.contains(c));
        const test::CliResult sub = runCli({c, "--help"});
        QCOMPARE(sub.code, 0);
        QVERIFY(sub.out.startsWith("Usage: cardscriber-cli " + QByteArray(c)));
    }
}

void TestCliBook::printWithoutThePrintService_data()
{
    QTest::addColumn<QStringList>("args");  // BOOK stands for a sheet book
    QTest::newRow("a sheet on a named printer") << QStringList{"print", "BOOK", "--sheet", "1", "--printer", "Q"};
    QTest::newRow("the cross on a named printer") << QStringList{"print", "--calibration", "--printer", "Q"};
    QTest::newRow("the default printer") << QStringList{"print", "--calibration"};
    QTest::newRow("the list of printers") << QStringList{"print", "--list-printers"};
}

void TestCliBook::printWithoutThePrintService()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    QVERIFY(!writeSheetBook(dir.filePath("a.tmr"), resetOne()));
    // The rows are built before the temporary folder exists, so they carry a placeholder. The
    // anchors limit the replacement to an argument that is exactly BOOK.
    args.replaceInStrings(QRegularExpression("^BOOK$"), dir.filePath("a.tmr"));
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The CUPS library takes its server from this variable, and a value that begins with a slash
    // is the path of a local socket. A path that does not exist makes the result the same on
    // machines with and without a running print service. It is set for the child process alone.
    env.insert("CUPS_SERVER", "/nonexistent.sock");
    cli.setProcessEnvironment(env);
    cli.setWorkingDirectory(dir.path());
    cli.start(CARDSCRIBER_CLI, args);
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    QCOMPARE(cli.exitCode(), 3);
    // The user hears that the service is not there, not that the printer is missing.
    QVERIFY2(err.contains(QStringLiteral("print: 印刷サービス（/nonexistent.sock）に接続できません。")), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("見つかりません")) && !err.contains(QStringLiteral("存在しません")), qPrintable(err));
    QVERIFY(cli.readAllStandardOutput().isEmpty());
}

void TestCliBook::printRefusesAnEmptyPrinterName_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("a sheet") << QStringList{"print", "BOOK", "--sheet", "1", "--printer", ""};
    QTest::newRow("the cross") << QStringList{"print", "--calibration", "--printer", ""};
    QTest::newRow("written with =") << QStringList{"print", "--calibration", "--printer="};
    QTest::newRow("only spaces") << QStringList{"print", "--calibration", "--printer", "  "};
}

void TestCliBook::printRefusesAnEmptyPrinterName()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    QVERIFY(!writeSheetBook(dir.filePath("a.tmr"), resetOne()));
    args.replaceInStrings(QRegularExpression("^BOOK$"), dir.filePath("a.tmr"));
    const test::CliResult r = runCli(args);
    // An empty name is an error of the command line, so 2 is expected and not the 3 of a missing
    // service. A name of spaces counts as empty as well.
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(QStringLiteral("print: --printer のプリンタ名が空です")), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

// --sheets takes a range for print and render alike; a bad one stops both with exit status 2
// before anything is drawn or sent. A good one reaches the printing (here without a print
// service, so exit status 3) and, for render, a PDF of a page per sheet.
void TestCliBook::sheetRangesOnTheCommandLine_data()
{
    QTest::addColumn<QStringList>("sheets");  // the sheet options
    QTest::addColumn<int>("pages");           // 0: refused
    QTest::addColumn<QString>("message");
    QTest::newRow("one sheet") << QStringList{"--sheet", "8"} << 1 << QString();
    // 1-5 gives five sheets and 8 one more, hence 6 pages.
    QTest::newRow("range and one") << QStringList{"--sheets", "1-5,8"} << 6 << QString();
    QTest::newRow("every sheet") << QStringList{"--sheets", "1-40"} << 40 << QString();
    QTest::newRow("one in a range") << QStringList{"--sheets", "12"} << 1 << QString();
    QTest::newRow("past 40") << QStringList{"--sheets", "1-41"} << 0 << QStringLiteral("--sheets: シート番号 41");
    QTest::newRow("zero") << QStringList{"--sheets", "0"} << 0 << QStringLiteral("--sheets: シート番号 0");
    QTest::newRow("backwards") << QStringList{"--sheets", "8-5"} << 0 << QStringLiteral("逆順");
    // Sheet 2 lies within 1-3 already. Naming it again is refused, not merged or drawn twice.
    QTest::newRow("twice") << QStringList{"--sheets", "1-3,2"} << 0 << QStringLiteral("二度");
    QTest::newRow("not a range") << QStringList{"--sheets", "1..3"} << 0 << QStringLiteral("読めません");
    QTest::newRow("empty") << QStringList{"--sheets", ""} << 0 << QStringLiteral("空");
    QTest::newRow("both options") << QStringList{"--sheet", "1", "--sheets", "2"} << 0 << QStringLiteral("together");
    QTest::newRow("neither") << QStringList{} << 0 << QStringLiteral("the sheet number is missing");
    QTest::newRow("--sheet past 40") << QStringList{"--sheet", "41"} << 0 << QStringLiteral("--sheet needs a whole number");
}

void TestCliBook::sheetRangesOnTheCommandLine()
{
    QFETCH(QStringList, sheets);
    QFETCH(int, pages);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString book = dir.filePath("a.tmr");
    QVERIFY(!writeSheetBook(book, resetOne()));
    const QString pdf = dir.filePath("all.pdf");

    // Drawing needs the graphical instance of the tool itself.
    QProcess render;
    render.start(CARDSCRIBER_CLI, QStringList{"render", book, "-o", pdf} + sheets);
    QVERIFY(render.waitForFinished(120000));
    const QString renderErr = QString::fromUtf8(render.readAllStandardError());
    if (pages == 0) {
        QCOMPARE(render.exitCode(), 2);
        QVERIFY2(renderErr.contains(QStringLiteral("render: ")) && renderErr.contains(message), qPrintable(renderErr));
        QVERIFY(!QFile::exists(pdf));
    } else {
        QVERIFY2(render.exitCode() == 0, qPrintable(renderErr));
        QProcess info;
        // pdfinfo has to be installed on the machine that runs the tests; if it cannot be started,
        // the wait below returns false and the test fails.
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished(60000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        // The white space before the number and the line feed after it make the whole number
        // count, so 1 page is not found in "12" or "40".
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(out));
    }

    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CUPS_SERVER", "/nonexistent.sock");
    cli.setProcessEnvironment(env);
    cli.setWorkingDirectory(dir.path());
    cli.start(CARDSCRIBER_CLI, QStringList{"print", book, "--printer", "Q"} + sheets);
    QVERIFY(cli.waitForFinished(60000));
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    // Printer Q need not exist. Status 3 shows that the sheet options were accepted and the
    // command got as far as the print service; 2 shows that it stopped before that.
    QCOMPARE(cli.exitCode(), pages == 0 ? 2 : 3);
    if (pages == 0)
        QVERIFY2(err.contains(QStringLiteral("print: ")) && err.contains(message), qPrintable(err));
    QVERIFY(cli.readAllStandardOutput().isEmpty());
}

// This main creates a QCoreApplication without any graphics, one more reason why rendering is left
// to a separate process. The class is declared in a .cpp file, so the moc output has to be
// included below it.
QTEST_GUILESS_MAIN(TestCliBook)
#include "test_cli_book.moc"
