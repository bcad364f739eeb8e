// The print position dialog: what the fields show, what confirming stores, what the settings file
// receives, and the keys, colours and clipboard rules of its entry fields.
#include "print/offsetfield.h"
#include "print/offsetnumbers.h"
#include "print/printpositiondialog.h"
#include "cp932text.h"
#include "scripteddesktop.h"
#include "settings/inifile.h"
#include "testfiles.h"

#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

using namespace cs;
using Kind = cs::test::ScriptedDesktop::Kind;

namespace {

const QString Sky = QColor(0xA6, 0xCA, 0xF0).name();

// A working folder with a settings file, and the dialog on it as the main window opens it.
struct Fixture {
    explicit Fixture(const QByteArray& ini = {})
    {
        workDir = dir.path() + QLatin1Char('/');
        if (!ini.isNull())
            test::writeFile(workDir + QStringLiteral("Cardscriber.ini"), ini);
    }

    TfrmSettei& open()
    {
        dialog = std::make_unique<TfrmSettei>(workDir, calibrations, desktop.desktop(), printers);
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog.get()))
            qWarning("the dialog did not become active");
        return *dialog;
    }

    IniFile stored() const { return IniFile::load(workDir + QStringLiteral("Cardscriber.ini")); }
    int storedInt(const QString& key) const { return stored().readInteger(QStringLiteral("Settei"), key, -12345); }

    // Types text into a field the way a user does: focus it (which selects its text) and type.
    void type(OffsetField* field, const QString& text)
    {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // The shared offset, which the dialog shows where no printer is offered.
    PrintOffset offset() const { return calibrations.shared(); }
    QByteArray bytes() const { return test::readFile(workDir + QStringLiteral("Cardscriber.ini")); }

    QTemporaryDir dir;
    QString workDir;
    PrintCalibrations calibrations{PrintOffset{99, 99}};  // overwritten from the file when the dialog is activated
    QList<PrintQueue> printers;  // none unless a test offers some
    test::ScriptedDesktop desktop;
    std::unique_ptr<TfrmSettei> dialog;
};

QByteArray offsetsIni(int sayu, int jyoge)
{
    return QStringLiteral("[Settei]\r\nSayu=%1\r\nJyoge=%2\r\n").arg(sayu).arg(jyoge).toLatin1();
}

// Two printers, the second the default; the first has a calibration of its own.
const QByteArray TwoPrintersIni = test::sjis(QStringLiteral(
    "[Print30]\r\nCaption=電話帳ゾ\r\n[Settei]\r\nSayu=1\r\nJyoge=2\r\n"
    "[Settei:Office]\r\nSayu=10\r\nJyoge=-20\r\nScaleX=10100\r\nScaleY=9950\r\n; 手で書いた注\r\n"));

QList<PrintQueue> twoPrinters()
{
    PrintQueue office;
    office.name = QStringLiteral("Office");
    office.description = QStringLiteral("事務室のプリンタ");
    PrintQueue front;
    front.name = QStringLiteral("Front");
    front.isDefault = true;
    return {office, front};
}

QStringList fieldTexts(TfrmSettei& d)
{
    return {d.jyogeField()->text(), d.sayuField()->text(), d.scaleXField()->text(), d.scaleYField()->text()};
}

} // namespace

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
    void keysMoveTheFocus();
    void focusedFieldIsSkyBlueAndSelected();
    void pasteFromAClipboardWithoutText();
    void controlsAndTexts();
    void rangeOfTheEntries_data();
    void rangeOfTheEntries();
    void storedBeyondTheRangeOpensAsZero();
    void printerBoxShowsEachPrintersCalibration();
    void confirmWritesTheChosenPrintersSection_data();
    void confirmWritesTheChosenPrintersSection();
    void scaleFields_data();
    void scaleFields();
};

