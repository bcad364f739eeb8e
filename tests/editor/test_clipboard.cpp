// The clipboard and undo on the editor session: every command's effect on the book, the
// availability table, and what Undo restores, also on a sheet that is not shown.
#include "editor/session.h"
#include "model/cp932.h"
#include "scripteddesktop.h"
#include "sessionfixture.h"

#include <QtTest>

using namespace cs;

namespace {

// The real session on a scripted desktop, with what it asked the views to show recorded.
struct Fixture : test::SessionFixture {
    // Refers to the clipboard owned by the session in the base class, which is built before this
    // member. Tests use it to read the modes and to record changes directly, as an attribute
    // command would.
    KeyClipboard& clip = session.clipboard();
    // Holds positions on the phone, not key numbers, in the order the session reported them. On an
    // 18 key sheet key 1 sits at position 7 and key 2 at position 8.
    QList<int> keys;
    int selections = 0;
    int fixedLabels = 0;
    Fixture()
    {
        QObject::connect(&session, &EditorSession::keyChanged, [this](int p) { keys << p; });
        QObject::connect(&session, &EditorSession::keysChanged, [this] {
            // A whole-sheet report is spread into the positions visible under the phone type in
            // force when the signal arrives. A command that changes the phone type must therefore
            // do so before it emits keysChanged, or the list comes out for the old layout.
            for (int p = 1; p <= KeyCount; ++p)
                if (isPositionVisible(doc.sheet().phoneType, p))
                    keys << p;
        });
        QObject::connect(&session, &EditorSession::selectionChanged, [this] { ++selections; });
        QObject::connect(&session, &EditorSession::fixedCaptionsChanged, [this] { ++fixedLabels; });
    }
    // Gives the live key in the book, so a test can write through it without any signal or undo
    // step. The index k is the key number, not the position that select() takes.
    KeyCell& key(int sheet, int k) { return doc.book.sheets[sheet].keys[k]; }
    // Sheet `sheet` shown and key `position` clicked, as the sheet selection will do it; what
    // that showed is forgotten.
    void select(int sheet, int position)
    {
        // The sheet is laid out again just when it changes. The recorders are reset last, because
        // both calls on the session may emit signals that the test does not want to count.
        if (sheet != doc.state.currentSheet) {
            doc.state.currentSheet = sheet;
            session.showWholeSheet();
        }
        session.selectKey(position);
        keys.clear();
        selections = 0;
        fixedLabels = 0;
    }
};

// Sets both lines and six attributes and leaves the font name as defaultKey() gives it. Since
// whole keys are compared later, an attribute that a command forgets to carry or restore shows up
// as a difference.
KeyCell sample(const char* text)
{
    KeyCell k = defaultKey();
    k.line1 = text;
    k.line2 = "2";
    k.backColor = 0x0000FF;
    k.textColor = 0x00FF00;
    k.fontStyle = FontStyle::Bold;
    k.fontSize = 14;
    k.alignment = TextAlignment::RightJustify;
    k.layout = TextLayout::Bottom;
    return k;
}

using A = EditAvailability;

} // namespace

// Every slot builds its own Fixture, and the table test builds one for each row, so no book,
// clipboard or history passes from one test to the next.
class TestClipboard : public QObject {
    Q_OBJECT
private slots:
    void availabilityAfterEachCommand_data();
    void availabilityAfterEachCommand();
    void cutClearsAtOnceAndUndoRestoresThePastedOverKey();
    void undoAfterCutKeepsTheClipboard();
    void copyBetweenSheetsAndUndo();
    void copyAllOntoAnEighteenKeySheetAndUndo();
    void cutAllClearsHiddenKeysToo();
    void formatCopyKeepsText();
    void attributeChangeEndsAPendingCopy();
    void undoRestoresOnlyTheLastChange();
    void undoOnASheetThatIsNotShown();
    void fixedCaptionUndoRestoresThatCaption();
    void modesAreExclusive();
};

