// The INI settings files: defaults, reading rules, code page 932, and writes that keep the rest.
#include "model/cp932.h"
#include "cp932text.h"
#include "settings/inifile.h"
#include "settings/windowsettings.h"
#include "testfiles.h"

#include <QtTest>

using namespace cs;

namespace {

// A window that records what it is given; like the main window it can keep itself 751 wide.
class FakeWindow : public PlacementTarget {
public:
    // The built-in size is what outerSize() reports until setHeight or setWidth changes it, so
    // centring in these tests starts from this value.
    explicit FakeWindow(QSize builtIn, bool fixedWidth = false) : size(builtIn), fixedWidth(fixedWidth) {}
    QSize outerSize() const override { return size; }
    // Each setter appends its own name to order, so a test can check the sequence of calls as well
    // as the final values. The sequence matters because a place centred before the size is set
    // differs from one centred after it.
    void setTop(int v) override { top = v; order << QStringLiteral("Top"); }
    void setLeft(int v) override { left = v; order << QStringLiteral("Left"); }
    void setHeight(int v) override { size.setHeight(v); order << QStringLiteral("Height"); }
    void setWidth(int v) override
    {
        // With fixedWidth set the requested width is dropped: setWidth(1000) leaves 751. A reader
        // that centres the window must therefore ask outerSize() again instead of using the number
        // it passed in.
        size.setWidth(fixedWidth ? 751 : v);
        order << QStringLiteral("Width");
    }
    void setCaption(const QString& c) override { caption = c; order << QStringLiteral("Caption"); }

    QSize size;
    bool fixedWidth;
    // The start values lie far from every place the tests expect, so a setter that was not called
    // shows up as a failed comparison.
    int top = -99999;
    int left = -99999;
    QString caption;
    QStringList order;
};

using test::sjis;

// A fixed screen size keeps the centring results the same on every machine and lets them be worked
// out by hand.
const QSize Screen(1280, 1024);

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests work either on an IniFile held in memory or on a temporary
// directory of their own, so none depends on a file left by another.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void mainWindowDefaults();
    void mainWindowValuesAndWriteBack();
    void readRules_data();
    void readRules();
    void namesAreCaseInsensitive();
    void japaneseNamesAndValues();
    void writingKeepsEverythingElse();
    void lastLineEndIsMendedBeforeAppending_data();
    void lastLineEndIsMendedBeforeAppending();
    void anyLineEndAndByteOrderMark_data();
    void anyLineEndAndByteOrderMark();
    void byteOrderMarkMeansUtf8();
    void dialogsReadTheirOwnSection();
    void sheetListUsesTheSecondFile();
    void largerThanScreenGivesNegativePlace();
    void writeFailuresAreSilent();
    void removingAKeyKeepsTheOtherLines();
    void unknownPositionKeepsTheStoredOne_data();
    void unknownPositionKeepsTheStoredOne();
};

