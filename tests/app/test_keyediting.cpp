// Selecting keys and typing their labels in place, in the main window with its real widgets:
// the two-line rule, moving from key to key round both layouts, commits and their undo, the
// controls that close the editor, and characters the keys cannot hold.
#include "windowfixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QTimer>

using namespace cs;
using namespace cs::test;
using K = ScriptedDesktop::Kind;

// A command that opens a modal window (the print preview) returns once it is closed again.
static void closeModalWindowWhenOpen()
{
    // Call this before the command, which blocks in the modal window's own event loop until that
    // closes. The timer fires inside that loop; with no modal window open it does nothing.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
}

// Positions and key numbers differ. The layout with 30 keys uses positions 1 to 30, the one with
// 18 uses 7 to 24, and there a key's number is its position less 6: key(1, 4) is shown at position
// 10. The tests start in the 18-key layout with position 7 selected.
class KeyEditingTest : public QObject {
    Q_OBJECT

private:
    WindowFixture f;

    int editedPosition() const { return f.editedPosition(); }
    int shownEditBoxes() const { return f.shownEditBoxes(); }

    // Call this before opening an editor, since the phone type button closes one. A QCOMPARE that
    // fails in here returns from this helper alone; the test is marked failed but goes on.
    void useThirtyKeys()
    {
        f.click(QStringLiteral("RadioButton7"));
        QCOMPARE(f.doc().sheet().phoneType, PhoneType::Buttons30);
    }

private slots:
    // init and cleanup run around each test function, and around each row of one with data, so a
    // test need not undo its own changes.
    void init() { f.start(); }
    void cleanup() { f.finish(); }

    void startsSelectedWithNoEditorOpen()
    {
        QVERIFY(!f.doc().state.editing);
        QCOMPARE(shownEditBoxes(), 0);
        QCOMPARE(f.doc().state.currentKey, 7);
    }

    void clickSelectsDoubleClickOpensTheBoxInTheKeysLook()
    {
        KeyCell& k = f.key(1, 4);
        // Labels are kept as code page 932 bytes, so text is converted before it is stored or
        // compared.
        k.line1 = sjis(QStringLiteral("総務"));
        k.line2 = sjis(QStringLiteral("内線12"));
        // The lowest byte is red, then green, then blue: 0x00FFFF has red 255, green 255 and blue
        // 0, which the box must show as QColor(255, 255, 0), and 0x0000FF below is pure red.
        k.backColor = 0x00FFFF;  // yellow
        k.textColor = 0x0000FF;  // red
        k.fontSize = 14;
        k.fontStyle = FontStyle::Bold;
        f.view().showKey(10);

        f.clickKey(10);
        QCOMPARE(f.doc().state.currentKey, 10);
        QVERIFY(!f.view().panel(7)->selectedLook());
        QVERIFY(f.view().panel(10)->selectedLook());
        QCOMPARE(f.find<QGroupBox>(QStringLiteral("AutoGroup"))->title(), QStringLiteral("[オートダイヤル：04]"));
        QCOMPARE(f.find<QComboBox>(QStringLiteral("ComboBox2"))->currentText(), QStringLiteral("14"));
        QVERIFY(!f.doc().state.editing);

        QTest::mouseDClick(f.view().caption(10), Qt::LeftButton);
        QVERIFY(f.doc().state.editing);
        KeyMemo* box = f.memo(10);
        QVERIFY(f.view().panel(10)->isHidden());
        QVERIFY(box->isVisible());
        QVERIFY(box->hasFocus());
        QCOMPARE(box->toPlainText(), QStringLiteral("総務\n内線12"));
        // The cursor stands before the first character with nothing selected, so typing adds to
        // the label and does not replace it.
        QCOMPARE(box->textCursor().position(), 0);
        QVERIFY(!box->textCursor().hasSelection());
        QCOMPARE(box->palette().color(QPalette::Base), QColor(255, 255, 0));
        QCOMPARE(box->palette().color(QPalette::Text), QColor(255, 0, 0));
        QCOMPARE(box->font().pointSize(), 14);
        QVERIFY(box->font().bold());
    }