void TestClipboard::availabilityAfterEachCommand_data()
{
    QTest::addColumn<QString>("command");
    // Rows that give five values leave redo at its default, so "copy" expects no redo just as
    // "cut, undo, redo" does with its explicit false.
    QTest::addColumn<A>("after");
    //                                   paste formatPaste pasteAll deselect undo redo
    QTest::newRow("copy") << "copy" << A{true, false, false, true, false};
    // Cut changes the book at once, so Undo is available before anything has been pasted.
    QTest::newRow("cut") << "cut" << A{true, false, false, true, true};
    QTest::newRow("copy all") << "copyAll" << A{false, false, true, true, false};
    QTest::newRow("cut all") << "cutAll" << A{false, false, true, true, true};
    QTest::newRow("format copy") << "copyFormat" << A{false, true, false, true, false};
    // A paste does not use up the copy: paste and deselect stay available and the same key can be
    // pasted again.
    QTest::newRow("copy, paste") << "copy,paste" << A{true, false, false, true, true};
    QTest::newRow("copy all, paste all") << "copyAll,pasteAll" << A{false, false, true, true, true};
    QTest::newRow("format copy, paste") << "copyFormat,pasteFormat" << A{false, true, false, true, true};
    // Undo moves the cut from undo to redo and leaves the clipboard alone, so paste remains true.
    QTest::newRow("cut, undo") << "cut,undo" << A{true, false, false, true, false, true};
    QTest::newRow("cut, undo, redo") << "cut,undo,redo" << A{true, false, false, true, true, false};
    // Deselect ends the copy; the changes stay in the history.
    QTest::newRow("cut, deselect") << "cut,deselect" << A{false, false, false, false, true};
    // A copy leaves the history as it was.
    QTest::newRow("cut, copy") << "cut,copy" << A{true, false, false, true, true};
    // The format copy replaces the pending cut, hence formatPaste instead of paste, but it changes
    // nothing in the book and so the redo survives.
    QTest::newRow("cut, undo, format copy") << "cut,undo,copyFormat" << A{false, true, false, true, false, true};
    // The command "record" stores an undo step without altering the key, which shows that
    // recording alone is enough to end a pending copy.
    QTest::newRow("copy, key change") << "copy,record" << A{false, false, false, false, true};
    QTest::newRow("copy, text typed") << "copy,type" << A{false, false, false, false, true};
    QTest::newRow("copy all, caption change") << "copyAll,recordFixed" << A{false, false, false, false, true};
    // The second Undo finds an empty history and does nothing, so the flags equal those after a
    // single Undo.
    QTest::newRow("undo, undo") << "cut,undo,undo" << A{true, false, false, true, false, true};
    // A new change after an Undo starts a new line of history. Redo is left out of the row and so
    // is expected to be false.
    QTest::newRow("a paste after an undo drops the redo") << "cut,undo,paste" << A{true, false, false, true, true};
}

void TestClipboard::availabilityAfterEachCommand()
{
    QFETCH(QString, command);
    QFETCH(A, after);
    Fixture f;
    QCOMPARE(f.clip.availability(), A{});
    // Filled by the signal alone. Every row expects at least one true flag, so a command that
    // changed the availability without reporting it would leave this at its default and fail the
    // last comparison.
    A reported;
    QObject::connect(&f.session, &EditorSession::availabilityChanged, [&](const A& a) { reported = a; });
    // The commands of a row run in turn on the same session: "cut,undo,redo" is three calls, and
    // just the state after the last one is compared. A misspelt command fails the row instead of
    // being skipped.
    for (const QString& c : command.split(u',')) {
        if (c == "copy") f.session.copy();
        else if (c == "cut") f.session.cut();
        else if (c == "paste") f.session.paste();
        else if (c == "copyAll") f.session.copyAll();
        else if (c == "cutAll") f.session.cutAll();
        else if (c == "pasteAll") f.session.pasteAll();
        else if (c == "copyFormat") f.session.copyFormat();
        else if (c == "pasteFormat") f.session.pasteFormat();
        else if (c == "deselect") f.session.deselect();
        else if (c == "undo") f.session.undo();
        else if (c == "redo") f.session.redo();
        else if (c == "record") f.clip.recordKeyUndo(UndoKind::BackColor, f.key(1, 1));
        else if (c == "type") f.session.commitKeyText(KeyLines{"typed", ""});
        else if (c == "recordFixed") f.clip.recordFixedUndo(UndoKind::TextColor, f.doc.book.sheets[1].fixedLabels[7]);
        else QFAIL("unknown command in the table");
    }
    // Both the stored table and the last one sent to the views must match, since menus and buttons
    // that follow the signal would otherwise go stale.
    QCOMPARE(f.clip.availability(), after);
    QCOMPARE(reported, after);
}