// With no file present the reader falls back on its defaults. The size is set first and the place
// after it: the top becomes (1024 - 572) / 2 = 226 and the left (1280 - 751) / 2 = 264, the half
// pixel being cut off.
void TestSettings::mainWindowDefaults()
{
    QTemporaryDir dir;
    // The tests append the file name directly to this path, so it has to end in a slash.
    const QString work = dir.path() + u'/';
    FakeWindow window(QSize(100, 100), true);
    const MainSettings s = readMainWindowSettings(work, Screen, window);
    QCOMPARE(window.order, (QStringList{"Height", "Width", "Top", "Left", "Caption"}));
    QCOMPARE(window.size, QSize(751, 572));
    QCOMPARE(window.top, (1024 - 572) / 2);
    QCOMPARE(window.left, (1280 - 751) / 2); // centred with the width the window kept
    QCOMPARE(window.caption, QStringLiteral("カードスクライバ2008"));
    QCOMPARE(s.windowTitle, QStringLiteral("カードスクライバ2008"));
    QCOMPARE(s.helpFileName, QStringLiteral("カードスクライバ2008ヘルプガイド.pdf"));
    QVERIFY(!QFile::exists(work + "Cardscriber.ini")); // reading creates nothing

    // The print calibration, which the renderer keeps, is written in the same pass, so that a new
    // file has its sections in the order Print30, Settei, Help.
    writeMainWindowSettings(work, WindowValues{window.top, window.left, 572, 751, s.windowTitle}, s, [](IniFile& more) {
        // The callback receives the same IniFile the window values go into. The section list
        // checked below shows when it runs: after Print30 has been added and before Help.
        more.setInteger("Settei", "Sayu", 0);
        more.setInteger("Settei", "Jyoge", 0);
    });
    const IniFile ini = IniFile::load(work + "Cardscriber.ini");
    QCOMPARE(ini.sections(), (QStringList{"Print30", "Settei", "Help"}));
    QCOMPARE(ini.readString("Print30", "Caption", {}), QStringLiteral("カードスクライバ2008"));
    QCOMPARE(ini.readInteger("Print30", "Width", 0), 751);
    // The default of 99 differs from the stored 0, so a missing key cannot pass for a written
    // zero.
    QCOMPARE(ini.readInteger("Settei", "Sayu", 99), 0);
    QCOMPARE(ini.readInteger("Settei", "Jyoge", 99), 0);
    QCOMPARE(ini.readString("Help", "FileName", {}), QStringLiteral("カードスクライバ2008ヘルプガイド.pdf"));
    const QByteArray bytes = test::readFile(work + "Cardscriber.ini");
    QVERIFY(bytes.startsWith("[Print30]\r\nTop="));
    QVERIFY(!bytes.contains("\n\n"));
    // Every "\r\n" holds exactly one "\n", so equal counts mean that no line was ended with a bare
    // LF.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
}

void TestSettings::mainWindowValuesAndWriteBack()
{
    QTemporaryDir dir;
    const QString work = dir.path() + u'/';
    // The caption ends in a character whose second byte is that of "]", so the value also shows
    // that such a byte does not disturb reading a key's line.
    QVERIFY(test::writeFile(work + "Cardscriber.ini",
             sjis(QStringLiteral("[Print30]\r\nTop=5\r\nLeft=6\r\nHeight=700\r\nWidth=1000\r\nCaption=電話帳ゾ\r\n"
                                 "[Settei]\r\nSayu=-25\r\nJyoge=10\r\n[Help]\r\nFileName=手引き.pdf\r\n"))));
    // The file asks for a width of 1000, but this window keeps 751. The test expects the kept
    // width, with the stored place taken as it is and not centred again.
    FakeWindow window(QSize(100, 100), true);
    const MainSettings s = readMainWindowSettings(work, Screen, window);
    QCOMPARE(window.size, QSize(751, 700));
    QCOMPARE(window.top, 5);
    QCOMPARE(window.left, 6);
    QCOMPARE(s.windowTitle, QStringLiteral("電話帳ゾ"));
    QCOMPARE(s.helpFileName, QStringLiteral("手引き.pdf"));

    // No callback is passed this time, so nothing in the call supplies Sayu or Jyoge. Their lines
    // have to survive because they are already in the file.
    writeMainWindowSettings(work, WindowValues{1, 2, 700, 751, s.windowTitle}, s);
    const IniFile ini = IniFile::load(work + "Cardscriber.ini");
    QCOMPARE(ini.readInteger("Settei", "Sayu", 0), -25);  // the calibration is not the window's to write
    QCOMPARE(ini.readInteger("Print30", "Width", 0), 751);
    QCOMPARE(ini.readInteger("Print30", "Top", 0), 1);
    QCOMPARE(ini.readString("Print30", "Caption", {}), QStringLiteral("電話帳ゾ"));
    // The raw bytes are compared too, since reading back through IniFile alone would not notice an
    // encoding mistake made the same way in both directions.
    QVERIFY(test::readFile(work + "Cardscriber.ini").contains(sjis(QStringLiteral("Caption=電話帳ゾ\r\n"))));
}

