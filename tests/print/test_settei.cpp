// The print position dialog: what the fields show, what confirming stores and what the settings
// file receives.
#include "print/offsetnumbers.h"
#include "setteifixture.h"

#include <QPushButton>
#include <QtTest>

using namespace cs;
using namespace setteitest;
using Kind = cs::test::ScriptedDesktop::Kind;

// Most checks compare three places: the text in the fields, the offset the program holds
// (f.offset) and the number in the settings file (f.storedInt). Typing changes only the first;
// confirming carries the value on to the other two. Offsets are in tenths of a millimetre. An
// expected message has to be scripted before the key or call that raises it. Slots ending in _data
// are not tests, they supply the rows for the slot of the same name.
class TestSettei : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void formatting_data();
    void formatting();
    void opensWithTheStoredOffsets();
    void entries_data();
    void entries();
    void notANumberIsRefusedWithItsMessage();
    void cancelKeepsWhatWasRead();
    void closeBoxWritesPlacementAndOffsets();
    void everyActivationRefillsTheFields();
    void rangeOfTheEntries_data();
    void rangeOfTheEntries();
    void storedBeyondTheRangeOpensAsZero();
};

// What a field's text reads as, on leaving it and on confirming.
void TestSettei::numbers_data()
{
    QTest::addColumn<QString>("text");
    // Two readings of the same text: isNumber is what readEnteredNumber says, isOffset what
    // readOffsetField says. A text that is a number but no offset gets a different message from
    // one that is no number at all.
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<bool>("isOffset");
    QTest::addColumn<int>("offset");
    QTest::newRow("right-aligned") << "  12" << true << true << 12;
    QTest::newRow("negative") << "  -8" << true << true << -8;
    QTest::newRow("fraction rounds") << "12.6" << true << true << 13;
    // Rounding half to even would give -12 here.
    QTest::newRow("half rounds away from zero") << "-12.5" << true << true << -13;
    QTest::newRow("thousands separator") << "1,000" << true << true << 1000;
    QTest::newRow("separator and sign") << "-10,000" << true << true << -10000;
    QTest::newRow("largest") << "10000" << true << true << 10000;
    // The range is checked after rounding: 10000.4 becomes 10000 and is taken, while -10000.5
    // below becomes -10001 and is refused.
    QTest::newRow("largest, rounded down") << "10000.4" << true << true << 10000;
    QTest::newRow("exponent") << "1e3" << true << true << 1000;
    QTest::newRow("trailing space") << "30 " << true << true << 30;
    QTest::newRow("beyond the largest") << "10001" << true << false << 0;
    QTest::newRow("beyond the smallest") << "-10001" << true << false << 0;
    QTest::newRow("rounded beyond the smallest") << "-10000.5" << true << false << 0;
    QTest::newRow("largest 32-bit") << "2147483647" << true << false << 0;
    // One more than a 32-bit integer holds. It has to be refused as out of range and must not wrap
    // round to a negative number; converting a double this large to an int is undefined in C++, so
    // the range has to be settled before the conversion.
    QTest::newRow("too large") << "2147483648" << true << false << 0;
    QTest::newRow("far too large") << "1e20" << true << false << 0;
    QTest::newRow("letters") << "abc" << false << false << 0;
    QTest::newRow("number then letters") << "12abc" << false << false << 0;
    QTest::newRow("empty") << "" << false << false << 0;
    QTest::newRow("spaces only") << "    " << false << false << 0;
    QTest::newRow("infinity") << "inf" << false << false << 0;
    QTest::newRow("not a number") << "nan" << false << false << 0;
}

void TestSettei::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(bool, isOffset);
    QFETCH(int, offset);
    QCOMPARE(readEnteredNumber(text).has_value(), isNumber);
    const std::optional<TenthMm> read = readOffsetField(text);
    QCOMPARE(read.has_value(), isOffset);
    // A refused text has no value to look at; the offset column of those rows is only a filler.
    if (isOffset)
        QCOMPARE(read->tenths(), offset);
}

void TestSettei::formatting_data()
{
    QTest::addColumn<bool>("stored");  // a value read from the file, or one typed and left
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    // Shown right-aligned in four characters: 12 gets two spaces in front. A longer number is
    // shown whole, as the row with 10000 has it.
    QTest::newRow("stored 12") << true << 12.0 << "  12";
    QTest::newRow("stored -8") << true << -8.0 << "  -8";
    QTest::newRow("stored 0") << true << 0.0 << "   0";
    QTest::newRow("stored wide") << true << 10000.0 << "10000";
    // Values from the file are shown without a separator, typed ones with it: -1000 here, but
    // 1,000 for the typed row below.
    QTest::newRow("stored no separator") << true << -1000.0 << "-1000";
    QTest::newRow("typed 12.6") << false << 12.6 << "  13";
    QTest::newRow("typed 1000") << false << 1000.0 << "1,000";
    // Rounded first, half away from zero, then grouped: -1234.5 becomes -1235 and shows as -1,235.
    QTest::newRow("typed -1234.5") << false << -1234.5 << "-1,235";
    // std::round(-0.4) gives minus zero, which would print with its sign; adding 0.0 turns it into
    // plain zero, as the check in formatting() does too.
    QTest::newRow("typed -0.4 is no negative zero") << false << -0.4 << "   0";
    QTest::newRow("typed smallest") << false << -10000.0 << "-10,000";
}

