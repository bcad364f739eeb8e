// The print position dialog's controls: their texts, the keys, colours and clipboard rules of its
// entry fields, and the printer box with each printer's calibration and scale.
#include "print/offsetnumbers.h"
#include "setteifixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

using namespace cs;
using namespace setteitest;
using Kind = cs::test::ScriptedDesktop::Kind;

// The tests drive the real widgets with key and mouse events and read back what the widgets, the
// program's calibrations and the settings file hold. With no printer section of its own a printer
// uses the shared offset at true size, which several expected values rest on. Offsets are in
// tenths of a millimetre, scales in hundredths of a per cent, so 10000 is true size.
class TestSetteiControls : public QObject {
    Q_OBJECT
private slots:
    void keysMoveTheFocus();
    void focusedFieldIsSkyBlueAndSelected();
    void pasteFromAClipboardWithoutText();
    void controlsAndTexts();
    void printerBoxShowsEachPrintersCalibration();
    void confirmWritesTheChosenPrintersSection_data();
    void confirmWritesTheChosenPrintersSection();
    void scaleFields_data();
    void scaleFields();
};

// Return, Enter and Down go forward, Up goes back, through vertical field, horizontal field,
// confirm and cancel. No printers are set up here, and the way leads from the horizontal field
// straight to the confirm button, past the scale fields.
void TestSetteiControls::keysMoveTheFocus()
{
    Fixture f(offsetsIni(0, 0));
    TfrmSettei& d = f.open();
    auto* confirm = d.findChild<QPushButton*>(QStringLiteral("Button2"));
    auto* cancel = d.findChild<QPushButton*>(QStringLiteral("Button1"));
    d.jyogeField()->setFocus(Qt::TabFocusReason);
    // Qt tells the main Return key from the Enter key of the keypad; the confirm button is tried
    // with the other one further down, so both are covered.
    QTest::keyClick(d.jyogeField(), Qt::Key_Return);
    QVERIFY(d.sayuField()->hasFocus());
    QTest::keyClick(d.sayuField(), Qt::Key_Down);
    QVERIFY(confirm->hasFocus());
    // Enter on the confirm button moves on too; it does not confirm.
    QTest::keyClick(confirm, Qt::Key_Enter);
    QVERIFY(cancel->hasFocus());
    QVERIFY(d.isVisible());
    QTest::keyClick(cancel, Qt::Key_Up);
    QVERIFY(confirm->hasFocus());
    QTest::keyClick(confirm, Qt::Key_Up);
    QVERIFY(d.sayuField()->hasFocus());
    QTest::keyClick(d.sayuField(), Qt::Key_Up);
    QVERIFY(d.jyogeField()->hasFocus());
    // Up and down across both buttons must not have pressed either of them.
    QVERIFY(d.isVisible());
    QCOMPARE(f.offset(), (PrintOffset{0, 0}));
    VERIFY_DESKTOP(f.desktop);
}

void TestSetteiControls::focusedFieldIsSkyBlueAndSelected()
{
    Fixture f(offsetsIni(15, -8));
    TfrmSettei& d = f.open();
    OffsetField* jyoge = d.jyogeField();
    OffsetField* sayu = d.sayuField();
    // Read from the field that does not have the focus; the next check makes sure it was not
    // already coloured.
    const QString normal = sayu->palette().color(QPalette::Base).name();
    QVERIFY(normal != Sky);
    jyoge->setFocus(Qt::TabFocusReason);
    QCOMPARE(jyoge->palette().color(QPalette::Base).name(), Sky);
    QCOMPARE(jyoge->selectedText(), QStringLiteral("  -8"));
    QTest::keyClick(jyoge, Qt::Key_Tab);
    // The colour has to go with the focus, or two fields would look active at once.
    QCOMPARE(jyoge->palette().color(QPalette::Base).name(), normal);
    QCOMPARE(sayu->palette().color(QPalette::Base).name(), Sky);
    QCOMPARE(sayu->selectedText(), QStringLiteral("  15"));

    // A click into a field that has the focus selects its whole text again.
    sayu->deselect();
    // A plain QLineEdit would only set the cursor on this click and leave nothing selected.
    QTest::mouseClick(sayu, Qt::LeftButton, {}, QPoint(5, sayu->height() / 2));
    QCOMPARE(sayu->selectedText(), QStringLiteral("  15"));
    // A click that gives the focus does too, once the click is over.
    QTest::mouseClick(jyoge, Qt::LeftButton, {}, QPoint(5, jyoge->height() / 2));
    // Polled, because the selection is made only after the click has been handled; an immediate
    // check could come too early.
    QTRY_COMPARE(jyoge->selectedText(), QStringLiteral("  -8"));
    QVERIFY(jyoge->hasFocus());
    VERIFY_DESKTOP(f.desktop);
}