void TestClipboard::cutClearsAtOnceAndUndoRestoresThePastedOverKey()
{
    Fixture f;
    // Key 1 is the source at position 7 and key 2 the target at position 8. Both are filled so
    // that clearing, overwriting and restoring can be told apart.
    f.key(1, 1) = sample("cut me");
    f.key(1, 2) = sample("target");
    f.select(1, 7);
    f.session.cut();
    QCOMPARE(f.key(1, 1), defaultKey());
    // The cut reports exactly the one position it emptied, not the whole sheet.
    QCOMPARE(f.keys, QList<int>{7});
    f.select(1, 8);
    f.session.paste();
    QCOMPARE(f.key(1, 2).line1, QByteArray("cut me"));
    // Cut and paste are two separate steps. This takes back the paste, so the target gets its old
    // content, while the cut would need a second Undo.
    f.session.undo();
    QCOMPARE(f.key(1, 2), sample("target"));
    QCOMPARE(f.key(1, 1), defaultKey()); // the cut key stays cut
    // Just the last report is checked, since the paste before it may have added its own.
    QCOMPARE(f.keys.last(), 8);
}

void TestClipboard::undoAfterCutKeepsTheClipboard()
{
    Fixture f;
    f.key(1, 1) = sample("cut me");
    // No key is selected first: a fresh session stands on key 1 of sheet 1.
    f.session.cut();
    f.session.undo();
    QCOMPARE(f.key(1, 1), sample("cut me"));
    QVERIFY(f.clip.availability().paste);
    f.select(1, 9);
    // The cut content is still held after the Undo, so the same key can exist twice: restored in
    // key 1 and pasted into key 3.
    f.session.paste();
    QCOMPARE(f.key(1, 3), sample("cut me"));
}

void TestClipboard::copyBetweenSheetsAndUndo()
{
    Fixture f;
    f.key(3, 1) = sample("from 3");
    f.key(5, 1) = sample("old 5");
    f.select(3, 7);
    f.session.copy();
    QVERIFY(f.keys.isEmpty()); // Copy redraws nothing
    f.select(5, 7);
    // The clipboard keeps its content while another sheet is shown. The paste goes to the sheet
    // shown now and leaves the source on sheet 3 as it was.
    f.session.paste();
    QCOMPARE(f.key(5, 1), sample("from 3"));
    QCOMPARE(f.key(3, 1), sample("from 3"));
    f.session.undo();
    QCOMPARE(f.key(5, 1), sample("old 5"));
}

void TestClipboard::copyAllOntoAnEighteenKeySheetAndUndo()
{
    Fixture f;
    Sheet& source = f.doc.book.sheets[2];
    // The layout is set directly in the book before the sheet is selected, so that select() shows
    // it with 30 keys and position 1 is a valid choice.
    source.phoneType = PhoneType::Buttons30;
    for (int k = 1; k <= 30; ++k)
        source.keys[k].line1 = "s" + QByteArray::number(k);
    f.key(4, 3).line1 = "old";
    f.select(2, 1);
    f.session.copyAll();
    f.select(4, 7);
    f.keys.clear();
    f.session.pasteAll();
    // A reference, not a copy: the checks after the Undo read the restored sheet through it.
    const Sheet& target = f.doc.book.sheets[4];
    // Paste all brings the phone type along with the keys. Without it, keys beyond the 18 key
    // layout would arrive but stay hidden.
    QCOMPARE(target.phoneType, PhoneType::Buttons30);
    for (int k = 1; k <= 30; ++k)
        QCOMPARE(target.keys[k], source.keys[k]);
    QCOMPARE(f.doc.state.currentKey, 1); // laid out for 30 keys, selection on position 1
    // Thirty positions fit one whole-sheet report made after the type had changed. A second report
    // would double the count.
    QCOMPARE(f.keys.size(), 30);
    QCOMPARE(target.name, QByteArray()); // the rest of the sheet is untouched

    f.session.undo();
    // The Undo has to bring back the layout as well as the keys, including key 30, which the 18
    // key layout does not show.
    QCOMPARE(target.phoneType, PhoneType::Buttons18);
    QCOMPARE(target.keys[3].line1, QByteArray("old"));
    QCOMPARE(target.keys[30], defaultKey());
}