// What a field's text reads as, on leaving it and on confirming.
void TestSettei::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<bool>("isOffset");
    QTest::addColumn<int>("offset");
    QTest::newRow("right-aligned") << "  12" << true << true << 12;
    QTest::newRow("negative") << "  -8" << true << true << -8;
    QTest::newRow("fraction rounds") << "12.6" << true << true << 13;
    QTest::newRow("half rounds away from zero") << "-12.5" << true << true << -13;
    QTest::newRow("thousands separator") << "1,000" << true << true << 1000;
    QTest::newRow("separator and sign") << "-10,000" << true << true << -10000;
    QTest::newRow("largest") << "10000" << true << true << 10000;
    QTest::newRow("largest, rounded down") << "10000.4" << true << true << 10000;
    QTest::newRow("exponent") << "1e3" << true << true << 1000;
    QTest::newRow("trailing space") << "30 " << true << true << 30;
    QTest::newRow("beyond the largest") << "10001" << true << false << 0;
    QTest::newRow("beyond the smallest") << "-10001" << true << false << 0;
    QTest::newRow("rounded beyond the smallest") << "-10000.5" << true << false << 0;
    QTest::newRow("largest 32-bit") << "2147483647" << true << false << 0;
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
    if (isOffset)
        QCOMPARE(read->tenths(), offset);
}

void TestSettei::formatting_data()
{
    QTest::addColumn<bool>("stored");  // a value read from the file, or one typed and left
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("stored 12") << true << 12.0 << "  12";
    QTest::newRow("stored -8") << true << -8.0 << "  -8";
    QTest::newRow("stored 0") << true << 0.0 << "   0";
    QTest::newRow("stored wide") << true << 10000.0 << "10000";
    QTest::newRow("stored no separator") << true << -1000.0 << "-1000";
    QTest::newRow("typed 12.6") << false << 12.6 << "  13";
    QTest::newRow("typed 1000") << false << 1000.0 << "1,000";
    QTest::newRow("typed -1234.5") << false << -1234.5 << "-1,235";
    QTest::newRow("typed -0.4 is no negative zero") << false << -0.4 << "   0";
    QTest::newRow("typed smallest") << false << -10000.0 << "-10,000";
}

void TestSettei::formatting()
{
    QFETCH(bool, stored);
    QFETCH(double, value);
    QFETCH(QString, shown);
    const QString text = stored ? formatStoredOffset(static_cast<std::int32_t>(value)) : formatEnteredOffset(value);
    QCOMPARE(text, shown);
    // Whatever a field shows reads back as the value it shows.
    QCOMPARE(readOffsetField(text), std::optional<TenthMm>(static_cast<std::int32_t>(std::round(value) + 0.0)));
}

void TestSettei::opensWithTheStoredOffsets()
{
    Fixture f(offsetsIni(15, -8));
    TfrmSettei& d = f.open();
    QCOMPARE(d.jyogeField()->text(), QStringLiteral("  -8"));
    QCOMPARE(d.sayuField()->text(), QStringLiteral("  15"));
    QCOMPARE(f.offset(), (PrintOffset{15, -8}));
    QVERIFY(f.desktop.busyCalls > 0);
    QCOMPARE(f.desktop.busyDepth, 0);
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
    QTest::newRow("3 mm up, 5 mm left") << "30" << "-50" << "  30" << " -50" << 30 << -50;
    QTest::newRow("fraction shown and stored rounded") << "12.6" << "0" << "  13" << "   0" << 13 << 0;
    QTest::newRow("1000 shown with separator and stored as shown") << "1000" << "-1000" << "1,000" << "-1,000"
                                                                   << 1000 << -1000;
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
    Fixture f(offsetsIni(1, 2));
    TfrmSettei& d = f.open();
    f.type(d.jyogeField(), jyogeTyped);
    QTest::keyClick(d.jyogeField(), Qt::Key_Tab);
    QCOMPARE(d.jyogeField()->text(), jyogeShown);
    QVERIFY(d.sayuField()->hasFocus());
    f.type(d.sayuField(), sayuTyped);
    QTest::keyClick(d.sayuField(), Qt::Key_Tab);
    QCOMPARE(d.sayuField()->text(), sayuShown);
    QCOMPARE(f.offset(), (PrintOffset{1, 2}));  // nothing is taken before confirming

    d.confirm();
    QVERIFY(!d.isVisible());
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
    QCOMPARE(d.jyogeField()->text(), QStringLiteral("abc"));
    VERIFY_DESKTOP(f.desktop);

    // Confirming with it still there refuses it again instead of storing 0.
    f.desktop.expect(Kind::ApplicationError, QStringLiteral("'abc' は浮動小数点数ではありません"));
    d.confirm();
    QVERIFY(d.isVisible());
    QVERIFY(d.jyogeField()->hasFocus());
    QCOMPARE(f.offset(), (PrintOffset{4, 5}));
    VERIFY_DESKTOP(f.desktop);

    // A number too large for a correction is refused the same way, on leaving and on confirming.
    f.desktop.expect(Kind::ApplicationError, QStringLiteral("'99999999999' は有効な整数値ではありません"));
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
    d.move(40, 30);
    d.close();
    QVERIFY(!d.isVisible());
    const IniFile ini = f.stored();
    const QString s = QStringLiteral("Settei");
    QCOMPARE(ini.readInteger(s, QStringLiteral("Top"), -1), d.y());
    QCOMPARE(ini.readInteger(s, QStringLiteral("Left"), -1), d.x());
    QCOMPARE(ini.readString(s, QStringLiteral("Caption"), QString()), QStringLiteral("印刷位置調整"));
    QCOMPARE(ini.readInteger(s, QStringLiteral("Sayu"), -1), 0);
    QCOMPARE(ini.readInteger(s, QStringLiteral("Jyoge"), -1), 0);

    // What was written is what the next dialog reads: its place and a caption edited by hand.
    test::writeFile(f.workDir + QStringLiteral("Cardscriber.ini"),
                    "[Settei]\r\nTop=77\r\nLeft=88\r\nCaption=Calibrate\r\nSayu=3\r\nJyoge=4\r\n");
    TfrmSettei& again = f.open();
    QCOMPARE(again.windowTitle(), QStringLiteral("Calibrate"));
    QCOMPARE(again.pos(), QPoint(88, 77));
    QCOMPARE(again.sayuField()->text(), QStringLiteral("   3"));
    VERIFY_DESKTOP(f.desktop);
}

