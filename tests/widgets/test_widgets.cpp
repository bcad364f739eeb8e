// The dialog widgets the windows share, on their own: the keys that walk a dialog's controls, and
// the entry field with its colour, its selection, its paste rules and its limit in bytes.
#include "typing.h"
#include "widgets/entryfield.h"
#include "widgets/focuskeys.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <utility>

using namespace cs;

namespace {

const QColor Sky(0xA6, 0xCA, 0xF0);

// A dialog that walks its controls with the keys, in this tab order: a field, a default push
// button, three controls the focus never stops at (disabled, hidden, no focus at all), an entry
// field and a last button. Each of them is watched by the dialog.
struct WalkedDialog {
    WalkedDialog()
    {
        auto* layout = new QVBoxLayout(&dialog);
        for (const char* name : {"first", "button", "disabled", "hidden", "noFocus", "field", "last"}) {
            QWidget* w = nullptr;
            if (QByteArray(name) == "button" || QByteArray(name) == "last" || QByteArray(name) == "noFocus")
                w = new QPushButton(QString::fromLatin1(name), &dialog);
            else if (QByteArray(name) == "field")
                w = new EntryField(&dialog);
            else
                w = new QLineEdit(&dialog);
            w->setObjectName(QString::fromLatin1(name));
            w->installEventFilter(&dialog);
            layout->addWidget(w);
        }
        control("disabled")->setEnabled(false);
        control("noFocus")->setFocusPolicy(Qt::NoFocus);
        auto* button = static_cast<QPushButton*>(control("button"));
        button->setDefault(true);
        QObject::connect(button, &QPushButton::clicked, [this] { ++pressed; });
        static_cast<QLineEdit*>(control("first"))->setText(QStringLiteral("abc"));
        static_cast<QLineEdit*>(control("field"))->setText(QStringLiteral("def"));
        dialog.show();
        control("hidden")->hide();
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog))
            qWarning("the dialog did not become active");
    }

    QWidget* control(const QString& name) const { return dialog.findChild<QWidget*>(name); }
    QString focused() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

    FocusStepDialog dialog;
    int pressed = 0;
};

// A window with two entry fields, the first watched for what it says and does.
struct TwoFields {
    explicit TwoFields(int maxBytes = 0)
    {
        auto* layout = new QVBoxLayout(&window);
        field = new EntryField(&window);
        other = new EntryField(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        if (maxBytes > 0)
            field->setByteLimit(maxBytes);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the window did not become active");
        other->setFocus(Qt::TabFocusReason);
    }

    QColor base(const QLineEdit* f) const { return f->palette().color(QPalette::Base); }

    QWidget window;
    EntryField* field = nullptr;
    EntryField* other = nullptr;
};

void setClipboard(const QString& text)
{
    QApplication::clipboard()->setText(text);
}

} // namespace

class TestWidgets : public QObject {
    Q_OBJECT

private slots:
    void init() { QApplication::clipboard()->clear(); }

    // The step each key stands for. Modifiers are the caller's to judge: the main window lets
    // Ctrl+Enter through to the key edit box as a line break.
    void focusStepOfAKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<FocusStep>("step");
        QTest::newRow("Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers() << FocusStep::Previous;
        QTest::newRow("Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers() << FocusStep::Next;
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << FocusStep::Next;
        QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                             << FocusStep::Next;
        QTest::newRow("Shift+Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ShiftModifier) << FocusStep::Previous;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                     << FocusStep::Next;
        const std::pair<Qt::Key, const char*> others[] = {
            {Qt::Key_Left, "Left"},         {Qt::Key_Right, "Right"},        {Qt::Key_Tab, "Tab"},
            {Qt::Key_Backtab, "Shift+Tab"}, {Qt::Key_PageDown, "Page Down"}, {Qt::Key_Escape, "Escape"},
            {Qt::Key_Space, "Space"},       {Qt::Key_A, "A"}};
        for (const auto& [key, name] : others)
            QTest::newRow(name) << int(key) << Qt::KeyboardModifiers() << FocusStep::None;
    }

    void focusStepOfAKey()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(FocusStep, step);
        const QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCOMPARE(focusStep(event), step);
    }

    // The keys walk the tab order, over what cannot take the focus, and round from one end to the
    // other; the key goes no further, so a push button is not pressed and the dialog stays open.
    void dialogWalksItsControls_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("Down to the next") << "first" << int(Qt::Key_Down) << "button";
        QTest::newRow("Return to the next") << "first" << int(Qt::Key_Return) << "button";
        QTest::newRow("keypad Enter to the next") << "first" << int(Qt::Key_Enter) << "button";
        QTest::newRow("Up to the previous") << "button" << int(Qt::Key_Up) << "first";
        QTest::newRow("Down over disabled, hidden and unfocusable") << "button" << int(Qt::Key_Down) << "field";
        QTest::newRow("Return on the default button") << "button" << int(Qt::Key_Return) << "field";
        QTest::newRow("Up over them back") << "field" << int(Qt::Key_Up) << "button";
        QTest::newRow("Down from the last to the first") << "last" << int(Qt::Key_Down) << "first";
        QTest::newRow("Return from the last to the first") << "last" << int(Qt::Key_Return) << "first";
        QTest::newRow("Up from the first to the last") << "first" << int(Qt::Key_Up) << "last";
    }