    void twoLinesWithCtrlEnterThenTab()
    {
        f.doubleClickKey(7);
        typeText(QStringLiteral("総務"));
        press(Qt::Key_Return, Qt::ControlModifier);
        typeText(QStringLiteral("内線12"));
        QCOMPARE(f.key(1, 1).line1, QByteArray());  // nothing is taken before the box is left
        press(Qt::Key_Tab);

        QCOMPARE(f.key(1, 1).line1, sjis(QStringLiteral("総務")));
        QCOMPARE(f.key(1, 1).line2, sjis(QStringLiteral("内線12")));
        QCOMPARE(f.captionText(7), QStringLiteral("総務\n内線12"));
        QVERIFY(f.view().panel(7)->isVisible());
        QVERIFY(!f.view().panel(7)->selectedLook());
        QCOMPARE(editedPosition(), 8);
        QCOMPARE(f.doc().state.currentKey, 8);
        QVERIFY(f.doc().state.editing);
        QVERIFY(f.view().panel(8)->isHidden());
        // The panel is hidden behind its box but already has the selected look, so it is right
        // when the box closes.
        QVERIFY(f.view().panel(8)->selectedLook());
        QCOMPARE(shownEditBoxes(), 1);
        // A committed text puts U in the first place; a copy puts D and P in the second and
        // fourth, as undoOfATextChange shows. A dash is a place that is not set.
        QCOMPARE(f.editState(), QStringLiteral("U----"));
    }

    void movesRoundTheLayout_data()
    {
        QTest::addColumn<bool>("thirty");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("to");
        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        // Movement is by position and wraps at the ends of the layout: 30 is followed by 1, and in
        // the smaller layout 24 by 7. Down and Up step by one as well, not by a row.
        QTest::newRow("30: Tab at 30") << true << 30 << int(Qt::Key_Tab) << none << 1;
        QTest::newRow("30: Shift+Tab at 1") << true << 1 << int(Qt::Key_Tab) << shift << 30;
        QTest::newRow("30: Enter along a row end") << true << 6 << int(Qt::Key_Return) << none << 7;
        QTest::newRow("30: Down at 30") << true << 30 << int(Qt::Key_Down) << none << 1;
        QTest::newRow("30: Up at 1") << true << 1 << int(Qt::Key_Up) << none << 30;
        QTest::newRow("18: Tab at 24") << false << 24 << int(Qt::Key_Tab) << none << 7;
        QTest::newRow("18: Shift+Tab at 7") << false << 7 << int(Qt::Key_Tab) << shift << 24;
        QTest::newRow("18: Enter at 24") << false << 24 << int(Qt::Key_Enter) << none << 7;
        QTest::newRow("18: Down in the middle") << false << 15 << int(Qt::Key_Down) << none << 16;
        QTest::newRow("18: Up at 7") << false << 7 << int(Qt::Key_Up) << none << 24;
    }

    void movesRoundTheLayout()
    {
        QFETCH(bool, thirty);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, to);
        if (thirty)
            useThirtyKeys();
        f.doubleClickKey(from);
        QCOMPARE(editedPosition(), from);
        press(static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(editedPosition(), to);
        QCOMPARE(f.doc().state.currentKey, to);
        QCOMPARE(shownEditBoxes(), 1);
        QVERIFY(f.view().panel(from)->isVisible());
        // Goes through all positions, including those outside the current layout: the selected
        // look belongs to the target alone, and the key that was left has lost it.
        for (int p = 1; p <= KeyCount; ++p)
            QCOMPARE(f.view().panel(p)->selectedLook(), p == to);
    }