void TestSettei::formatting()
{
    QFETCH(bool, stored);
    QFETCH(double, value);
    QFETCH(QString, shown);
    // The value column is a double for both kinds; the stored rows hold whole numbers, so the cast
    // loses nothing.
    const QString text = stored ? formatStoredOffset(static_cast<std::int32_t>(value)) : formatEnteredOffset(value);
    QCOMPARE(text, shown);
    // Whatever a field shows reads back as the value it shows.
    QCOMPARE(readOffsetField(text), std::optional<TenthMm>(static_cast<std::int32_t>(std::round(value) + 0.0)));
}

void TestSettei::opensWithTheStoredOffsets()
{
    // offsetsIni takes the horizontal offset (Sayu) first and the vertical one (Jyoge) second, the
    // same order as PrintOffset.
    Fixture f(offsetsIni(15, -8));
    TfrmSettei& d = f.open();
    QCOMPARE(d.jyogeField()->text(), QStringLiteral("  -8"));
    QCOMPARE(d.sayuField()->text(), QStringLiteral("  15"));
    QCOMPARE(f.offset(), (PrintOffset{15, -8}));
    // Opening goes through the busy state at least once and has to leave it again, otherwise the
    // pointer would stay busy over the open dialog.
    QVERIFY(f.desktop.busyCalls > 0);
    QCOMPARE(f.desktop.busyDepth, 0);
    // Confirming without typing has to write back the same numbers: the padded text in the fields
    // reads as the value it was made from.
    d.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(f.offset(), (PrintOffset{15, -8}));
    QCOMPARE(f.storedInt(QStringLiteral("Sayu")), 15);
    QCOMPARE(f.storedInt(QStringLiteral("Jyoge")), -8);
    VERIFY_DESKTOP(f.desktop);
}

// Typed into Edit1 (vertical) and Edit2 (horizontal), left with Tab, then confirmed.
void TestSettei::entries_data()
{
    QTest::addColumn<QString>("jyogeTyped");
    QTest::addColumn<QString>("sayuTyped");
    QTest::addColumn<QString>("jyogeShown");
    QTest::addColumn<QString>("sayuShown");
    QTest::addColumn<int>("jyoge");
    QTest::addColumn<int>("sayu");
    // Positive is up and right, negative down and left, in tenths of a millimetre: 30 is 3 mm up,
    // -50 is 5 mm to the left.
    QTest::newRow("3 mm up, 5 mm left") << "30" << "-50" << "  30" << " -50" << 30 << -50;
    QTest::newRow("fraction shown and stored rounded") << "12.6" << "0" << "  13" << "   0" << 13 << 0;
    QTest::newRow("1000 shown with separator and stored as shown") << "1000" << "-1000" << "1,000" << "-1,000"
                                                                   << 1000 << -1000;
    // The typed spaces are dropped and the number is padded afresh to four characters.
    QTest::newRow("spaces around") << "  7  " << " -3" << "   7" << "  -3" << 7 << -3;
}

void TestSettei::entries()
{
    QFETCH(QString, jyogeTyped);
    QFETCH(QString, sayuTyped);
    QFETCH(QString, jyogeShown);
    QFETCH(QString, sayuShown);
    QFETCH(int, jyoge);
    QFETCH(int, sayu);
    // Starts from 1 and 2, which no row enters, so a value that was not stored cannot pass for the
    // expected one.
    Fixture f(offsetsIni(1, 2));
    TfrmSettei& d = f.open();
    f.type(d.jyogeField(), jyogeTyped);
    // Leaving the field is what reads the text and writes it back in its shown form, so the text
    // is checked after Tab and not after typing.
    QTest::keyClick(d.jyogeField(), Qt::Key_Tab);
    QCOMPARE(d.jyogeField()->text(), jyogeShown);
    QVERIFY(d.sayuField()->hasFocus());
    f.type(d.sayuField(), sayuTyped);
    QTest::keyClick(d.sayuField(), Qt::Key_Tab);
    QCOMPARE(d.sayuField()->text(), sayuShown);
    QCOMPARE(f.offset(), (PrintOffset{1, 2}));  // nothing is taken before confirming

    d.confirm();
    QVERIFY(!d.isVisible());
    // The horizontal value comes first here, although the vertical field is the first in the
    // dialog and in the rows.
    QCOMPARE(f.offset(), (PrintOffset{sayu, jyoge}));
    QCOMPARE(f.storedInt(QStringLiteral("Jyoge")), jyoge);
    QCOMPARE(f.storedInt(QStringLiteral("Sayu")), sayu);
    VERIFY_DESKTOP(f.desktop);
}