// Each row gives one line of a section, the integer expected for key V and the string expected for
// the same key. The two can differ, because a value that is no integer is still a valid string.
void TestSettings::readRules_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("integer");
    QTest::addColumn<QString>("string");
    QTest::newRow("number") << QByteArray("V=42") << 42 << "42";
    // Blanks around the name, the equals sign and the value are not part of either.
    QTest::newRow("blanks around") << QByteArray("  V =  -7  ") << -7 << "-7";
    // An empty value counts as present for a string read, which gives "" and not the default,
    // while an integer read finds no number and falls back.
    QTest::newRow("empty value") << QByteArray("V=") << 1234 << "";
    // A number must fill the whole value: "12abc" gives the default and not 12.
    QTest::newRow("not a number") << QByteArray("V=12abc") << 1234 << "12abc";
    // A leading "$" marks a hexadecimal number: 1 * 16 + 15 = 31. The string read leaves the text
    // as written.
    QTest::newRow("hexadecimal") << QByteArray("V=$1F") << 31 << "$1F";
    // The value exceeds the largest 32-bit integer, 2147483647, and gives the default instead of a
    // wrapped or clamped number.
    QTest::newRow("out of range") << QByteArray("V=99999999999") << 1234 << "99999999999";
    // The surrounding quotes are removed when the value is read as a string.
    QTest::newRow("quoted") << QByteArray("V=\"a b\"") << 1234 << "a b";
    QTest::newRow("missing key") << QByteArray("W=1") << 1234 << "<default>";
}

void TestSettings::readRules()
{
    QFETCH(QByteArray, line);
    QFETCH(int, integer);
    QFETCH(QString, string);
    const IniFile ini = IniFile::fromBytes("[S]\r\n" + line + "\r\n");
    // No row stores 1234, so this result can only come from the default.
    QCOMPARE(ini.readInteger("S", "V", 1234), integer);
    QCOMPARE(ini.readString("S", "V", QStringLiteral("<default>")), string);
}

void TestSettings::namesAreCaseInsensitive()
{
    IniFile ini = IniFile::fromBytes("[print30]\nCAPTION=x\n");
    QCOMPARE(ini.readString("Print30", "Caption", {}), QStringLiteral("x"));
    // The names are spelled differently from the file on purpose. A write that compared them
    // exactly would add a second section or key instead of replacing the value in place.
    ini.setValue("PRINT30", "caption", "y");
    QCOMPARE(ini.toBytes(), QByteArray("[print30]\nCAPTION=y\n")); // spelling and line end kept
}

void TestSettings::japaneseNamesAndValues()
{
    // "ゾ" ends in 0x5D, the byte of "]": the section name must not be cut there.
    const QByteArray bytes = sjis(QStringLiteral("[ゾーン]\r\nキーゾ=値ゾ\r\n[次]\r\nA=1\r\n"));
    IniFile ini = IniFile::fromBytes(bytes);
    QCOMPARE(ini.readString(QStringLiteral("ゾーン"), QStringLiteral("キーゾ"), {}), QStringLiteral("値ゾ"));
    QCOMPARE(ini.readInteger(QStringLiteral("次"), "A", 0), 1);
    QCOMPARE(ini.toBytes(), bytes);
    // The new key belongs at the end of its own section, before the next header, not at the end of
    // the file. Both characters of the value are in code page 932 but not in the basic Shift JIS
    // set, so a plain Shift JIS encoder would lose them.
    ini.setValue(QStringLiteral("ゾーン"), QStringLiteral("新"), QStringLiteral("髙①"));
    QCOMPARE(ini.toBytes(), sjis(QStringLiteral("[ゾーン]\r\nキーゾ=値ゾ\r\n新=髙①\r\n[次]\r\nA=1\r\n")));
    // A value code page 932 cannot hold is not written at all rather than as "?".
    ini.setValue("S", "K", QStringLiteral("café"));
    // The refused value leaves no key behind, so a later read gets its default and not a damaged
    // text.
    QVERIFY(!ini.value("S", "K"));
}