void TestSettei::everyActivationRefillsTheFields()
{
    Fixture f(offsetsIni(15, -8));
    TfrmSettei& d = f.open();
    f.type(d.jyogeField(), QStringLiteral("30"));
    // Another program window takes the activation, then the dialog gets it back.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QCOMPARE(d.jyogeField()->text(), QStringLiteral("  -8"));
    VERIFY_DESKTOP(f.desktop);
}

void TestSettei::keysMoveTheFocus()
{
    Fixture f(offsetsIni(0, 0));
    TfrmSettei& d = f.open();
    auto* button2 = d.findChild<QPushButton*>(QStringLiteral("Button2"));
    auto* button1 = d.findChild<QPushButton*>(QStringLiteral("Button1"));
    d.jyogeField()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(d.jyogeField(), Qt::Key_Return);
    QVERIFY(d.sayuField()->hasFocus());
    QTest::keyClick(d.sayuField(), Qt::Key_Down);
    QVERIFY(button2->hasFocus());
    // Enter on the confirm button moves on too; it does not confirm.
    QTest::keyClick(button2, Qt::Key_Enter);
    QVERIFY(button1->hasFocus());
    QVERIFY(d.isVisible());
    QTest::keyClick(button1, Qt::Key_Up);
    QVERIFY(button2->hasFocus());
    QTest::keyClick(button2, Qt::Key_Up);
    QVERIFY(d.sayuField()->hasFocus());
    QTest::keyClick(d.sayuField(), Qt::Key_Up);
    QVERIFY(d.jyogeField()->hasFocus());
    QVERIFY(d.isVisible());
    QCOMPARE(f.offset(), (PrintOffset{0, 0}));
    VERIFY_DESKTOP(f.desktop);
}

void TestSettei::focusedFieldIsSkyBlueAndSelected()
{
    Fixture f(offsetsIni(15, -8));
    TfrmSettei& d = f.open();
    OffsetField* edit1 = d.jyogeField();
    OffsetField* edit2 = d.sayuField();
    const QString normal = edit2->palette().color(QPalette::Base).name();
    QVERIFY(normal != Sky);
    edit1->setFocus(Qt::TabFocusReason);
    QCOMPARE(edit1->palette().color(QPalette::Base).name(), Sky);
    QCOMPARE(edit1->selectedText(), QStringLiteral("  -8"));
    QTest::keyClick(edit1, Qt::Key_Tab);
    QCOMPARE(edit1->palette().color(QPalette::Base).name(), normal);
    QCOMPARE(edit2->palette().color(QPalette::Base).name(), Sky);
    QCOMPARE(edit2->selectedText(), QStringLiteral("  15"));

    // A click into a field that has the focus selects its whole text again.
    edit2->deselect();
    QTest::mouseClick(edit2, Qt::LeftButton, {}, QPoint(5, edit2->height() / 2));
    QCOMPARE(edit2->selectedText(), QStringLiteral("  15"));
    // A click that gives the focus does too, once the click is over.
    QTest::mouseClick(edit1, Qt::LeftButton, {}, QPoint(5, edit1->height() / 2));
    QTRY_COMPARE(edit1->selectedText(), QStringLiteral("  -8"));
    QVERIFY(edit1->hasFocus());
    VERIFY_DESKTOP(f.desktop);
}