void TestClipboard::cutAllClearsHiddenKeysToo()
{
    Fixture f;
    // Sheet 1 has 18 keys on show, yet all 30 are filled, so that content in the hidden ones can
    // be seen to go and come back.
    for (int k = 1; k <= 30; ++k)
        f.key(1, k).line1 = QByteArray::number(k);
    f.session.cutAll();
    for (int k = 1; k <= 30; ++k)
        QCOMPARE(f.key(1, k), defaultKey());
    f.session.undo();
    for (int k = 1; k <= 30; ++k)
        QCOMPARE(f.key(1, k).line1, QByteArray::number(k));
    QCOMPARE(f.doc.sheet().phoneType, PhoneType::Buttons18);
}

void TestClipboard::formatCopyKeepsText()
{
    Fixture f;
    f.key(1, 1) = sample("bold red");
    f.key(1, 2).line1 = "text";
    f.session.copyFormat();
    f.select(1, 8);
    f.session.pasteFormat();
    // The pasted key must have the format of the sample with its own text. The second line is
    // emptied because sample() sets it to "2", while the target had none.
    KeyCell expected = sample("text");
    expected.line2.clear();
    QCOMPARE(f.key(1, 2), expected);
    f.session.undo();
    KeyCell plain = defaultKey();
    plain.line1 = "text";
    QCOMPARE(f.key(1, 2), plain);
    // A format copy offers its own paste and neither of the other two, so the text of the source
    // cannot be pasted by mistake.
    QVERIFY(!f.clip.availability().paste);
    QVERIFY(!f.clip.availability().pasteAll);
}

void TestClipboard::attributeChangeEndsAPendingCopy()
{
    Fixture f;
    f.key(1, 1) = sample("copied");
    f.session.copy();
    const KeyCell before = f.key(1, 1);
    // The old key is handed over before the change and the pending copy ends with this call, not
    // with the write that follows.
    f.clip.recordKeyUndo(UndoKind::BackColor, before);
    f.key(1, 1).backColor = 0x123456;
    QVERIFY(!f.clip.availability().paste);
    f.session.undo();
    QCOMPARE(f.key(1, 1), before);
}

void TestClipboard::undoRestoresOnlyTheLastChange()
{
    Fixture f;
    f.key(1, 1) = sample("a");
    // The live key is passed, so this must come before the assignment below. Recorded afterwards,
    // the step would hold LeftJustify and Undo would restore nothing.
    f.clip.recordKeyUndo(UndoKind::Alignment, f.key(1, 1));
    f.key(1, 1).alignment = TextAlignment::LeftJustify;
    f.session.copy();
    f.select(1, 8);
    f.session.paste();
    f.session.undo();
    QCOMPARE(f.key(1, 2), defaultKey());
    QCOMPARE(f.key(1, 1).alignment, TextAlignment::LeftJustify); // the earlier change stays

    // Several kinds recorded at once (the font dialog) come back together.
    f.select(1, 7);
    KeyCell old = f.key(1, 1);
    // The kinds are combined into one step, so a single Undo brings back name, size and colour
    // together. Three separate records would need three.
    f.clip.recordKeyUndo(UndoKind::FontName | UndoKind::FontSize | UndoKind::TextColor, old);
    f.key(1, 1).fontName = "x";
    f.key(1, 1).fontSize = 30;
    f.key(1, 1).textColor = 7;
    f.session.undo();
    QCOMPARE(f.key(1, 1), old);

    // The kind Text covers both lines: line1 is replaced and line2 emptied, and one Undo restores
    // the two.
    f.clip.recordKeyUndo(UndoKind::Text, old);
    f.key(1, 1).line1 = "new";
    f.key(1, 1).line2.clear();
    f.session.undo();
    QCOMPARE(f.key(1, 1), old);
    // One step further back: the alignment change, the first one.
    f.session.undo();
    // Four steps were recorded and four undone: paste, font, text and now the alignment, which
    // returns to the value from sample(). The history is then empty.
    QCOMPARE(f.key(1, 1).alignment, TextAlignment::RightJustify);
    QCOMPARE(f.key(1, 2), defaultKey());
    QVERIFY(!f.clip.availability().undo);
}