void TestSettings::writingKeepsEverythingElse()
{
    QTemporaryDir dir;
    const QString work = dir.path() + u'/';
    // These lines hold what a rewriting program would easily tidy away: a comment, blanks around a
    // key and its value, an empty line and a bare LF after CRLF lines. The Top in Version must
    // also not be mistaken for the one Kotei lacks.
    const QByteArray other = sjis(QStringLiteral("; 手で書いた注釈\r\n[Other]\r\nKey = 値 \r\n\r\n[Version]\r\nTop=3\n"));
    QVERIFY(test::writeFile(work + "Cardscriber.ini", other + QByteArray("[Kotei]\r\nCaption=old\r\nExtra=1\r\n\x80\x80 broken\r\n")));
    // Height and width are passed as 0 because this window does not store them; the expected end
    // of the file has only Top and Left added. The position flag is left at its default, which
    // lets the place be written.
    writeWindowSettings(work, SettingsWindow::Kotei, WindowValues{10, 20, 0, 0, QStringLiteral("固定")});
    const QByteArray after = test::readFile(work + "Cardscriber.ini");
    QVERIFY(after.startsWith(other));
    // The unreadable line stays byte for byte; new keys go after the section's last key.
    QVERIFY(after.endsWith(sjis(QStringLiteral("[Kotei]\r\nCaption=固定\r\nExtra=1\r\nTop=10\r\nLeft=20\r\n"))
                           + QByteArray("\x80\x80 broken\r\n")));
    const IniFile ini = IniFile::load(work + "Cardscriber.ini");
    QCOMPARE(ini.readInteger("Kotei", "Top", 0), 10);
    QCOMPARE(ini.readInteger("Kotei", "Left", 0), 20);
    QCOMPARE(ini.readString("Kotei", "Caption", {}), QStringLiteral("固定"));
    QCOMPARE(ini.readInteger("Kotei", "Extra", 0), 1);
    QCOMPARE(ini.readInteger("Version", "Top", 0), 3);
}

// Each row is a file whose last line may lack an end, together with the bytes the result has to
// begin with. Rows whose expected text stops before "Sayu" check only how the old last line was
// ended.
void TestSettings::lastLineEndIsMendedBeforeAppending_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("ended");  // the file as it must start after the writes
    // A bare CR is a line end like any other and stays as it is.
    QTest::newRow("bare CR") << QByteArray("[Settei]\r\nTop=1\r") << QByteArray("[Settei]\r\nTop=1\rSayu=5\r\n");
    QTest::newRow("no line end") << QByteArray("[Settei]\r\nTop=1") << QByteArray("[Settei]\r\nTop=1\r\n");
    // The missing end is supplied in the file's own style, here LF, and the added line follows it.
    QTest::newRow("no line end, LF file") << QByteArray("[Settei]\nTop=1") << QByteArray("[Settei]\nTop=1\nSayu=5\n");
    QTest::newRow("LF") << QByteArray("[Settei]\r\nTop=1\n") << QByteArray("[Settei]\r\nTop=1\n");
    // The section header is the last line and the file has only a CR to go by, so the new key is
    // ended with CR as well.
    QTest::newRow("section line, bare CR") << QByteArray("[Settei]\r") << QByteArray("[Settei]\rSayu=5\r");
}