void TestSettei::pasteFromAClipboardWithoutText()
{
    Fixture f(offsetsIni(15, -8));
    TfrmSettei& d = f.open();
    OffsetField* edit1 = d.jyogeField();
    QClipboard* clipboard = QGuiApplication::clipboard();

    struct Case {
        const char* name;
        std::function<void()> fill;
    };
    const Case cases[] = {
        {"empty", [clipboard] { clipboard->clear(); }},
        {"picture only",
         [clipboard] {
             auto* data = new QMimeData;
             QImage image(4, 4, QImage::Format_RGB32);
             image.fill(Qt::red);
             data->setImageData(image);
             clipboard->setMimeData(data);
         }},
        {"empty text", [clipboard] { clipboard->setText(QString()); }},
    };
    for (const Case& c : cases) {
        c.fill();
        edit1->setFocus(Qt::TabFocusReason);
        edit1->selectAll();
        QTest::keyClick(edit1, Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(edit1->text() == QStringLiteral("  -8"), c.name);
        QTest::keyClick(edit1, Qt::Key_Insert, Qt::ShiftModifier);
        QVERIFY2(edit1->text() == QStringLiteral("  -8"), c.name);
    }
    // Text on the clipboard still pastes.
    clipboard->setText(QStringLiteral("25"));
    edit1->selectAll();
    QTest::keyClick(edit1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit1->text(), QStringLiteral("25"));
    VERIFY_DESKTOP(f.desktop);
}

void TestSettei::controlsAndTexts()
{
    Fixture f(offsetsIni(0, 0));
    TfrmSettei& d = f.open();
    QStringList labels;
    for (const char* name : {"Label3", "Label4", "Label1", "Label2", "Label5", "Label6", "Label7", "Label8"})
        labels << d.findChild<QLabel*>(QString::fromLatin1(name))->text();
    QCOMPARE(labels, (QStringList{QStringLiteral("上へ"), QStringLiteral("×0.1㎜移動する"), QStringLiteral("右へ"),
                                  QStringLiteral("×0.1㎜移動する"), QStringLiteral("左右"),
                                  QStringLiteral("×0.01％（10000で等倍）"), QStringLiteral("上下"),
                                  QStringLiteral("×0.01％（10000で等倍）")}));
    QStringList panels;
    for (QLabel* l : d.findChildren<QLabel*>())
        if (l->objectName().isEmpty())
            panels << l->text();
    QCOMPARE(panels, (QStringList{QStringLiteral("プリンタ"), QStringLiteral("上下移動"), QStringLiteral("左右移動"),
                                  QStringLiteral("横の倍率"), QStringLiteral("縦の倍率")}));
    QCOMPARE(d.printerBox()->objectName(), QStringLiteral("ComboBox1"));
    QCOMPARE(d.scaleXField()->objectName(), QStringLiteral("Edit3"));
    QCOMPARE(d.scaleYField()->objectName(), QStringLiteral("Edit4"));
    QCOMPARE(d.findChild<QPushButton*>(QStringLiteral("Button2"))->text(), QStringLiteral("設定終了(&X)"));
    QCOMPARE(d.findChild<QPushButton*>(QStringLiteral("Button1"))->text(), QStringLiteral("キャンセル(&C)"));
    for (OffsetField* field : {d.jyogeField(), d.sayuField(), d.scaleXField(), d.scaleYField()}) {
        QCOMPARE(field->maxLength(), 16);
        QVERIFY(!field->testAttribute(Qt::WA_InputMethodEnabled));
    }
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(d.windowFlags() & Qt::WindowMinimizeButtonHint));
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
    QCOMPARE(MaxPrintOffset, 10000);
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

void TestSettei::storedBeyondTheRangeOpensAsZero()
{
    Fixture f(offsetsIni(2147483647, -10001));
    TfrmSettei& d = f.open();
    QCOMPARE(d.jyogeField()->text(), QStringLiteral("   0"));
    QCOMPARE(d.sayuField()->text(), QStringLiteral("   0"));
    QCOMPARE(f.offset(), (PrintOffset{0, 0}));
    VERIFY_DESKTOP(f.desktop);
}

// The box offers the printers CUPS knows, the default one first chosen, and the shared calibration;
// each shows what it prints with: its own, or the shared offset at true size.
void TestSettei::printerBoxShowsEachPrintersCalibration()
{
    Fixture f(TwoPrintersIni);
    f.printers = twoPrinters();
    TfrmSettei& d = f.open();
    QComboBox* box = d.printerBox();
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(0), QStringLiteral("Office"));
    QCOMPARE(box->itemText(1), QStringLiteral("Front（既定のプリンタ）"));
    QCOMPARE(box->itemText(2), SharedCalibrationEntry);
    QCOMPARE(box->itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("事務室のプリンタ"));
    QCOMPARE(d.chosenQueue(), QStringLiteral("Front"));
    QCOMPARE(fieldTexts(d), (QStringList{"   2", "   1", "10000", "10000"}));
    QVERIFY(d.scaleXField()->isEnabled());

    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Up);  // the box keeps its arrows to step through the printers
    QVERIFY(box->hasFocus());
    QCOMPARE(d.chosenQueue(), QStringLiteral("Office"));
    QCOMPARE(fieldTexts(d), (QStringList{" -20", "  10", "10100", "9950"}));

    box->setCurrentIndex(2);
    QCOMPARE(d.chosenQueue(), QString());
    QCOMPARE(fieldTexts(d), (QStringList{"   2", "   1", "10000", "10000"}));
    QVERIFY(!d.scaleXField()->isEnabled());
    QVERIFY(!d.scaleYField()->isEnabled());

    // The program's calibrations are the file's, read at the activation.
    QCOMPARE(f.calibrations.forQueue(QStringLiteral("office")), (PrintCalibration{PrintOffset{10, -20}, 10100, 9950}));
    QCOMPARE(f.calibrations.forQueue(QStringLiteral("Front")), PrintCalibration(PrintOffset{1, 2}));
    VERIFY_DESKTOP(f.desktop);
}