    void tabVisitsEveryKeyOnceInEachDirection_data()
    {
        QTest::addColumn<bool>("thirty");
        QTest::newRow("30 keys") << true;
        QTest::newRow("18 keys") << false;
    }

    void tabVisitsEveryKeyOnceInEachDirection()
    {
        QFETCH(bool, thirty);
        if (thirty)
            useThirtyKeys();
        const int first = thirty ? 1 : 7;
        const int count = thirty ? 30 : 18;
        f.doubleClickKey(first);
        QList<int> forward;
        for (int i = 0; i < count; ++i) {
            press(Qt::Key_Tab);
            forward << editedPosition();
        }
        QList<int> expected;
        // With 18 keys, first is 7: i = 1 gives 8, i = 17 gives 24, and i = 18 wraps to 7. The
        // forward round thus ends where it began, and the backward one can start there.
        for (int i = 1; i <= count; ++i)
            expected << first + i % count;
        QCOMPARE(forward, expected);
        QList<int> backward;
        for (int i = 0; i < count; ++i) {
            press(Qt::Key_Tab, Qt::ShiftModifier);
            backward << editedPosition();
        }
        expected.clear();
        for (int i = 1; i <= count; ++i)
            expected << first + (count - i) % count;
        QCOMPARE(backward, expected);
        QCOMPARE(f.editState(), QStringLiteral("-----"));
    }

