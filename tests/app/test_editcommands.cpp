// The Edit commands and the file commands in the main window, through their menu items, tool
// buttons and shortcuts: which commands are offered after each, what they do to the keys on
// screen, New, Open and Save as with their messages and caption, and a whole session from the
// first typed key to the book opened again.
#include "model/sheetbookfile.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QFile>
#include <QRadioButton>

using namespace cs;
using namespace cs::test;
using K = ScriptedDesktop::Kind;

namespace {

// The caption with no book named. Once a book is saved or opened, its file name follows in
// full-width brackets, as in Title + ＜a.tmr＞.
const QString Title = QStringLiteral("カードスクライバ2008");
// What New asks when no unsaved work is at stake. With unsaved changes UnsavedQuestion comes in
// its place, so a test that expects the wrong one of the two fails.
const QString NewQuestion = QStringLiteral("新規作成しますか？");

} // namespace

// Each test sets up keys in the book, drives the window through run() or the fixture, then
// compares the book, the captions on screen and the string of offered commands. Keys are addressed
// in two ways: f.key(sheet, key) is the cell in the book, while clickKey, captionText and panel
// take a position on the canvas. On an 18-key sheet the position is the key number plus 6, so key
// 1 is at 7 and key 18 at 24; on a 30-key sheet the two are equal. Message boxes and file dialogs
// are scripted, so their answers must be queued before the command that opens them.
class EditCommandsTest : public QObject {
    Q_OBJECT

private:
    WindowFixture f;

    // A menu item by its name, a tool button by "ToolButtonNNN", a shortcut as "Ctrl+X", or
    // "type": a changed key text committed by leaving the edit box.
    void run(const QString& step)
    {
        if (step.startsWith(QLatin1String("ToolButton"))) {
            f.click(step);
        } else if (step.startsWith(QLatin1String("Ctrl+"))) {
            // Qt's key codes for the capital letters equal their character codes, so the last
            // character of "Ctrl+X" serves as the key. Modifiers other than Ctrl are lost here:
            // "Ctrl+Shift+Z" would be sent as Ctrl+Z.
            press(static_cast<Qt::Key>(step.back().unicode()), Qt::ControlModifier);
        } else if (step == QLatin1String("type")) {
            // Position 8 is key 2 on the 18-key sheet. The click on position 7 commits the text
            // and leaves key 1 selected again.
            f.doubleClickKey(8);
            typeText(QStringLiteral("新"));
            f.clickKey(7);
        } else {
            f.trigger(step);
        }
    }

    int editBoxesShown() const { return f.shownEditBoxes(); }

    void saveAs(const QString& path)
    {
        // The file dialog and the closing message are queued in the order they appear, before the
        // click that starts them.
        f.desktop->expectFile(K::SaveFile, path).expect(K::Information, QStringLiteral("保存が終了しました。"));
        f.click(QStringLiteral("ToolButton113"));
    }

private slots:
    void init()
    {
        f.start();
        // Written straight into the book, so it is no step for Undo: the row "start" expects no
        // command offered at all. The canvas does not learn of such a change by itself, hence
        // showKey.
        f.key(1, 1).line1 = sjis(QStringLiteral("総務"));
        f.view().showKey(7);
    }
    void cleanup() { f.finish(); }