void TestSettei::notANumberIsRefusedWithItsMessage()
{
    Fixture f(offsetsIni(4, 5));
    TfrmSettei& d = f.open();
    f.desktop.expect(Kind::ApplicationError, QStringLiteral("'abc' は浮動小数点数ではありません"));
    f.type(d.jyogeField(), QStringLiteral("abc"));
    QTest::keyClick(d.jyogeField(), Qt::Key_Tab);
    // The refused text stays as typed, so the user can correct it.
    QCOMPARE(d.jyogeField()->text(), QStringLiteral("abc"));
    VERIFY_DESKTOP(f.desktop);

    // Confirming with it still there refuses it again instead of storing 0.
    f.desktop.expect(Kind::ApplicationError, QStringLiteral("'abc' は浮動小数点数ではありません"));
    d.confirm();
    QVERIFY(d.isVisible());
    // The refusal brings the focus back to the field at fault, after Tab had moved it on.
    QVERIFY(d.jyogeField()->hasFocus());
    QCOMPARE(f.offset(), (PrintOffset{4, 5}));
    VERIFY_DESKTOP(f.desktop);

    // A number too large for a correction is refused the same way, on leaving and on confirming.
    f.desktop.expect(Kind::ApplicationError, QStringLiteral("'99999999999' は有効な整数値ではありません"));
    // Scripted twice because the text is read twice: once when Tab leaves the field and once on
    // confirming.
    f.desktop.expect(Kind::ApplicationError, QStringLiteral("'99999999999' は有効な整数値ではありません"));
    f.type(d.jyogeField(), QStringLiteral("99999999999"));
    QTest::keyClick(d.jyogeField(), Qt::Key_Tab);
    QCOMPARE(d.jyogeField()->text(), QStringLiteral("99999999999"));
    d.confirm();
    QVERIFY(d.isVisible());
    QCOMPARE(f.offset(), (PrintOffset{4, 5}));
    VERIFY_DESKTOP(f.desktop);

    // An emptied field is no number either.
    f.desktop.expect(Kind::ApplicationError, QStringLiteral("'' は浮動小数点数ではありません"));
    // Emptied without leaving the field, so only the confirm reads it and a single message is
    // expected.
    d.jyogeField()->clear();
    d.confirm();
    QVERIFY(d.isVisible());
    VERIFY_DESKTOP(f.desktop);
}

void TestSettei::cancelKeepsWhatWasRead()
{
    Fixture f(offsetsIni(15, -8));
    TfrmSettei& d = f.open();
    f.type(d.jyogeField(), QStringLiteral("30"));
    f.type(d.sayuField(), QStringLiteral("40"));
    // Leaving the field reads and reformats the entry, but that alone must not reach the program
    // or the file; the cancel that follows has to find both unchanged.
    QTest::keyClick(d.sayuField(), Qt::Key_Tab);
    d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(f.offset(), (PrintOffset{15, -8}));
    QCOMPARE(f.storedInt(QStringLiteral("Sayu")), 15);
    QCOMPARE(f.storedInt(QStringLiteral("Jyoge")), -8);
    VERIFY_DESKTOP(f.desktop);
}

void TestSettei::closeBoxWritesPlacementAndOffsets()
{
    // No file at all: offsets 0, the default caption, and closing creates the section.
    Fixture f;
    TfrmSettei& d = f.open();
    QCOMPARE(d.windowTitle(), QStringLiteral("印刷位置調整"));
    QCOMPARE(f.offset(), (PrintOffset{0, 0}));
    QCOMPARE(d.jyogeField()->text(), QStringLiteral("   0"));
    // Moved before closing so that the placement is written from a known move. The check below
    // still compares with d.x() and d.y(), because a window manager may put the window somewhere
    // else.
    d.move(40, 30);
    d.close();
    QVERIFY(!d.isVisible());
    const IniFile ini = f.stored();
    const QString s = QStringLiteral("Settei");
    QCOMPARE(ini.readInteger(s, QStringLiteral("Top"), -1), d.y());
    QCOMPARE(ini.readInteger(s, QStringLiteral("Left"), -1), d.x());
    QCOMPARE(ini.readString(s, QStringLiteral("Caption"), QString()), QStringLiteral("印刷位置調整"));
    // The default is -1, so a missing key cannot pass for the written 0.
    QCOMPARE(ini.readInteger(s, QStringLiteral("Sayu"), -1), 0);
    QCOMPARE(ini.readInteger(s, QStringLiteral("Jyoge"), -1), 0);

    // What was written is what the next dialog reads: its place and a caption edited by hand.
    test::writeFile(f.workDir + QStringLiteral("Cardscriber.ini"),
                    "[Settei]\r\nTop=77\r\nLeft=88\r\nCaption=Calibrate\r\nSayu=3\r\nJyoge=4\r\n");
    TfrmSettei& again = f.open();
    QCOMPARE(again.windowTitle(), QStringLiteral("Calibrate"));
    // Left is the x and Top the y, so the point is 88, 77 although the file names Top first.
    QCOMPARE(again.pos(), QPoint(88, 77));
    QCOMPARE(again.sayuField()->text(), QStringLiteral("   3"));
    VERIFY_DESKTOP(f.desktop);
}