// Pasting nothing over selected text would normally delete it. Three clipboards without text are
// tried with both paste shortcuts, and the field has to keep its number each time, which also lets
// each case start from the same text.
void TestSetteiControls::pasteFromAClipboardWithoutText()
{
    Fixture f(offsetsIni(15, -8));
    TfrmSettei& d = f.open();
    OffsetField* jyoge = d.jyogeField();
    QClipboard* clipboard = QGuiApplication::clipboard();

    struct Case {
        // Shown when a check fails, to tell which clipboard it was.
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
             // The clipboard takes ownership of the data, so it is not deleted here.
             clipboard->setMimeData(data);
         }},
        {"empty text", [clipboard] { clipboard->setText(QString()); }},
    };
    for (const Case& c : cases) {
        c.fill();
        jyoge->setFocus(Qt::TabFocusReason);
        // The whole text is selected on purpose: without a selection an empty paste would change
        // nothing and the test could not fail.
        jyoge->selectAll();
        QTest::keyClick(jyoge, Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(jyoge->text() == QStringLiteral("  -8"), c.name);
        QTest::keyClick(jyoge, Qt::Key_Insert, Qt::ShiftModifier);
        QVERIFY2(jyoge->text() == QStringLiteral("  -8"), c.name);
    }
    // Text on the clipboard still pastes.
    clipboard->setText(QStringLiteral("25"));
    jyoge->selectAll();
    QTest::keyClick(jyoge, Qt::Key_V, Qt::ControlModifier);
    // Replaced as a whole and not yet padded; the shown form is made only on leaving the field.
    QCOMPARE(jyoge->text(), QStringLiteral("25"));
    VERIFY_DESKTOP(f.desktop);
}

void TestSetteiControls::controlsAndTexts()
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
    // The labels without an object name are the captions of the rows. They are compared in the
    // order of the object tree, so creating them in another order, or adding a further unnamed
    // label, changes this list.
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
        // With the input method off, digits go straight into the field instead of through Japanese
        // text conversion.
        QVERIFY(!field->testAttribute(Qt::WA_InputMethodEnabled));
    }
    // Equal limits make the window's size fixed, in keeping with the missing maximize button.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(d.windowFlags() & Qt::WindowMinimizeButtonHint));
    VERIFY_DESKTOP(f.desktop);
}

// The box offers the printers CUPS knows, the default one first chosen, and the shared calibration;
// each shows what it prints with: its own, or the shared offset at true size.
void TestSetteiControls::printerBoxShowsEachPrintersCalibration()
{
    // In this file Office has a section of its own and Front has none. Section names are matched
    // without regard to case: the check at the end asks for office and gets Office's values.
    Fixture f(TwoPrintersIni);
    f.printers = twoPrinters();
    TfrmSettei& d = f.open();
    QComboBox* box = d.printerBox();
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(0), QStringLiteral("Office"));
    // The box text carries a note for the default printer, so the queue's name has to come from
    // chosenQueue and not from the text.
    QCOMPARE(box->itemText(1), QStringLiteral("Front（既定のプリンタ）"));
    QCOMPARE(box->itemText(2), SharedCalibrationEntry);
    QCOMPARE(box->itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("事務室のプリンタ"));
    QCOMPARE(d.chosenQueue(), QStringLiteral("Front"));
    // The texts come as vertical, horizontal, scale across, scale down. Front has no section, so
    // it shows the shared Jyoge=2 and Sayu=1 with 10000 for both scales.
    QCOMPARE(fieldTexts(d), (QStringList{"   2", "   1", "10000", "10000"}));
    QVERIFY(d.scaleXField()->isEnabled());

    box->setFocus(Qt::TabFocusReason);
    // Up and Down move the focus in the other controls, as keysMoveTheFocus checks.
    QTest::keyClick(box, Qt::Key_Up);  // the box keeps its arrows to step through the printers
    QVERIFY(box->hasFocus());
    QCOMPARE(d.chosenQueue(), QStringLiteral("Office"));
    QCOMPARE(fieldTexts(d), (QStringList{" -20", "  10", "10100", "9950"}));

    box->setCurrentIndex(2);
    // The shared entry stands for no printer and gives an empty queue name.
    QCOMPARE(d.chosenQueue(), QString());
    QCOMPARE(fieldTexts(d), (QStringList{"   2", "   1", "10000", "10000"}));
    // The shared calibration holds an offset only, so there is no scale to enter; the fields still
    // show true size.
    QVERIFY(!d.scaleXField()->isEnabled());
    QVERIFY(!d.scaleYField()->isEnabled());

    // The program's calibrations are the file's, read at the activation.
    QCOMPARE(f.calibrations.forQueue(QStringLiteral("office")), (PrintCalibration{PrintOffset{10, -20}, 10100, 9950}));
    // Comparing with a calibration made from an offset alone shows that Front is printed at true
    // size.
    QCOMPARE(f.calibrations.forQueue(QStringLiteral("Front")), PrintCalibration(PrintOffset{1, 2}));
    VERIFY_DESKTOP(f.desktop);
}