    void offeredAfterEachCommand_data()
    {
        // Steps run in order from the state init() leaves, with key 1 selected and holding a text.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("offered");  // Undo, Deselect, Format paste, Paste, Paste all
        // Each place in the string is a letter when its command is offered and a dash when not:
        // "UD-P-" is Undo, Deselect and Paste. The menu items are N5 Format paste, N6 Format copy,
        // N7 Paste, N8 Copy all, N9 Deselect, N10 Cut all and N11 Paste all.
        QTest::newRow("start") << QStringList{} << "-----";
        QTest::newRow("Copy, menu") << QStringList{"Copy1"} << "-D-P-";
        QTest::newRow("Copy, Ctrl+C") << QStringList{"Ctrl+C"} << "-D-P-";
        QTest::newRow("Cut, tool") << QStringList{"ToolButton222"} << "UD-P-";
        QTest::newRow("Cut, Ctrl+X") << QStringList{"Ctrl+X"} << "UD-P-";
        QTest::newRow("Paste, tool") << QStringList{"Copy1", "ToolButton223"} << "UD-P-";
        QTest::newRow("Paste, Ctrl+V") << QStringList{"ToolButton221", "Ctrl+V"} << "UD-P-";
        QTest::newRow("Copy all, tool") << QStringList{"ToolButton231"} << "-D--A";
        QTest::newRow("Cut all, menu") << QStringList{"N10"} << "UD--A";
        QTest::newRow("Cut all, tool") << QStringList{"ToolButton232"} << "UD--A";
        // Pasting does not use up what was copied: A stays beside the new U.
        QTest::newRow("Paste all, tool") << QStringList{"N8", "ToolButton233"} << "UD--A";
        QTest::newRow("Format copy") << QStringList{"N6"} << "-DF--";
        QTest::newRow("Format paste") << QStringList{"N6", "N5"} << "UDF--";
        // One kind of copy is held at a time, so P replaces F.
        QTest::newRow("Copy after Format copy") << QStringList{"N6", "Copy1"} << "-D-P-";
        // Deselect ends the copy; the cut stays in the history.
        QTest::newRow("Deselect after Cut") << QStringList{"Cut1", "N9"} << "U----";
        // Undo empties the history but leaves the cut key ready to paste, so U goes and D and P
        // stay.
        QTest::newRow("Undo after Cut, menu") << QStringList{"Cut1", "Undo1"} << "-D-P-";
        QTest::newRow("Undo after Cut, Ctrl+U") << QStringList{"Cut1", "Ctrl+U"} << "-D-P-";
        // Changing a key's text ends the copy, so D and A go and just the text change is left to
        // undo.
        QTest::newRow("text change after Copy all") << QStringList{"N8", "type"} << "U----";
        // The shortcut has to respect the disabled command: a paste that went through would show
        // as a U.
        QTest::newRow("Ctrl+V while Paste is off") << QStringList{"N8", "Ctrl+V"} << "-D--A";
    }