    void dialogWalksItsControls()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        WalkedDialog d;
        QWidget* start = d.control(from);
        start->setFocus(Qt::TabFocusReason);
        QCOMPARE(d.focused(), from);
        QTest::keyClick(start, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(d.focused(), to);
        QCOMPARE(d.pressed, 0);
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.dialog.result(), 0);
        // The field left by Up or Down has its text as it was.
        QCOMPARE(static_cast<QLineEdit*>(d.control("first"))->text(), QStringLiteral("abc"));
    }

    // Other keys reach the control as ever, a released key moves nothing, and a control the
    // dialog does not watch keeps all its keys.
    void dialogLeavesOtherKeysAlone()
    {
        WalkedDialog d;
        auto* first = static_cast<QLineEdit*>(d.control("first"));
        first->setFocus(Qt::TabFocusReason);
        first->setCursorPosition(3);
        QTest::keyClick(first, Qt::Key_Left);
        QTest::keyClick(first, Qt::Key_X);
        QCOMPARE(first->text(), QStringLiteral("abxc"));
        QTest::keyRelease(first, Qt::Key_Down);
        QCOMPARE(d.focused(), QStringLiteral("first"));
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(d.focused(), QStringLiteral("button"));
        QTest::keyClick(d.control("button"), Qt::Key_Space);
        QCOMPARE(d.pressed, 1);

        first->removeEventFilter(&d.dialog);
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key_Down);
        QCOMPARE(d.focused(), QStringLiteral("first"));
        // Return goes on to the dialog, whose default button takes it.
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(d.pressed, 2);
    }

    // Sky blue while the field has the focus, however it came, with its whole text selected; on
    // leaving, the colour it had before, also one the window gave it after it was made.
    void fieldIsSkyBlueWhileFocused_data()
    {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<bool>("givenColour");
        const std::pair<Qt::FocusReason, const char*> reasons[] = {{Qt::TabFocusReason, "Tab"},
                                                                   {Qt::BacktabFocusReason, "Shift+Tab"},
                                                                   {Qt::ShortcutFocusReason, "a shortcut"},
                                                                   {Qt::OtherFocusReason, "the program"}};
        for (const auto& [reason, name] : reasons) {
            QTest::addRow("%s", name) << reason << false;
            QTest::addRow("%s, a colour given by the window", name) << reason << true;
        }
    }

    void fieldIsSkyBlueWhileFocused()
    {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(bool, givenColour);
        TwoFields w;
        w.field->setText(QStringLiteral("内線 12"));
        const QColor before = givenColour ? QColor(Qt::yellow) : w.base(w.field);
        if (givenColour) {
            QPalette yellow = w.field->palette();
            yellow.setColor(QPalette::Base, before);
            w.field->setPalette(yellow);
        }
        QVERIFY(before != Sky);
        QSignalSpy entered(w.field, &EntryField::entered);
        w.field->setFocus(reason);
        QCOMPARE(w.base(w.field), Sky);
        QCOMPARE(w.field->selectedText(), QStringLiteral("内線 12"));
        QCOMPARE(entered.size(), 1);
        w.other->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.base(w.field), before);
        QCOMPARE(w.base(w.other), Sky);
        // And again: the second time is as the first.
        w.field->setFocus(reason);
        QCOMPARE(w.base(w.field), Sky);
        w.other->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.base(w.field), before);
    }

    // A click selects the whole text, whether it gives the focus or the field has it already.
    void clickSelectsTheWholeText()
    {
        TwoFields w;
        w.field->setText(QStringLiteral("総務部"));
        QSignalSpy clicked(w.field, &EntryField::clicked);
        const QPoint inside(4, w.field->height() / 2);
        QTest::mouseClick(w.field, Qt::LeftButton, {}, inside);
        QVERIFY(w.field->hasFocus());
        QCOMPARE(w.base(w.field), Sky);
        QTRY_COMPARE(w.field->selectedText(), QStringLiteral("総務部"));
        w.field->setCursorPosition(1);
        QTest::mouseClick(w.field, Qt::LeftButton, {}, inside);
        QCOMPARE(w.field->selectedText(), QStringLiteral("総務部"));
        QCOMPARE(clicked.size(), 2);
        QTest::mouseClick(w.field, Qt::RightButton, {}, inside);
        QCOMPARE(clicked.size(), 2);
    }

    // The field's own menu, or another window, takes the focus for a while and gives it back: the
    // text stays as the user left it, so that a paste from the menu goes where the cursor is and a
    // character typed after a message does not replace the whole text.
    void aReturnOfTheFocusIsNoEntry()
    {
        TwoFields w;
        w.field->setText(QStringLiteral("内線12"));
        w.field->setFocus(Qt::TabFocusReason);
        w.field->setCursorPosition(2);
        setClipboard(QStringLiteral("X"));
        const QPoint inside(4, w.field->height() / 2);
        QContextMenuEvent click(QContextMenuEvent::Mouse, inside, w.field->mapToGlobal(inside));
        QApplication::sendEvent(w.field, &click);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* paste = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Paste")))
                paste = a;
        QVERIFY(paste);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(w.field->text(), QStringLiteral("内線X12"));
        QVERIFY(w.field->hasFocus());
        QCOMPARE(w.base(w.field), Sky);

        QWidget message;
        message.show();
        message.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&message));
        QVERIFY(!w.field->hasFocus());
        message.close();
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QVERIFY(w.field->hasFocus());
        QCOMPARE(w.base(w.field), Sky);
        QCOMPARE(w.field->selectedText(), QString());
        QCOMPARE(w.field->cursorPosition(), 3);

        // A window closed while the field had the focus, and shown again, is entered afresh.
        w.field->setCursorPosition(1);
        QFocusEvent closing(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(w.field, &closing);
        QShowEvent shown;
        QApplication::sendEvent(w.field, &shown);
        QFocusEvent activated(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(w.field, &activated);
        QCOMPARE(w.field->selectedText(), QStringLiteral("内線X12"));
    }

    // Leaving the field is told for a move to another control; a move to another window or a
    // closing one is told only where the field asks for it.
    void leavingIsTold_data()
    {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<bool>("withinWindowOnly");
        QTest::addColumn<bool>("told");
        for (const bool only : {false, true}) {
            const char* kind = only ? "within the window only" : "always";
            QTest::addRow("%s, Tab", kind) << Qt::TabFocusReason << only << true;
            QTest::addRow("%s, Shift+Tab", kind) << Qt::BacktabFocusReason << only << true;
            QTest::addRow("%s, a click", kind) << Qt::MouseFocusReason << only << true;
            QTest::addRow("%s, a shortcut", kind) << Qt::ShortcutFocusReason << only << true;
            QTest::addRow("%s, another window", kind) << Qt::ActiveWindowFocusReason << only << !only;
            QTest::addRow("%s, a popup", kind) << Qt::PopupFocusReason << only << !only;
            QTest::addRow("%s, the program", kind) << Qt::OtherFocusReason << only << !only;
        }
    }

    void leavingIsTold()
    {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(bool, withinWindowOnly);
        QFETCH(bool, told);
        TwoFields w;
        w.field->setLeftWithinWindowOnly(withinWindowOnly);
        const QColor normal = w.base(w.field);
        w.field->setFocus(Qt::TabFocusReason);
        QSignalSpy left(w.field, &EntryField::left);
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(w.field, &out);
        QCOMPARE(left.size(), told ? 1 : 0);
        QCOMPARE(w.base(w.field), normal);
    }

    // With nothing to paste, a paste would only wipe the selected text: it does nothing. With
    // text it pastes as ever.
    void pasteOfNothingIsRefused_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("maxBytes");
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
        QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0;
        QTest::newRow("Ctrl+V, limited") << int(Qt::Key_V) << Qt::KeyboardModifiers(Qt::ControlModifier) << 16;
    }

    void pasteOfNothingIsRefused()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, maxBytes);
        TwoFields w(maxBytes);
        w.field->setText(QStringLiteral("保留"));
        w.field->setFocus(Qt::TabFocusReason);
        for (const QString& empty : {QString(), QStringLiteral("")}) {
            setClipboard(empty);
            w.field->selectAll();
            QTest::keyClick(w.field, Qt::Key(key), modifiers);
            QCOMPARE(w.field->text(), QStringLiteral("保留"));
        }
        QTest::mouseClick(w.field, Qt::MiddleButton, {}, QPoint(4, w.field->height() / 2));
        QCOMPARE(w.field->text(), QStringLiteral("保留"));
        setClipboard(QStringLiteral("転送"));
        w.field->selectAll();
        QTest::keyClick(w.field, Qt::Key(key), modifiers);
        QCOMPARE(w.field->text(), QStringLiteral("転送"));
    }

    // The limit counts code page 932 bytes, the selection typed over being free: of what is typed,
    // pasted or composed, the whole characters that fit are taken and the rest told; a character
    // code page 932 cannot hold refuses the whole of it.
    void byteLimit_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selectFrom");  // -1: the cursor at the end, nothing selected
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("refused");
        for (const char* how : {"typed", "pasted", "composed"}) {
            const QString h = QString::fromLatin1(how);
            QTest::addRow("%s, ASCII up to the limit", how) << h << QString() << -1 << "abcdef" << "abcd" << "ef" << QString();
            QTest::addRow("%s, two bytes a character", how) << h << QString() << -1 << "あいう" << "あい" << "う" << QString();
            if (h != QStringLiteral("typed"))
                QTest::addRow("%s, all of it refused for one character code page 932 cannot hold", how)
                    << h << "ab" << -1 << "c한" << "ab" << QString() << "한";
            QTest::addRow("%s, a character of two bytes does not go into one", how)
                << h << "abc" << -1 << "あ" << "abc" << "あ" << QString();
            QTest::addRow("%s, half-width kana are one byte", how) << h << "ab" << -1 << "ｶﾅ" << "abｶﾅ" << QString() << QString();
            QTest::addRow("%s, over a selection", how) << h << "abcd" << 1 << "㎜①" << "a㎜" << "①" << QString();
            QTest::addRow("%s, a character code page 932 cannot hold", how)
                << h << "ab" << -1 << "한" << "ab" << QString() << "한";
        }
    }

    void byteLimit()
    {
        QFETCH(QString, how);
        QFETCH(QString, before);
        QFETCH(int, selectFrom);
        QFETCH(QString, input);
        QFETCH(QString, after);
        QFETCH(QString, dropped);
        QFETCH(QString, refused);
        TwoFields w(4);
        w.field->setText(before);
        w.field->setFocus(Qt::TabFocusReason);
        if (selectFrom >= 0)
            w.field->setSelection(selectFrom, int(before.size()) - selectFrom);
        else
            w.field->end(false);
        QSignalSpy overflowed(w.field, &EntryField::overflowed);
        QSignalSpy refusals(w.field, &EntryField::refusedCharacter);
        if (how == QStringLiteral("typed")) {
            test::typeText(w.field, input);
        } else if (how == QStringLiteral("pasted")) {
            setClipboard(input);
            QTest::keyClick(w.field, Qt::Key_V, Qt::ControlModifier);
        } else {
            QInputMethodEvent compose(QString(), {});
            compose.setCommitString(input);
            QApplication::sendEvent(w.field, &compose);
        }
        QCOMPARE(w.field->text(), after);
        QStringList droppedTold;
        for (const QList<QVariant>& signal : overflowed) {
            droppedTold << signal.at(0).toString();
            QCOMPARE(signal.at(1).toInt(), 4);
        }
        // Typing tells of each character that did not fit.
        QCOMPARE(droppedTold.join(QString()), dropped);
        QVERIFY(!refusals.isEmpty() == !refused.isEmpty());
        if (!refused.isEmpty())
            QCOMPARE(refusals.last().at(0).toString(), refused);
    }
};

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