void TestSettings::lastLineEndIsMendedBeforeAppending()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, ended);
    IniFile ini = IniFile::fromBytes(file);
    // The order makes the mending matter: the first write follows the possibly unended line
    // directly. Without an end in between, the file would read "Top=1Sayu=5", Sayu would not be
    // found and Top would no longer be a number.
    ini.setInteger("Settei", "Sayu", 5);     // a new key in the last section
    ini.setInteger("Kotei", "Left", 7);      // a new section after it
    const QByteArray bytes = ini.toBytes();
    // The bytes are passed as the failure message so that a failing row shows what was really
    // written.
    QVERIFY2(bytes.startsWith(ended), bytes.constData());
    const IniFile reread = IniFile::fromBytes(bytes);
    QCOMPARE(reread.readInteger("Settei", "Sayu", 0), 5);
    QCOMPARE(reread.readInteger("Kotei", "Left", 0), 7);
    // One row has no Top line at all, and there the default 0 is expected.
    QCOMPARE(reread.readInteger("Settei", "Top", 0), file.contains("Top") ? 1 : 0);
}

// The settings files as other editors leave them: the values are read, and a close writes back
// every line it does not change byte for byte, adding its own lines with the file's usual end.
void TestSettings::anyLineEndAndByteOrderMark_data()
{
    // newEnd is the line end expected on added lines, in each row the one that occurs most often
    // in the file.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("newEnd");
    const QByteArray lines[] = {"[Print30]", "Caption=TITLE-OK", "Height=600", "[Settei]", "Sayu=12", "Jyoge=-7",
                                "[Custom]", "Keep=me"};
    // Pairs each of the eight lines with the line end at the same position in the list. The
    // iterator is not checked against the list's end, so a row must give exactly eight entries; ""
    // stands for a line without an end.
    const auto join = [&lines](std::initializer_list<const char*> ends) {
        QByteArray out;
        auto end = ends.begin();
        for (const QByteArray& line : lines)
            out += line + *end++;
        return out;
    };
    QTest::newRow("bare CR") << join({"\r", "\r", "\r", "\r", "\r", "\r", "\r", "\r"}) << QByteArray("\r");
    // CRLF ends four of the eight lines, LF and CR two each, so added lines get CRLF.
    QTest::newRow("mixed") << join({"\r\n", "\n", "\r", "\r\n", "\r", "\n", "\r\n", "\r\n"}) << QByteArray("\r\n");
    QTest::newRow("UTF-8 byte order mark") << "\xEF\xBB\xBF" + join({"\r\n", "\r\n", "\r\n", "\r\n", "\r\n", "\r\n", "\r\n", "\r\n"})
                                           << QByteArray("\r\n");
    QTest::newRow("LF") << join({"\n", "\n", "\n", "\n", "\n", "\n", "\n", "\n"}) << QByteArray("\n");
    // LF ends five lines, CRLF and CR one each, and the last has none. The added lines get LF, and
    // so does the old last line once something follows it.
    QTest::newRow("mostly LF, last line unended") << join({"\n", "\r\n", "\n", "\n", "\r", "\n", "\n", ""})
                                                  << QByteArray("\n");
}