    void catchersReachedFromOutsideOpenTheNeighbour_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("opened");
        // Position 7 is selected at the start. Shift+Tab opens the position after it, 8, and Tab
        // the one before it, which wraps to 24; inside an edit box the two keys go the other way
        // round.
        QTest::newRow("Shift+Tab from the name box") << "edtName" << false << 8;
        QTest::newRow("Tab from the sheet area") << "ScrollBox1" << true << 24;
    }

    void catchersReachedFromOutsideOpenTheNeighbour()
    {
        QFETCH(QString, from);
        QFETCH(bool, forward);
        QFETCH(int, opened);
        QWidget* start = f.find(from);
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());
        press(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCOMPARE(editedPosition(), opened);
        QVERIFY(f.doc().state.editing);
    }

    void twoLineRule_data()
    {
        QTest::addColumn<QStringList>("typed");  // lines typed with Ctrl+Enter between them
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::newRow("one line") << QStringList{"総務"} << "総務" << "";
        QTest::newRow("two lines") << QStringList{"総務", "201"} << "総務" << "201";
        QTest::newRow("empty first line") << QStringList{"", "201"} << "201" << "";
        QTest::newRow("third line dropped") << QStringList{"a", "b", "c"} << "a" << "b";
        // Just the first two lines are looked at: of a, empty, c they are a and empty, and c does
        // not move up into the gap.
        QTest::newRow("empty second line") << QStringList{"a", "", "c"} << "a" << "";
        QTest::newRow("spaces kept") << QStringList{" a ", "  "} << " a " << "  ";
        // These characters belong to code page 932's extensions or, like the wide tilde, to its
        // own mapping, so a plain Shift_JIS conversion could lose them.
        QTest::newRow("extension rows") << QStringList{"髙①㈱", "～㎜"} << "髙①㈱" << "～㎜";
    }

    void twoLineRule()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        f.doubleClickKey(9);
        for (qsizetype i = 0; i < typed.size(); ++i) {
            if (i > 0)
                press(Qt::Key_Return, Qt::ControlModifier);
            typeText(typed.at(i));
        }
        press(Qt::Key_Tab);
        QCOMPARE(f.key(1, 3).line1, sjis(line1));
        QCOMPARE(f.key(1, 3).line2, sjis(line2));
    }

    void onlyCtrlEnterBreaksALine_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+Shift+Enter") << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+Alt+Enter") << int(Qt::ControlModifier | Qt::AltModifier);
    }

    void onlyCtrlEnterBreaksALine()
    {
        QFETCH(int, modifiers);
        f.doubleClickKey(7);
        typeText(QStringLiteral("総務"));
        press(Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        typeText(QStringLiteral("課"));
        // An Enter with a further modifier neither breaks the line nor moves to the next key: the
        // typing before and after it ends up in one block of the same box.
        QCOMPARE(f.memo(7)->document()->blockCount(), 1);
        QCOMPARE(f.memo(7)->toPlainText(), QStringLiteral("総務課"));
    }

    void wrappedTextKeepsTheFirstTwoLinesAsTheBoxShowsThem()
    {
        const QString text = QStringLiteral("とても長い名前の部署とても長い名前の部署とても長い名前の部署");
        f.doubleClickKey(7);
        typeText(text);
        KeyMemo* box = f.memo(7);
        const int width = box->viewport()->width();
        press(Qt::Key_Tab);

        const QString line1 = cp932::toDisplay(f.key(1, 1).line1);
        const QString line2 = cp932::toDisplay(f.key(1, 1).line2);
        QVERIFY(!line1.isEmpty());
        QVERIFY(!line2.isEmpty());
        // Nothing may be lost or repeated where the first line wraps: the two stored lines joined
        // are a prefix of the typed text.
        QVERIFY2(text.startsWith(line1 + line2), qPrintable(line1 + QLatin1Char('|') + line2));
        QVERIFY(line1.size() + line2.size() < text.size());  // the third wrapped line is dropped
        const QFontMetrics metrics(box->font());
        QVERIFY(metrics.horizontalAdvance(line1) <= width);
        // The first line was broken at the last possible place: one more character would not have
        // fitted between the document's margins.
        QVERIFY(metrics.horizontalAdvance(line1 + line2.left(1)) > width - 2 * box->document()->documentMargin());
    }

    void undoOfATextChange()
    {
        KeyCell& k = f.key(1, 2);
        k.line1 = sjis(QStringLiteral("旧"));
        k.line2 = sjis(QStringLiteral("二行目"));
        f.view().showKey(8);
        // A copy is made first so that the test can see the text change push it out: -D-P- here,
        // U---- once the typing is committed.
        f.trigger(QStringLiteral("Copy1"));
        QCOMPARE(f.editState(), QStringLiteral("-D-P-"));

        f.doubleClickKey(8);
        // The cursor starts at 0, so End takes it to the end of the first line and not of the
        // text; the new character makes 旧名 and the second line stays.
        press(Qt::Key_End);
        typeText(QStringLiteral("名"));
        f.clickKey(12);
        QCOMPARE(k.line1, sjis(QStringLiteral("旧名")));
        QCOMPARE(k.line2, sjis(QStringLiteral("二行目")));
        QVERIFY(!f.doc().state.editing);
        QCOMPARE(f.editState(), QStringLiteral("U----"));

        // One undo takes back the whole edit, both the stored text and the caption, and afterwards
        // there is no step left; the earlier copy does not come back.
        press(Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(k.line1, sjis(QStringLiteral("旧")));
        QCOMPARE(k.line2, sjis(QStringLiteral("二行目")));
        QCOMPARE(f.captionText(8), QStringLiteral("旧\n二行目"));
        QCOMPARE(f.editState(), QStringLiteral("-----"));
    }

    void leavingWithoutAChangeRecordsNothing_data()
    {
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::newRow("short") << "総務" << "201";
        QTest::newRow("empty") << "" << "";
        // Read back through the box's wrapping the first line would be split and the second lost.
        QTest::newRow("first line wider than the box") << "とても長い名前の部署とても長い" << "内線";
        // Typed text with an empty first line would have its second moved up; a label that is left
        // unchanged must keep the empty line as stored.
        QTest::newRow("second line alone") << "" << "201";
    }

    void leavingWithoutAChangeRecordsNothing()
    {
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        KeyCell& k = f.key(1, 5);
        k.line1 = sjis(line1);
        k.line2 = sjis(line2);
        f.view().showKey(11);
        // A copy of 写し is left pending as a probe: had leaving the box committed anything, -D-P-
        // would have turned into U----.
        f.key(1, 1).line1 = sjis(QStringLiteral("写し"));
        f.view().showKey(7);
        f.trigger(QStringLiteral("Copy1"));

        f.doubleClickKey(11);
        press(Qt::Key_Tab);
        press(Qt::Key_Tab, Qt::ShiftModifier);
        f.clickKey(12);
        QCOMPARE(k.line1, sjis(line1));
        QCOMPARE(k.line2, sjis(line2));
        QCOMPARE(f.editState(), QStringLiteral("-D-P-"));
        // Triggering N7 puts the copy into key 6, the one just clicked at position 12, so the copy
        // can still be used and is not merely shown as pending.
        f.trigger(QStringLiteral("N7"));
        QCOMPARE(f.key(1, 6).line1, sjis(QStringLiteral("写し")));
    }

    void focusToAnotherControlCommitsAndKeepsTheBoxOpen()
    {
        f.doubleClickKey(7);
        typeText(QStringLiteral("総務"));
        auto* size = f.find<QComboBox>(QStringLiteral("ComboBox2"));
        // Losing the focus for this reason commits the text; the popup reason in
        // openingAMenuTakesNothing does not.
        size->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(size->hasFocus());
        QCOMPARE(f.key(1, 1).line1, sjis(QStringLiteral("総務")));
        QVERIFY(f.doc().state.editing);
        QVERIFY(f.memo(7)->isVisible());
        QCOMPARE(f.editState(), QStringLiteral("U----"));

        // A redraw (as a size change makes) shows the committed text in the open box.
        f.key(1, 1).fontSize = 16;
        f.view().showKey(7);
        QCOMPARE(f.memo(7)->toPlainText(), QStringLiteral("総務"));
        QCOMPARE(f.memo(7)->font().pointSize(), 16);

        // Back into the box and out again without typing: nothing more happens.
        QTest::mouseClick(f.memo(7)->viewport(), Qt::LeftButton);
        QTRY_VERIFY(f.memo(7)->hasFocus());
        f.trigger(QStringLiteral("Copy1"));
        QCOMPARE(f.editState(), QStringLiteral("UD-P-"));  // a copy leaves the typed text's step
        size->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(size->hasFocus());
        QCOMPARE(f.editState(), QStringLiteral("UD-P-"));  // the copy is still pending: nothing new was committed
        QVERIFY(f.doc().state.editing);
    }

    void openingAMenuTakesNothing()
    {
        f.doubleClickKey(7);
        typeText(QStringLiteral("総務"));
        // The event is built by hand and sent straight to the box, so no real menu has to open.
        // With the popup reason the text must stay in the box, neither stored in the key nor
        // recorded for undo.
        QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(f.memo(7), &toMenu);
        QCOMPARE(f.key(1, 1).line1, QByteArray());
        QCOMPARE(f.memo(7)->toPlainText(), QStringLiteral("総務"));
        QCOMPARE(f.editState(), QStringLiteral("-----"));
    }

    void controlsThatCloseTheEditor_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("closes");
        QTest::newRow("phone outline") << "Image418" << true;
        QTest::newRow("sheet name box") << "edtName" << true;
        QTest::newRow("phone type") << "RadioButton7" << true;
        QTest::newRow("image placement") << "RadioButton10" << true;
        QTest::newRow("sheet selection") << "btnNaisen" << true;
        QTest::newRow("background select") << "btnSelect" << true;
        QTest::newRow("background delete") << "Button1" << true;
        QTest::newRow("caption font") << "Button3" << true;
        QTest::newRow("caption colour") << "btnKotei" << true;
        QTest::newRow("caption font name box") << "ComboBox3" << true;
        QTest::newRow("caption size box") << "ComboBox4" << true;
        QTest::newRow("menu New") << "New1" << true;
        QTest::newRow("menu print preview") << "PrintPreview1" << true;
        QTest::newRow("menu sheet selection") << "N4" << true;
        // The rows from here on are used while a key is being edited, so they must leave its box
        // open.
        QTest::newRow("key colour") << "btnColor" << false;
        QTest::newRow("key size box") << "ComboBox2" << false;
        QTest::newRow("fixed caption") << "Kotei02" << false;
        QTest::newRow("menu Copy") << "Copy1" << false;
        QTest::newRow("tool bar Copy") << "ToolButton221" << false;
    }

    void controlsThatCloseTheEditor()
    {
        QFETCH(QString, control);
        QFETCH(bool, closes);
        f.doubleClickKey(10);
        typeText(QStringLiteral("経理"));
        // The typing the editor takes in on closing is a change not saved: New asks about it.
        if (control == QLatin1String("New1"))
            f.desktop->expect(K::ConfirmYesNoCancel, QStringLiteral("変更が保存されていません。保存しますか？"), Answer::Cancel);
        // The dialogs are cancelled; what counts is the editor's state as they open.
        if (control == QLatin1String("Button3"))
            f.desktop->expectFont(std::nullopt);
        if (control == QLatin1String("btnKotei") || control == QLatin1String("btnColor"))
            f.desktop->expectColor(std::nullopt);
        // The preview and the sheet selection open modally; what counts is that the editor was
        // closed before them.
        if (control == QLatin1String("PrintPreview1") || control == QLatin1String("btnNaisen") || control == QLatin1String("N4"))
            closeModalWindowWhenOpen();
        if (control == QLatin1String("btnSelect"))
            f.desktop->expectFile(K::OpenPicture, std::nullopt);
        if (QAction* action = f.window->findChild<QAction*>(control)) {
            action->trigger();
        } else if (control.startsWith(QLatin1String("ComboBox"))) {
            // A click would open the list; what counts is the focus arriving.
            QWidget* box = f.find(control);
            box->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(box->hasFocus());
        } else {
            f.click(control);
        }

        QCOMPARE(f.doc().state.editing, !closes);
        QCOMPARE(shownEditBoxes(), closes ? 0 : 1);
        if (!closes) {
            QVERIFY(f.memo(10)->isVisible());
            QVERIFY(f.view().panel(10)->isHidden());
            return;
        }
        // The text was taken as the box closed, into the key that was being edited; the phone
        // type button also moved the selection to the first key of the new layout.
        QCOMPARE(f.key(1, 4).line1, sjis(QStringLiteral("経理")));
        const DocumentState& s = f.doc().state;
        // The position is worked out from the state because the phone type row changes the layout.
        // With the offset of 6 key 4 is at position 10; after that row it can be elsewhere.
        QCOMPARE(f.captionText(4 + s.keyNumberOffset), QStringLiteral("経理"));
        QVERIFY(f.view().panel(s.currentKey)->isVisible());
        QVERIFY(f.view().panel(s.currentKey)->selectedLook());
        QCOMPARE(f.editState(), QStringLiteral("U----"));
        QCOMPARE(editedPosition(), 0);
    }

    // The widgets that catch Tab open the neighbouring key when the focus reaches them. Were it to
    // fall on one as the editor closes, editing would start again, so it has to go to the sheet
    // area.
    void closedEditorLeavesTheFocusOutOfTheCatchers()
    {
        f.doubleClickKey(24);
        closeModalWindowWhenOpen();
        f.trigger(QStringLiteral("PrintPreview1"));
        QCOMPARE(f.doc().state.currentKey, 24);
        QVERIFY(!f.doc().state.editing);
        // The focus comes back once the main window is active again after the preview.
        QTRY_COMPARE(QApplication::focusWidget(), f.find(QStringLiteral("ScrollBox1")));
    }

    void toolBarCommandKeepsTheEditorOpenWithTheTextStored()
    {
        f.doubleClickKey(7);
        typeText(QStringLiteral("総務"));
        // Unlike a move to the size box, the tool button must leave the focus in the edit box, and
        // still store the text before it copies.
        f.click(QStringLiteral("ToolButton221"));
        QVERIFY(f.doc().state.editing);
        QVERIFY(f.memo(7)->hasFocus());
        QCOMPARE(f.key(1, 1).line1, sjis(QStringLiteral("総務")));
        // The copy was of the text as typed.
        f.trigger(QStringLiteral("N7"));
        QCOMPARE(f.key(1, 1).line1, sjis(QStringLiteral("総務")));
        QCOMPARE(f.editState(), QStringLiteral("UD-P-"));
    }

    // The edit box commits as it loses the focus, also when the window goes away under it; the
    // session it reports to must still be there (a sanitizer build sees a late call).
    void destroyingTheWindowWhileTypingIsSafe()
    {
        f.doubleClickKey(7);
        typeText(QStringLiteral("総務"));
        QVERIFY(f.memo(7)->hasFocus());
        // No check follows: the test passes if the destruction runs through. The box still has the
        // focus and uncommitted text, so its commit happens while the window is being taken down.
        f.window.reset();
    }

    void charactersTheKeyCannotHoldAreRefused()
    {
        f.doubleClickKey(7);
        KeyMemo* box = f.memo(7);
        // The Hangul letter and the emoji have no place in code page 932. They are refused singly,
        // and the characters round them stay.
        typeText(QStringLiteral("経경理😀"));
        QCOMPARE(box->toPlainText(), QStringLiteral("経理"));

        // Input methods deliver text by event and not by key press, so this way in needs a check
        // of its own.
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("부서"));
        QApplication::sendEvent(box, &composed);
        QInputMethodEvent accepted;
        accepted.setCommitString(QStringLiteral("部"));
        QApplication::sendEvent(box, &accepted);
        QCOMPARE(box->toPlainText(), QStringLiteral("経理部"));

        // A paste with one such character is refused whole: the first paste adds nothing, the
        // second adds 課. Had the first been filtered, the result would end in 課課.
        QApplication::clipboard()->setText(QStringLiteral("課경"));
        box->paste();
        QApplication::clipboard()->setText(QStringLiteral("課"));
        box->paste();
        QCOMPARE(box->toPlainText(), QStringLiteral("経理部課"));

        press(Qt::Key_Tab);
        QCOMPARE(f.key(1, 1).line1, sjis(QStringLiteral("経理部課")));
    }

    // After login, or once the program that copied has quit, the desktop's clipboard holds data
    // with no format at all; Qt's own text box crashes on pasting it.
    void pastingFromAClipboardWithoutTextChangesNothing()
    {
        // The clipboard takes ownership of the object, so each use needs a new one.
        QApplication::clipboard()->setMimeData(new QMimeData);
        f.doubleClickKey(7);
        typeText(QStringLiteral("abc"));
        press(Qt::Key_V, Qt::ControlModifier);
        press(Qt::Key_V, Qt::ControlModifier);
        f.memo(7)->paste();
        QCOMPARE(f.memo(7)->toPlainText(), QStringLiteral("abc"));
        press(Qt::Key_Tab);
        QCOMPARE(f.key(1, 1).line1, QByteArray("abc"));

        // The name box is a line edit and not a KeyMemo, so the same empty paste is tried on it
        // separately.
        auto* name = f.find<QLineEdit>(QStringLiteral("edtName"));
        name->setFocus();
        name->setText(QStringLiteral("総務"));
        QApplication::clipboard()->setMimeData(new QMimeData);
        press(Qt::Key_V, Qt::ControlModifier);
        name->paste();
        QCOMPARE(name->text(), QStringLiteral("総務"));
    }
};

QTEST_MAIN(KeyEditingTest)
#include "test_keyediting.moc"