    void offeredAfterEachCommand()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, offered);
        for (const QString& step : steps)
            run(step);
        QCOMPARE(f.editState(), offered);
        // These commands need nothing copied beforehand, so no sequence of steps may switch them
        // off. Format copy is checked in the menu list below, as N6.
        for (Command always : {Command::Copy, Command::Cut, Command::CopyAll, Command::CutAll})
            QVERIFY(f.window->toolAction(always)->isEnabled());
        for (const char* always : {"Copy1", "Cut1", "N6", "N8", "N10"})
            QVERIFY(f.find<QAction>(QString::fromLatin1(always))->isEnabled());
    }

    // やり直し in the menu, on the tool bar and as Ctrl+Y and Ctrl+Shift+Z; Ctrl+Z beside Ctrl+U.
    void undoAndRedoThroughMenuToolAndShortcuts_data()
    {
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("redo");
        QTest::newRow("menu") << "Undo1" << "Redo1";
        QTest::newRow("Ctrl+U, tool") << "Ctrl+U" << "ToolButton212";
        QTest::newRow("Ctrl+Z, Ctrl+Y") << "Ctrl+Z" << "Ctrl+Y";
        QTest::newRow("Ctrl+Z, Ctrl+Shift+Z") << "Ctrl+Z" << "Ctrl+Shift+Z";
    }

    void undoAndRedoThroughMenuToolAndShortcuts()
    {
        QFETCH(QString, undo);
        QFETCH(QString, redo);
        // Gives 1 when menu and tool button both offer Redo, 0 when neither does, and -1 when they
        // disagree. The -1 matches neither expected value, so a button out of step with its menu
        // item fails the test.
        const auto redoOffered = [this] {
            const bool menu = f.find<QAction>(QStringLiteral("Redo1"))->isEnabled();
            const bool tool = f.window->toolAction(Command::Redo)->isEnabled();
            return menu && tool ? 1 : !menu && !tool ? 0 : -1;
        };
        // Handles the one shortcut with two modifiers, which run() would send as plain Ctrl+Z and
        // so undo where a redo is wanted.
        const auto step = [this](const QString& name) {
            if (name == QLatin1String("Ctrl+Shift+Z"))
                press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            else
                run(name);
        };
        QCOMPARE(redoOffered(), 0);
        // Two changes build the history: key 1 is cut, then pasted into key 2.
        f.trigger(QStringLiteral("Cut1"));
        f.clickKey(8);
        f.trigger(QStringLiteral("N7"));
        QCOMPARE(f.key(1, 2).line1, sjis(QStringLiteral("総務")));

        // The paste goes first, being the newer change. The cut is still there to undo, hence the
        // U at 343.
        step(undo);
        QCOMPARE(f.key(1, 2), defaultKey());
        QCOMPARE(redoOffered(), 1);
        QCOMPARE(f.editState(), QStringLiteral("UD-P-"));
        // Now the cut is taken back and the history is empty, yet Paste is still offered.
        step(undo);
        QCOMPARE(f.key(1, 1).line1, sjis(QStringLiteral("総務")));
        QCOMPARE(f.captionText(7), QStringLiteral("総務"));
        QCOMPARE(f.editState(), QStringLiteral("-D-P-"));
        step(undo);  // nothing more to take back
        QCOMPARE(f.key(1, 1).line1, sjis(QStringLiteral("総務")));

        // Redo runs in the order the changes were made: the cut empties key 1, then the paste
        // fills key 2.
        step(redo);
        QCOMPARE(f.key(1, 1), defaultKey());
        QCOMPARE(f.captionText(7), QString());
        step(redo);
        QCOMPARE(f.key(1, 2).line1, sjis(QStringLiteral("総務")));
        QCOMPARE(f.captionText(8), QStringLiteral("総務"));
        QCOMPARE(redoOffered(), 0);
        step(redo);  // nothing more to make again
        QCOMPARE(f.key(1, 2).line1, sjis(QStringLiteral("総務")));

        // A new change after an undo drops what Redo would have made again.
        step(undo);
        // At this point keys 1 and 2 are both empty, so pasting the held text is a real change
        // whichever key it lands on, and the undone paste can no longer be made again.
        QCOMPARE(redoOffered(), 1);
        f.trigger(QStringLiteral("N7"));
        QCOMPARE(redoOffered(), 0);
    }

    void cutPasteAndUndoThroughTheMenu()
    {
        // The target already has a text, so that Undo must restore what the paste overwrote and
        // not merely empty the key.
        f.key(1, 3).line1 = sjis(QStringLiteral("上書き前"));
        f.view().showKey(9);

        f.trigger(QStringLiteral("Cut1"));
        QCOMPARE(f.key(1, 1), defaultKey());
        QCOMPARE(f.captionText(7), QString());

        f.clickKey(9);
        f.trigger(QStringLiteral("N7"));
        QCOMPARE(f.key(1, 3).line1, sjis(QStringLiteral("総務")));
        QCOMPARE(f.captionText(9), QStringLiteral("総務"));

        f.trigger(QStringLiteral("Undo1"));
        QCOMPARE(f.key(1, 3).line1, sjis(QStringLiteral("上書き前")));
        QCOMPARE(f.captionText(9), QStringLiteral("上書き前"));
        QCOMPARE(f.key(1, 1), defaultKey());  // the cut key is not what Undo brings back
        QCOMPARE(f.editState(), QStringLiteral("UD-P-"));  // the cut is the step before

        // Undoing a paste does not give up the cut text: it can go on to another key, here
        // position 12, which is key 6.
        f.clickKey(12);
        f.trigger(QStringLiteral("N7"));
        QCOMPARE(f.captionText(12), QStringLiteral("総務"));
    }

    void copyAllOntoAnEighteenKeySheetAndUndo()
    {
        // Sheets and keys count from 1. Key 25 lies beyond the 18-key layout, so its text shows
        // that the copy takes in the whole sheet with its phone type.
        Sheet& source = f.doc().book.sheets[2];
        source.phoneType = PhoneType::Buttons30;
        source.keys[1].line1 = sjis(QStringLiteral("一"));
        source.keys[25].line1 = sjis(QStringLiteral("二十五"));
        f.showSheet(2);
        f.click(QStringLiteral("ToolButton231"));

        f.showSheet(1);
        // A copy by value, since the paste changes the sheet in place.
        const Sheet before = f.doc().sheet();
        f.trigger(QStringLiteral("N11"));
        QCOMPARE(f.doc().sheet().phoneType, PhoneType::Buttons30);
        QCOMPARE(f.doc().sheet().keys, source.keys);
        QVERIFY(f.find<QRadioButton>(QStringLiteral("RadioButton7"))->isChecked());
        // The positions of the 18-key layout no longer fit, so the selection moves from 7 to 1,
        // the first key of the 30-key layout.
        QCOMPARE(f.doc().state.currentKey, 1);
        QVERIFY(f.view().panel(1)->selectedLook());
        QVERIFY(f.view().panel(25)->isVisible());
        QCOMPARE(f.captionText(1), QStringLiteral("一"));
        QCOMPARE(f.captionText(25), QStringLiteral("二十五"));

        f.trigger(QStringLiteral("Undo1"));
        // One Undo restores texts, layout and selection together. U then goes, because the direct
        // edits above were not recorded, while the copied sheet can still be pasted.
        QCOMPARE(f.doc().sheet(), before);
        QVERIFY(f.find<QRadioButton>(QStringLiteral("RadioButton8"))->isChecked());
        QVERIFY(f.view().panel(25)->isHidden());
        QCOMPARE(f.captionText(7), QStringLiteral("総務"));
        QCOMPARE(f.doc().state.currentKey, 7);
        QCOMPARE(f.editState(), QStringLiteral("-D--A"));
    }

    void pasteAllThatChangesTheLayoutClosesTheEditor()
    {
        f.doc().book.sheets[2].phoneType = PhoneType::Buttons30;
        f.showSheet(2);
        f.trigger(QStringLiteral("N8"));
        f.showSheet(1);
        // Position 20 is key 14 on the 18-key sheet. Its text is still uncommitted when the paste
        // arrives.
        f.doubleClickKey(20);
        typeText(QStringLiteral("消える"));
        f.trigger(QStringLiteral("N11"));
        QVERIFY(!f.doc().state.editing);
        QCOMPARE(editBoxesShown(), 0);
        // All 30 positions show now, and the selection look must be on the first one alone, with
        // none left on position 20.
        for (int p = 1; p <= KeyCount; ++p) {
            QVERIFY(f.view().panel(p)->isVisible());
            QCOMPARE(f.view().panel(p)->selectedLook(), p == 1);
        }
        // Undo of the paste is still offered and brings the old sheet back.
        QCOMPARE(f.editState(), QStringLiteral("UD--A"));
        f.trigger(QStringLiteral("Undo1"));
        QCOMPARE(f.doc().sheet().phoneType, PhoneType::Buttons18);
        // The text typed before the paste is not stored: Undo brings back the sheet with key 14
        // empty.
        QCOMPARE(f.key(1, 14).line1, QByteArray());
        QCOMPARE(f.key(1, 1).line1, sjis(QStringLiteral("総務")));
    }

    void formatCopyAndPaste()
    {
        KeyCell& from = f.key(1, 1);
        from.fontStyle = FontStyle::Bold;
        // Colours keep red in the low byte, so 0x0000FF is red.
        from.textColor = 0x0000FF;
        from.alignment = TextAlignment::LeftJustify;
        f.view().showKey(7);
        KeyCell& to = f.key(1, 2);
        to.line1 = sjis(QStringLiteral("経理"));
        f.view().showKey(8);
        // `to` refers to the cell in the book and follows each change; `before` is a copy to
        // compare with after Undo.
        const KeyCell before = to;

        f.trigger(QStringLiteral("N6"));
        f.clickKey(8);
        f.trigger(QStringLiteral("N5"));
        // Format paste carries style, colour and alignment over but leaves the target's own text.
        QCOMPARE(to.line1, sjis(QStringLiteral("経理")));
        QCOMPARE(to.fontStyle, FontStyle::Bold);
        QCOMPARE(to.textColor, 0x0000FF);
        QVERIFY(f.view().caption(8)->font().bold());
        // The alignment buttons follow the selected key: RadioButton1 is left, and after Undo
        // RadioButton2 shows the target's former alignment.
        QVERIFY(f.find<QRadioButton>(QStringLiteral("RadioButton1"))->isChecked());

        f.trigger(QStringLiteral("Undo1"));
        QCOMPARE(to, before);
        QVERIFY(!f.view().caption(8)->font().bold());
        QVERIFY(f.find<QRadioButton>(QStringLiteral("RadioButton2"))->isChecked());
    }

    void newAnsweredCancelThenOk()
    {
        // Saving gives the caption a file name that must outlast the cancelled New. Copying is no
        // change to the book, so New still asks its plain question.
        saveAs(f.folder->filePath(QStringLiteral("a.tmr")));
        f.trigger(QStringLiteral("Copy1"));
        f.desktop->expect(K::ConfirmOkCancel, NewQuestion, Answer::Cancel);
        f.trigger(QStringLiteral("New1"));
        QCOMPARE(f.window->windowTitle(), Title + QStringLiteral("＜a.tmr＞"));
        QCOMPARE(f.key(1, 1).line1, sjis(QStringLiteral("総務")));
        QCOMPARE(f.editState(), QStringLiteral("-D-P-"));

        // From the tool bar the editor is still open when New starts; the clean state has none.
        // What it holds is stored first, so New asks about unsaved work instead of its own question.
        f.click(QStringLiteral("RadioButton7"));
        f.doubleClickKey(20);
        typeText(QStringLiteral("x"));
        f.desktop->expect(K::ConfirmYesNoCancel, UnsavedQuestion, Answer::No);
        f.click(QStringLiteral("ToolButton111"));
        QCOMPARE(f.window->windowTitle(), Title);
        // A book reset on its own is the measure: the one in the window must equal it in every
        // sheet, not just the one on screen.
        SheetBook fresh;
        DocumentState freshState;
        resetBook(fresh, freshState);
        QVERIFY(f.doc().book == fresh);
        QVERIFY(!f.doc().state.editing);
        QCOMPARE(editBoxesShown(), 0);
        QVERIFY(f.find<QRadioButton>(QStringLiteral("RadioButton8"))->isChecked());
        QCOMPARE(f.doc().state.currentKey, 7);
        for (int p = 1; p <= KeyCount; ++p) {
            QCOMPARE(f.view().panel(p)->isVisible(), p >= 7 && p <= 24);
            QCOMPARE(f.view().panel(p)->selectedLook(), p == 7);
            if (p >= 7 && p <= 24)
                QCOMPARE(f.captionText(p), QString());
        }
        // New also forgets the history and the copied key, so nothing of the old book can be
        // undone or pasted into the new one.
        QCOMPARE(f.editState(), QStringLiteral("-----"));
    }

    void openThatFailsLeavesTheWindowAsItWas()
    {
        f.find<QLineEdit>(QStringLiteral("edtName"))->setText(QStringLiteral("総務"));
        f.doubleClickKey(8);
        typeText(QStringLiteral("新"));
        f.clickKey(7);
        saveAs(f.folder->filePath(QStringLiteral("good.tmr")));
        SheetBook book;
        DocumentState state;
        resetBook(book, state);
        // Names unlike the one in the window, so that a book taken over in part would show up in
        // the comparisons below.
        for (int n = 1; n <= SheetCount; ++n)
            book.sheets[n].name = "s" + QByteArray::number(n);
        QByteArray bytes = sheetBookBytes(book);
        // "CardScriberV2.0" is 15 bytes and its line end 2, so offset 17 is where "12" begins. Two
        // bytes replace two: the rest of the file stays intact and in place, and reading fails at
        // this number. The search text must match what sheetBookBytes writes.
        bytes.replace(bytes.indexOf("CardScriberV2.0\r\n12\r\n") + 17, 2, "??");
        const QString bad = f.folder->filePath(QStringLiteral("bad.tmr"));
        QVERIFY(test::writeFile(bad, bytes));
        f.trigger(QStringLiteral("Copy1"));
        const SheetBook before = f.doc().book;
        // With a copied key held, the comparison at the end also shows that a failed Open does not
        // drop the copy.
        const QString editState = f.editState();

        f.desktop->expectFile(K::OpenFile, bad).expect(K::ApplicationError);
        f.click(QStringLiteral("ToolButton112"));
        QCOMPARE(f.window->windowTitle(), Title + QStringLiteral("＜good.tmr＞"));
        QVERIFY(f.doc().book == before);
        QCOMPARE(f.find<QLineEdit>(QStringLiteral("edtName"))->text(), QStringLiteral("総務"));
        QCOMPARE(f.captionText(8), QStringLiteral("新"));
        QCOMPARE(f.editState(), editState);
        // The busy state has to be ended on the failing path too, or the count would stay above 0.
        QCOMPARE(f.desktop->busyDepth, 0);
    }

    void saveFailureKeepsTheCaption()
    {
        // The folder "missing" is not created, so the file cannot be written. The caption must
        // then not take the name.
        f.desktop->expectFile(K::SaveFile, f.folder->filePath(QStringLiteral("missing/a.tmr")))
            .expect(K::Error, QStringLiteral("ファイルの保存に失敗しました。"));
        f.trigger(QStringLiteral("SaveAs1"));
        QCOMPARE(f.window->windowTitle(), Title);
        QCOMPARE(f.desktop->busyDepth, 0);
        QVERIFY(!QFile::exists(f.folder->filePath(QStringLiteral("missing/a.tmr"))));
    }

    void sheetListReadAndUndoneThroughTheFileMenu()
    {
        f.doubleClickKey(8);
        typeText(QStringLiteral("新"));
        const QString list = f.folder->filePath(QStringLiteral("list.csv"));
        // The first row sets name and phone type of sheet 1, the second the first line of its key
        // 3; empty fields leave values alone, as key 2 keeps its text. This gives the message's
        // one sheet and one key.
        QVERIFY(test::writeFile(list, sjis(QStringLiteral("シート,シート名,電話機種類,キー,1行目,2行目\r\n"
                                                          "1,受付,30,,,\r\n"
                                                          "1,,,3,代表,\r\n"))));
        f.desktop->expectFile(K::OpenFile, list)
            .expect(K::Information, QStringLiteral("CSVファイルの読込が終了しました。\nシート1件、キー1件を読み込みました。"));
        f.trigger(QStringLiteral("CsvImport1"));
        // The open editor was closed with its text kept before the list was read.
        QCOMPARE(f.shownEditBoxes(), 0);
        QCOMPARE(f.key(1, 2).line1, sjis(QStringLiteral("新")));
        QCOMPARE(f.find<QLineEdit>(QStringLiteral("edtName"))->text(), QStringLiteral("受付"));
        // With 30 keys the position is the key number, so key 2 has moved from position 8 to 2.
        // After the Undo below it is at 8 again.
        QCOMPARE(f.captionText(2), QStringLiteral("新"));
        QCOMPARE(f.captionText(3), QStringLiteral("代表"));
        QCOMPARE(f.editState(), QStringLiteral("U----"));

        // The whole list is one step: name, phone type and key 3 go back together.
        f.trigger(QStringLiteral("Undo1"));
        QCOMPARE(f.doc().book.sheets[1].phoneType, PhoneType::Buttons18);
        QCOMPARE(f.find<QLineEdit>(QStringLiteral("edtName"))->text(), QString());
        QCOMPARE(f.captionText(8), QStringLiteral("新"));
        QCOMPARE(f.captionText(9), QString());
        QVERIFY(f.key(1, 3).line1.isEmpty());
        QCOMPARE(f.editState(), QStringLiteral("U----"));  // the typed text is the step before

        const QString written = f.folder->filePath(QStringLiteral("out.csv"));
        f.desktop->expectFile(K::SaveFile, written).expect(K::Information, QStringLiteral("CSVファイルの書出が終了しました。"));
        f.trigger(QStringLiteral("CsvExport1"));
        // Keys with a text get one row each, and these two rows end the file, so the empty keys
        // and sheets after them write nothing.
        QVERIFY(test::readFile(written).endsWith(sjis(QStringLiteral("\r\n1,,,1,総務,\r\n1,,,2,新,\r\n"))));
    }

    void aWholeSession()
    {
        // Drops the text from init(), so the session starts on an empty key.
        f.key(1, 1) = defaultKey();
        f.view().showKey(7);

        // Key 01: two lines; Tab on to key 02, a text there, and Tab once round the sheet.
        f.doubleClickKey(7);
        typeText(QStringLiteral("総務"));
        press(Qt::Key_Return, Qt::ControlModifier);
        typeText(QStringLiteral("内線12"));
        press(Qt::Key_Tab);
        typeText(QStringLiteral("誤り"));
        // From position 8, 16 Tabs reach 24, the 17th wraps to 7 and the 18th is back at 8. The
        // first of them commits the text.
        for (int i = 0; i < 18; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(f.doc().state.currentKey, 8);
        QCOMPARE(f.key(1, 2).line1, sjis(QStringLiteral("誤り")));
        QCOMPARE(f.memo(8)->toPlainText(), QStringLiteral("誤り"));

        // Undo the last change: key 02 is empty again, also in its open box, and key 01 keeps
        // its two lines.
        press(Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(f.key(1, 2).line1, QByteArray());
        QCOMPARE(f.captionText(8), QString());
        QCOMPARE(f.memo(8)->toPlainText(), QString());
        QCOMPARE(f.captionText(7), QStringLiteral("総務\n内線12"));

        // Copy key 01 to key 12 (position 18).
        f.clickKey(7);
        // Ctrl+C is meant to copy the whole key, so no edit box may be open to take it as a copy
        // of text.
        QVERIFY(!f.doc().state.editing);
        press(Qt::Key_C, Qt::ControlModifier);
        f.clickKey(18);
        f.click(QStringLiteral("ToolButton223"));
        QCOMPARE(f.captionText(18), QStringLiteral("総務\n内線12"));
        const SheetBook saved = f.doc().book;

        const QString path = f.folder->filePath(QStringLiteral("内線表.tmr"));
        f.desktop->expectFile(K::SaveFile, path).expect(K::Information, QStringLiteral("保存が終了しました。"));
        f.trigger(QStringLiteral("SaveAs1"));
        QCOMPARE(f.window->windowTitle(), Title + QStringLiteral("＜内線表.tmr＞"));

        // The book has just been saved, so New asks its own question and not the one about unsaved
        // work.
        f.desktop->expect(K::ConfirmOkCancel, NewQuestion, Answer::Ok);
        f.trigger(QStringLiteral("New1"));
        QCOMPARE(f.window->windowTitle(), Title);
        QCOMPARE(f.captionText(7), QString());
        QCOMPARE(f.captionText(18), QString());

        f.desktop->expectFile(K::OpenFile, path, QString()).expect(K::Information, QStringLiteral("読込が終了しました。"));
        f.trigger(QStringLiteral("Open1"));
        QVERIFY(f.doc().book == saved);
        // Looks at every position of the sheet, so a text that came back on the wrong key fails as
        // well as a missing one.
        for (int p = 7; p <= 24; ++p) {
            const QString expected = p == 7 || p == 18 ? QStringLiteral("総務\n内線12") : QString();
            QCOMPARE(f.captionText(p), expected);
        }
        QCOMPARE(f.window->windowTitle(), Title + QStringLiteral("＜内線表.tmr＞"));
    }
};

// Supplies main() with a QApplication, which widgets need, and runs init() and cleanup() around
// each test and each data row. The class is declared in this source file, so its moc output has to
// be included after it.
QTEST_MAIN(EditCommandsTest)
#include "test_editcommands.moc"