void TestSettings::anyLineEndAndByteOrderMark()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, newEnd);
    QTemporaryDir dir;
    const QString work = dir.path() + u'/';
    QVERIFY(test::writeFile(work + "Cardscriber.ini", file));
    FakeWindow window(QSize(100, 100));
    MainSettings s = readMainWindowSettings(work, Screen, window);
    QCOMPARE(s.windowTitle, QStringLiteral("TITLE-OK"));
    QCOMPARE(window.size.height(), 600);
    // The window reader does not hand out these two values, so they are read from the same bytes
    // directly. Custom is a section the program does not write itself.
    QCOMPARE(IniFile::fromBytes(file).readInteger("Settei", "Sayu", 0), 12);
    QCOMPARE(IniFile::fromBytes(file).readString("Custom", "Keep", {}), QStringLiteral("me"));

    // One value changed in place, the rest written as read, three keys and a section added.
    s.helpFileName = QStringLiteral("guide.pdf");
    // Height and Caption are passed with the values the file already has, so their lines must come
    // out unchanged. Top, Left, Width and the Help section are new, and the callback alters Sayu.
    writeMainWindowSettings(work, WindowValues{5, 6, 600, 751, s.windowTitle}, s,
                            [](IniFile& more) { more.setInteger("Settei", "Sayu", 30); });
    QByteArray after = test::readFile(work + "Cardscriber.ini");
    const QList<QByteArray> addedLines{"Top=5", "Left=6", "Width=751", "[Help]", "FileName=guide.pdf"};
    // Each added line must occur once with the expected end and is then cut out, so that what
    // remains can be compared with the original file.
    for (const QByteArray& added : addedLines) {
        QVERIFY2(after.count(added + newEnd) == 1, added.constData());
        after.replace(added + newEnd, "");
    }
    // A last line without an end had to be given one before Help could follow, so the expected
    // text gets the same end.
    const QByteArray ended = file.endsWith('\r') || file.endsWith('\n') ? file : file + newEnd;
    QVERIFY(after.contains("Sayu=30"));
    // Undoing the single changed value leaves the original bytes if nothing else was touched.
    after.replace("Sayu=30", "Sayu=12");
    QCOMPARE(after, ended);
}

void TestSettings::byteOrderMarkMeansUtf8()
{
    // An editor that writes the mark writes UTF-8: Japanese values are read and written as such.
    const QByteArray file = "\xEF\xBB\xBF" + QStringLiteral("[Print30]\r\nCaption=電話帳\r\n").toUtf8();
    IniFile ini = IniFile::fromBytes(file);
    QCOMPARE(ini.readString("Print30", "Caption", {}), QStringLiteral("電話帳"));
    // One value is replaced and one section added, so both ways of writing have to encode as
    // UTF-8. The expected bytes also require the mark to be kept, once, at the start.
    ini.setValue("Print30", "Caption", QStringLiteral("内線表"));
    ini.setValue("Help", "FileName", QStringLiteral("手引き.pdf"));
    QCOMPARE(ini.toBytes(),
             "\xEF\xBB\xBF" + QStringLiteral("[Print30]\r\nCaption=内線表\r\n[Help]\r\nFileName=手引き.pdf\r\n").toUtf8());
    // Without the mark the same bytes are code page 932, as every settings file of the program.
    QCOMPARE(IniFile::fromBytes(sjis(QStringLiteral("[Print30]\r\nCaption=電話帳\r\n"))).readString("Print30", "Caption", {}),
             QStringLiteral("電話帳"));
}

void TestSettings::dialogsReadTheirOwnSection()
{
    QTemporaryDir dir;
    const QString work = dir.path() + u'/';
    // Sayu and Jyoge share the section with the dialog's own place and title, and reading the
    // dialog must pass over them.
    QVERIFY(test::writeFile(work + "Cardscriber.ini", sjis(QStringLiteral("[Settei]\r\nTop=1\r\nLeft=2\r\nCaption=位置\r\nSayu=30\r\nJyoge=-50\r\n"))));
    FakeWindow settei(QSize(300, 200));
    readWindowSettings(work, SettingsWindow::Settei, Screen, settei);
    // This dialog stores no size, so neither setHeight nor setWidth may be called on it.
    QCOMPARE(settei.order, (QStringList{"Top", "Left", "Caption"}));
    QCOMPARE(settei.caption, QStringLiteral("位置"));

    // The preview centres itself with its built-in size, then reads its own size.
    FakeWindow preview(QSize(400, 300));
    // The file has no Preview section, so the defaults apply, in the opposite order to the main
    // window: place first, then size. The place comes from 400 x 300, giving top 362 and left 440;
    // centring after the resize would give 212 and 253.
    readWindowSettings(work, SettingsWindow::Preview, Screen, preview);
    QCOMPARE(preview.order, (QStringList{"Top", "Left", "Height", "Width", "Caption"}));
    QCOMPARE(preview.top, (1024 - 300) / 2);
    QCOMPARE(preview.left, (1280 - 400) / 2);
    QCOMPARE(preview.size, QSize(774, 600));
    QCOMPARE(preview.caption, QStringLiteral("印刷プレビュー"));

    const QList<QPair<SettingsWindow, QString>> captions{
        {SettingsWindow::Version, QStringLiteral("バージョン情報")}, {SettingsWindow::Kotei, QStringLiteral("固定文字編集")},
        {SettingsWindow::Ichiran, QStringLiteral("電話機シート選択")},
        {SettingsWindow::Naisen, QStringLiteral("電話機シート一覧設定")}};
    // None of these windows has a section in the file, so each gets its built-in title and is
    // centred with its own height: (1024 - 100) / 2 = 462.
    for (const auto& [window, caption] : captions) {
        FakeWindow w(QSize(200, 100));
        readWindowSettings(work, window, Screen, w);
        QCOMPARE(w.caption, caption);
        QCOMPARE(w.top, (1024 - 100) / 2);
    }
}