void TestSettei::everyActivationRefillsTheFields()
{
    Fixture f(offsetsIni(15, -8));
    TfrmSettei& d = f.open();
    // Typed but not confirmed; the refill has to throw it away.
    f.type(d.jyogeField(), QStringLiteral("30"));
    // Another program window takes the activation, then the dialog gets it back.
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation arrives later through the window system, so both changes are waited for. Without
    // the wait the dialog might not have lost the activation at all and would have nothing to
    // refill on.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Back to the stored -8, not the 30 that was typed.
    QCOMPARE(d.jyogeField()->text(), QStringLiteral("  -8"));
    VERIFY_DESKTOP(f.desktop);
}

// Both fields take corrections up to MaxPrintOffset either way; beyond it, on leaving the field and
// on confirming, the message for a number that is no valid correction, and nothing is taken.
void TestSettei::rangeOfTheEntries_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("value");
    QTest::newRow("largest") << "10000" << true << 10000;
    QTest::newRow("smallest, with separator") << "-10,000" << true << -10000;
    QTest::newRow("one beyond the largest") << "10001" << false << 0;
    QTest::newRow("one beyond the smallest") << "-10001" << false << 0;
    QTest::newRow("largest 32-bit") << "2147483647" << false << 0;
}

void TestSettei::rangeOfTheEntries()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(int, value);
    // The rows are written for this limit; if the constant changes, they have to change with it.
    QCOMPARE(MaxPrintOffset, 10000);
    // The same entry goes through the vertical and then the horizontal field, each time with a new
    // fixture, so the second pass starts from 4 and 5 again.
    for (const bool vertical : {true, false}) {
        Fixture f(offsetsIni(4, 5));
        TfrmSettei& d = f.open();
        OffsetField* field = vertical ? d.jyogeField() : d.sayuField();
        const QString message = QStringLiteral("'%1' は有効な整数値ではありません").arg(typed);
        if (!taken)
            f.desktop.expect(Kind::ApplicationError, message);
        f.type(field, typed);
        QTest::keyClick(field, Qt::Key_Tab);
        if (!taken) {
            QCOMPARE(field->text(), typed);
            f.desktop.expect(Kind::ApplicationError, message);
        }
        d.confirm();
        QCOMPARE(d.isVisible(), !taken);
        // Only the field typed into may change. For the entry 10000 the vertical pass expects 4
        // and 10000, the horizontal one 10000 and 5; a refused entry leaves 4 and 5.
        const PrintOffset expected = !taken ? PrintOffset{4, 5} : vertical ? PrintOffset{4, value} : PrintOffset{value, 5};
        QCOMPARE(f.offset(), expected);
        if (taken) {
            QCOMPARE(f.storedInt(QStringLiteral("Sayu")), expected.sayu.tenths());
            QCOMPARE(f.storedInt(QStringLiteral("Jyoge")), expected.jyoge.tenths());
        } else {
            QVERIFY(field->hasFocus());
        }
        VERIFY_DESKTOP(f.desktop);
    }
}

// Numbers out of range in the file are dropped to 0, not cut to the nearest limit, and no message
// is expected: -10001 is just one beyond and does not become -10000. The program's own offset is 0
// as well, not only the shown text.
void TestSettei::storedBeyondTheRangeOpensAsZero()
{
    Fixture f(offsetsIni(2147483647, -10001));
    TfrmSettei& d = f.open();
    QCOMPARE(d.jyogeField()->text(), QStringLiteral("   0"));
    QCOMPARE(d.sayuField()->text(), QStringLiteral("   0"));
    QCOMPARE(f.offset(), (PrintOffset{0, 0}));
    VERIFY_DESKTOP(f.desktop);
}

QTEST_MAIN(TestSettei)
#include "test_settei.moc"