// Confirming writes the section of the chosen printer (a new one for a printer that had none) and
// leaves every other line of the file as it was; cancelling adds no section.
void TestSettei::confirmWritesTheChosenPrintersSection_data()
{
    QTest::addColumn<int>("printer");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray before = TwoPrintersIni;
    QTest::newRow("Office, its own section changed in place")
        << 0 << true
        << test::sjis(QStringLiteral("[Print30]\r\nCaption=電話帳ゾ\r\n[Settei]\r\nSayu=1\r\nJyoge=2\r\n"
                                     "[Settei:Office]\r\nSayu=-5\r\nJyoge=30\r\nScaleX=10050\r\nScaleY=9900\r\n"
                                     "; 手で書いた注\r\n"));
    QTest::newRow("Front, a section added")
        << 1 << true
        << before + "[Settei:Front]\r\nSayu=-5\r\nJyoge=30\r\nScaleX=10050\r\nScaleY=9900\r\n";
    QTest::newRow("Front, cancelled") << 1 << false << before;
    QTest::newRow("the shared one") << 2 << true
                                    << test::sjis(QStringLiteral(
                                           "[Print30]\r\nCaption=電話帳ゾ\r\n[Settei]\r\nSayu=-5\r\nJyoge=30\r\n"
                                           "[Settei:Office]\r\nSayu=10\r\nJyoge=-20\r\nScaleX=10100\r\n"
                                           "ScaleY=9950\r\n; 手で書いた注\r\n"));
}