void TestSettings::sheetListUsesTheSecondFile()
{
    QTemporaryDir dir;
    const QString work = dir.path() + u'/';
    writeWindowSettings(work, SettingsWindow::Naisen, WindowValues{4, 5, 0, 0, QStringLiteral("一覧")});
    // The first file must not even be created, since nothing was stored in it.
    QVERIFY(!QFile::exists(work + "Cardscriber.ini"));
    const IniFile ini = IniFile::load(work + "Cardscriber2.ini");
    QCOMPARE(ini.readInteger("Naisen", "Top", 0), 4);
    QCOMPARE(ini.readString("Naisen", "Caption", {}), QStringLiteral("一覧"));
}

void TestSettings::largerThanScreenGivesNegativePlace()
{
    QTemporaryDir dir;
    FakeWindow big(QSize(2001, 1501));
    readWindowSettings(dir.path() + u'/', SettingsWindow::Version, Screen, big);
    // The result is not limited to 0, so an oversized window reaches past the screen on both
    // sides: -477 / 2 is -238, whereas rounding down would give -239.
    QCOMPARE(big.top, -238);  // (1024 - 1501) / 2, truncated toward zero
    QCOMPARE(big.left, -360); // (1280 - 2001) / 2
    QCOMPARE(centredPosition(1024, 1501), -238);
}

void TestSettings::writeFailuresAreSilent()
{
    QTemporaryDir dir;
    // The directory does not exist, so neither file can be opened for writing. Both writers have
    // to return normally and must not create the directory.
    const QString work = dir.path() + "/missing/";
    writeWindowSettings(work, SettingsWindow::Version, WindowValues{1, 1, 0, 0, "v"});
    writeMainWindowSettings(work, WindowValues{}, MainSettings{});
    QVERIFY(!QFileInfo::exists(work));
}

void TestSettings::unknownPositionKeepsTheStoredOne_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QByteArray>("stored");
    const QByteArray placed = "Top=40\r\nLeft=-7\r\n";
    // The four windows cover the separate cases: the main window with its own writer, Preview with
    // a stored size, Kotei with place and title only, and Naisen in the second file.
    for (const auto& [window, name] : {std::pair{SettingsWindow::Print30, "Print30"}, std::pair{SettingsWindow::Preview, "Preview"},
                                       std::pair{SettingsWindow::Kotei, "Kotei"}, std::pair{SettingsWindow::Naisen, "Naisen"}}) {
        QTest::addRow("%s placed", name) << int(window) << placed;
        QTest::addRow("%s never placed", name) << int(window) << QByteArray();
    }
}