// Confirming writes the section of the chosen printer (a new one for a printer that had none) and
// leaves every other line of the file as it was; cancelling adds no section.
void TestSetteiControls::confirmWritesTheChosenPrintersSection_data()
{
    // The row of the printer box: 0 is Office, 1 is Front, 2 is the shared entry.
    QTest::addColumn<int>("printer");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QByteArray>("expected");
    // The file is Shift_JIS. There the last character of the Print30 caption ends in the byte
    // 0x5D, the code of a closing bracket, so a reader going byte by byte could take it for the
    // end of a section name.
    const QByteArray before = TwoPrintersIni;
    QTest::newRow("Office, its own section changed in place")
        << 0 << true
        << test::sjis(QStringLiteral("[Print30]\r\nCaption=電話帳ゾ\r\n[Settei]\r\nSayu=1\r\nJyoge=2\r\n"
                                     "[Settei:Office]\r\nSayu=-5\r\nJyoge=30\r\nScaleX=10050\r\nScaleY=9900\r\n"
                                     "; 手で書いた注\r\n"));
    // The new section goes to the very end, after the comment written by hand, and gets all four
    // keys.
    QTest::newRow("Front, a section added")
        << 1 << true
        << before + "[Settei:Front]\r\nSayu=-5\r\nJyoge=30\r\nScaleX=10050\r\nScaleY=9900\r\n";
    QTest::newRow("Front, cancelled") << 1 << false << before;
    // Only the two offsets of the shared section change; no scale keys are added to it, and
    // Office's section keeps its numbers.
    QTest::newRow("the shared one") << 2 << true
                                    << test::sjis(QStringLiteral(
                                           "[Print30]\r\nCaption=電話帳ゾ\r\n[Settei]\r\nSayu=-5\r\nJyoge=30\r\n"
                                           "[Settei:Office]\r\nSayu=10\r\nJyoge=-20\r\nScaleX=10100\r\n"
                                           "ScaleY=9950\r\n; 手で書いた注\r\n"));
}