void TestSettei::confirmWritesTheChosenPrintersSection()
{
    QFETCH(int, printer);
    QFETCH(bool, confirmed);
    QFETCH(QByteArray, expected);
    Fixture f(TwoPrintersIni);
    f.printers = twoPrinters();
    TfrmSettei& d = f.open();
    d.printerBox()->setCurrentIndex(printer);
    const QString queue = d.chosenQueue();
    f.type(d.jyogeField(), QStringLiteral("30"));
    f.type(d.sayuField(), QStringLiteral("-5"));
    if (d.scaleXField()->isEnabled()) {
        f.type(d.scaleXField(), QStringLiteral("10050"));
        f.type(d.scaleYField(), QStringLiteral("9900.4"));
        QTest::keyClick(d.scaleYField(), Qt::Key_Tab);
        QCOMPARE(d.scaleYField()->text(), QStringLiteral("9900"));
    }
    // The window's own keys are compared apart: where it stands depends on the desktop.
    d.move(40, 30);
    if (confirmed)
        d.confirm();
    else
        d.reject();
    QVERIFY(!d.isVisible());
    IniFile written = f.stored();
    QCOMPARE(written.readInteger(QStringLiteral("Settei"), QStringLiteral("Left"), -1), d.x());
    QCOMPARE(written.readString(QStringLiteral("Settei"), QStringLiteral("Caption"), {}), QStringLiteral("印刷位置調整"));
    QByteArray bytes = f.bytes();
    for (const QByteArray& placement : {QByteArray("Top=") + QByteArray::number(d.y()) + "\r\n",
                                        QByteArray("Left=") + QByteArray::number(d.x()) + "\r\n",
                                        test::sjis(QStringLiteral("Caption=印刷位置調整\r\n"))}) {
        QVERIFY2(bytes.count(placement) == 1, placement.constData());
        bytes.replace(bytes.indexOf(placement), placement.size(), QByteArray());
    }
    QCOMPARE(bytes, expected);
    if (confirmed && !queue.isEmpty())
        QCOMPARE(f.calibrations.forQueue(queue), (PrintCalibration{PrintOffset{-5, 30}, 10050, 9900}));
    // What was written reads back as what the dialog holds.
    QCOMPARE(readPrintCalibrations(f.workDir).forQueue(queue), f.calibrations.forQueue(queue));
    VERIFY_DESKTOP(f.desktop);
}

// The scale fields take 9000..11000 (0.01 %); anything else is refused with its message on leaving
// the field and on confirming, and the dialog stays open.
void TestSettei::scaleFields_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("number");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("value");
    QTest::newRow("1 % larger") << "10100" << true << true << 10100;
    QTest::newRow("smallest") << "9000" << true << true << 9000;
    QTest::newRow("largest, with separator") << "11,000" << true << true << 11000;
    QTest::newRow("fraction rounds") << "9999.5" << true << true << 10000;
    QTest::newRow("one below") << "8999" << true << false << 0;
    QTest::newRow("one above") << "11001" << true << false << 0;
    QTest::newRow("a per cent typed as 100") << "100" << true << false << 0;
    QTest::newRow("zero") << "0" << true << false << 0;
    QTest::newRow("letters") << "abc" << false << false << 0;
}

void TestSettei::scaleFields()
{
    QFETCH(QString, typed);
    QFETCH(bool, number);
    QFETCH(bool, taken);
    QFETCH(int, value);
    QCOMPARE(MinPrintScale, 9000);
    QCOMPARE(MaxPrintScale, 11000);
    for (const bool across : {true, false}) {
        Fixture f(TwoPrintersIni);
        f.printers = twoPrinters();
        TfrmSettei& d = f.open();
        OffsetField* field = across ? d.scaleXField() : d.scaleYField();
        const QString message = number ? scaleOutOfRangeMessage(typed) : notANumberMessage(typed);
        if (!taken)
            f.desktop.expect(Kind::ApplicationError, message);
        f.type(field, typed);
        QTest::keyClick(field, Qt::Key_Tab);
        if (!taken)
            f.desktop.expect(Kind::ApplicationError, message);
        d.confirm();
        QCOMPARE(d.isVisible(), !taken);
        const PrintCalibration stored = readPrintCalibrations(f.workDir).forQueue(QStringLiteral("Front"));
        if (taken) {
            QCOMPARE(across ? stored.scaleX : stored.scaleY, value);
            QCOMPARE(across ? stored.scaleY : stored.scaleX, NoPrintScale);
        } else {
            QVERIFY(field->hasFocus());
            QVERIFY(!f.calibrations.hasOwn(QStringLiteral("Front")));
        }
        VERIFY_DESKTOP(f.desktop);
    }
    QVERIFY(scaleOutOfRangeMessage(QStringLiteral("8999")).contains(QStringLiteral("9000")));
    QVERIFY(scaleOutOfRangeMessage(QStringLiteral("8999")).contains(QStringLiteral("11000")));
}

QTEST_MAIN(TestSettei)
#include "test_settei.moc"