void TestSettings::unknownPositionKeepsTheStoredOne()
{
    // What a Wayland session reports as the window's place: the frame's offset, nothing on the screen.
    QFETCH(int, window);
    // QFETCH names its variable after the column, so window is a plain int here and is turned back
    // into the enum below.
    QFETCH(QByteArray, stored);
    const auto which = static_cast<SettingsWindow>(window);
    const bool main = which == SettingsWindow::Print30;
    const QString section = main ? QStringLiteral("Print30")
                            : which == SettingsWindow::Preview ? QStringLiteral("Preview")
                            : which == SettingsWindow::Kotei   ? QStringLiteral("Kotei")
                                                               : QStringLiteral("Naisen");
    QTemporaryDir dir;
    const QString work = dir.path() + u'/';
    const QString path = settingsFilePath(work, which);
    // In the rows without a stored place the section holds only its old caption, so any Top or
    // Left found later was added by the write.
    QVERIFY(test::writeFile(path, "[" + section.toLatin1() + "]\r\n" + stored + "Caption=old\r\n"));

    // The final false says that the place is unknown. The numbers differ from the stored 40 and
    // -7, so whichever pair ends up in the file can be told apart.
    const WindowValues reported{-30, -3, 640, 751, QStringLiteral("new"), false};
    if (main)
        writeMainWindowSettings(work, reported, MainSettings{QStringLiteral("new"), defaultHelpFileName()});
    else
        writeWindowSettings(work, which, reported);

    const QByteArray after = test::readFile(path);
    // The closing "\r" limits the second search to the exact value -3. The file is passed as the
    // message to show what was written instead.
    QVERIFY2(!after.contains("=-30") && !after.contains("=-3\r"), after.constData());
    const IniFile ini = IniFile::load(path);
    // The place the window had where it was last known; none stored, none written, so the next
    // start centres the window.
    QCOMPARE(ini.readInteger(section, QStringLiteral("Top"), 12345), stored.isEmpty() ? 12345 : 40);
    QCOMPARE(ini.readInteger(section, QStringLiteral("Left"), 12345), stored.isEmpty() ? 12345 : -7);
    // Finding both lines together shows that they were left as they stood, not removed and written
    // again elsewhere.
    if (!stored.isEmpty())
        QVERIFY(after.contains(stored));
    // Everything else is written as before.
    QCOMPARE(ini.readString(section, QStringLiteral("Caption"), {}), QStringLiteral("new"));
    // Only these two windows store a height, so only they are checked for it.
    if (main || which == SettingsWindow::Preview)
        QCOMPARE(ini.readInteger(section, QStringLiteral("Height"), 0), 640);

    // Where the platform does say, the reported place is written.
    WindowValues known = reported;
    // The same numbers are written again with only the flag changed. A negative place is valid in
    // itself: the flag, not the value, decides whether it is stored.
    known.positionKnown = true;
    if (main)
        writeMainWindowSettings(work, known, MainSettings{QStringLiteral("new"), defaultHelpFileName()});
    else
        writeWindowSettings(work, which, known);
    const IniFile written = IniFile::load(path);
    QCOMPARE(written.readInteger(section, QStringLiteral("Top"), 0), -30);
    QCOMPARE(written.readInteger(section, QStringLiteral("Left"), 0), -3);
}

void TestSettings::removingAKeyKeepsTheOtherLines()
{
    IniFile ini = IniFile::fromBytes("[A]\r\nk=1\nFile1=x\r\n[B]\r\nFile1=y");
    // Section and key match without regard to case, and the line goes together with its line end.
    // The key of the same name in section B must stay.
    ini.removeKey(QStringLiteral("a"), QStringLiteral("FILE1"));
    // Removing from a section that does not exist changes nothing and must not add the section.
    ini.removeKey(QStringLiteral("C"), QStringLiteral("File1"));
    // Removing a key mends nothing: the LF after k=1 stays, and the last line remains without an
    // end.
    QCOMPARE(ini.toBytes(), QByteArray("[A]\r\nk=1\n[B]\r\nFile1=y"));
}

// No application object is created, as these tests use neither widgets nor an event loop.
QTEST_APPLESS_MAIN(TestSettings)
#include "test_settings.moc"