void TestSetteiControls::confirmWritesTheChosenPrintersSection()
{
    QFETCH(int, printer);
    QFETCH(bool, confirmed);
    QFETCH(QByteArray, expected);
    Fixture f(TwoPrintersIni);
    f.printers = twoPrinters();
    TfrmSettei& d = f.open();
    d.printerBox()->setCurrentIndex(printer);
    // Noted while the dialog is open; empty for the shared entry, which the checks at the end
    // allow for.
    const QString queue = d.chosenQueue();
    f.type(d.jyogeField(), QStringLiteral("30"));
    f.type(d.sayuField(), QStringLiteral("-5"));
    // False for the shared entry, whose scale fields are disabled; that row enters the offsets
    // only.
    if (d.scaleXField()->isEnabled()) {
        f.type(d.scaleXField(), QStringLiteral("10050"));
        // 9900.4 rounds to 9900. The scale is shown without a separator, unlike a typed offset of
        // 1000 or more.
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
    // Holds for the cancelled row too: rejecting the dialog still writes where it stood and its
    // caption.
    QCOMPARE(written.readInteger(QStringLiteral("Settei"), QStringLiteral("Left"), -1), d.x());
    QCOMPARE(written.readString(QStringLiteral("Settei"), QStringLiteral("Caption"), {}), QStringLiteral("印刷位置調整"));
    QByteArray bytes = f.bytes();
    // The three placement lines are cut out and the rest is compared byte for byte. Each has to
    // occur exactly once, which catches a key written twice and also makes sure that indexOf finds
    // a place to cut.
    for (const QByteArray& placement : {QByteArray("Top=") + QByteArray::number(d.y()) + "\r\n",
                                        QByteArray("Left=") + QByteArray::number(d.x()) + "\r\n",
                                        test::sjis(QStringLiteral("Caption=印刷位置調整\r\n"))}) {
        QVERIFY2(bytes.count(placement) == 1, placement.constData());
        bytes.replace(bytes.indexOf(placement), placement.size(), QByteArray());
    }
    QCOMPARE(bytes, expected);
    // In the cancelled row the entries must not have reached the calibrations, so these numbers
    // hold only after a confirm.
    if (confirmed && !queue.isEmpty())
        QCOMPARE(f.calibrations.forQueue(queue), (PrintCalibration{PrintOffset{-5, 30}, 10050, 9900}));
    // What was written reads back as what the dialog holds.
    QCOMPARE(readPrintCalibrations(f.workDir).forQueue(queue), f.calibrations.forQueue(queue));
    VERIFY_DESKTOP(f.desktop);
}

// The scale fields take 9000..11000 (0.01 %); anything else is refused with its message on leaving
// the field and on confirming, and the dialog stays open.
void TestSetteiControls::scaleFields_data()
{
    QTest::addColumn<QString>("typed");
    // Chooses the message of a refused row: the one for a number out of range, or the one for a
    // text that is no number.
    QTest::addColumn<bool>("number");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("value");
    QTest::newRow("1 % larger") << "10100" << true << true << 10100;
    QTest::newRow("smallest") << "9000" << true << true << 9000;
    QTest::newRow("largest, with separator") << "11,000" << true << true << 11000;
    // Half rounds up to 10000 here, by the same rounding as for the offsets.
    QTest::newRow("fraction rounds") << "9999.5" << true << true << 10000;
    QTest::newRow("one below") << "8999" << true << false << 0;
    QTest::newRow("one above") << "11001" << true << false << 0;
    // In hundredths of a per cent 100 would mean 1 %, so someone typing 100 for full size gets the
    // message instead of a tiny print.
    QTest::newRow("a per cent typed as 100") << "100" << true << false << 0;
    QTest::newRow("zero") << "0" << true << false << 0;
    QTest::newRow("letters") << "abc" << false << false << 0;
}

void TestSetteiControls::scaleFields()
{
    QFETCH(QString, typed);
    QFETCH(bool, number);
    QFETCH(bool, taken);
    QFETCH(int, value);
    // The rows sit right at these limits, 8999 and 9000, 11000 and 11001, and have to follow if
    // the limits move.
    QCOMPARE(MinPrintScale, 9000);
    QCOMPARE(MaxPrintScale, 11000);
    // The same entry goes through both scale fields, each time with a new fixture, so a stored
    // value from the first pass cannot help the second.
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
        // The second message is for the confirm, which reads the field again although Tab has
        // already refused it.
        if (!taken)
            f.desktop.expect(Kind::ApplicationError, message);
        d.confirm();
        QCOMPARE(d.isVisible(), !taken);
        // Read back from the file for Front, the default printer, which is the one chosen when the
        // dialog opens.
        const PrintCalibration stored = readPrintCalibrations(f.workDir).forQueue(QStringLiteral("Front"));
        if (taken) {
            QCOMPARE(across ? stored.scaleX : stored.scaleY, value);
            // The scale in the other direction has to stay at true size; this would catch the two
            // fields being swapped.
            QCOMPARE(across ? stored.scaleY : stored.scaleX, NoPrintScale);
        } else {
            QVERIFY(field->hasFocus());
            // A refused confirm must not leave a half-filled section for the printer; it keeps
            // using the shared offset.
            QVERIFY(!f.calibrations.hasOwn(QStringLiteral("Front")));
        }
        VERIFY_DESKTOP(f.desktop);
    }
    // The message has to name both limits, so the user learns what can be entered.
    QVERIFY(scaleOutOfRangeMessage(QStringLiteral("8999")).contains(QStringLiteral("9000")));
    QVERIFY(scaleOutOfRangeMessage(QStringLiteral("8999")).contains(QStringLiteral("11000")));
}

QTEST_MAIN(TestSetteiControls)
#include "test_setteicontrols.moc"