void TestClipboard::undoOnASheetThatIsNotShown()
{
    Fixture f;
    f.key(1, 1) = sample("keep");
    f.session.cut();
    f.select(6, 7);
    f.keys.clear();
    f.selections = 0;
    // The step remembers that it belongs to sheet 1 and restores the key there while sheet 6 is on
    // show. Nothing visible changes, so neither a key nor a selection is reported.
    f.session.undo();
    QCOMPARE(f.key(1, 1), sample("keep"));
    QVERIFY(f.keys.isEmpty());
    QCOMPARE(f.selections, 0);
}

void TestClipboard::fixedCaptionUndoRestoresThatCaption()
{
    Fixture f;
    // The record call gets just the old caption and no number, so the caption it belongs to is the
    // one selected at that moment. It must be set before recording.
    f.doc.state.currentFixedLabel = 8;
    FixedLabel& label = f.doc.book.sheets[1].fixedLabels[8];
    const FixedLabel before = label;
    // The kind Font stands for the name, size, style and colour at once, and the four writes below
    // are undone as one step.
    f.clip.recordFixedUndo(UndoKind::Font, before);
    label.textColor = 0xFF;
    label.fontSize = 20;
    label.fontName = "other";
    label.fontStyle = FontStyle::Italic;
    f.doc.state.currentFixedLabel = 5; // the selection moves on before Undo
    f.session.undo();
    QCOMPARE(label, before);
    QCOMPARE(f.fixedLabels, 1);

    // Recorded on sheet 1, undone while sheet 2 is shown: restored without a redraw.
    f.doc.state.currentFixedLabel = 9;
    FixedLabel& nine = f.doc.book.sheets[1].fixedLabels[9];
    f.clip.recordFixedUndo(UndoKind::FontSize, nine);
    nine.fontSize = 40;
    // select() also sets the counter of caption reports back to zero, so the count checked at the
    // end belongs to the Undo alone.
    f.select(2, 7);
    f.session.undo();
    QCOMPARE(nine.fontSize, 11);
    QCOMPARE(f.fixedLabels, 0);
}

void TestClipboard::modesAreExclusive()
{
    Fixture f;
    f.session.copy();
    f.session.copyAll();
    // Each kind of copy switches off the one before it, so at most one paste command can apply at
    // a time.
    QCOMPARE(f.clip.keyCopyMode(), KeyCopyMode::None);
    f.session.copyFormat();
    QCOMPARE(f.clip.allCopyMode(), AllCopyMode::None);
    QVERIFY(f.clip.formatCopied());
    f.session.cut();
    QVERIFY(!f.clip.formatCopied());
    QCOMPARE(f.clip.keyCopyMode(), KeyCopyMode::Cut);
    f.clip.recordKeyUndo(UndoKind::Layout, f.key(1, 1));
    QCOMPARE(f.clip.keyCopyMode(), KeyCopyMode::None);
    // The cut and the recorded layout change make two steps. The three copies before them add
    // none.
    QCOMPARE(f.session.history().undoSteps(), std::size_t(2));
}

// Runs the slots under a core application without a window system, which suffices because the
// scripted desktop answers in place of real dialogs.
QTEST_GUILESS_MAIN(TestClipboard)
#include "test_clipboard.moc"
