// Moving between sheets and registering the sheet list, on the editor session alone: where the
// selection lands, what is kept across sheets, and what the register stores.
#include "cp932text.h"
#include "editor/session.h"
#include "scripteddesktop.h"
#include "sessionfixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace cs;
using test::sjis;

namespace {

using Fixture = test::SessionFixture;

// Starts from the rows the book already has, so a register call made with the result changes at
// most this one sheet. Sheets count from 1 and rows from 0: sheet 10 is rows[9]. Passing 0 would
// index far outside the rows.
SheetRows rowsWith(const SheetBook& book, int sheet, const QByteArray& name, PhoneType type)
{
    SheetRows rows = sheetRowsOf(book);
    rows[static_cast<size_t>(sheet - 1)] = SheetRow{name, type};
    return rows;
}

} // namespace

// Exercises switchToSheet() and closeSheetList() without a view, reading the results from the
// document and from signal spies. The tests tell three things apart: what is shown again
// (headerChanged, keysChanged), what is laid out again (layoutChanged) and what counts as an edit
// of the book (bookChanged). Sheets and keys are stored from index 1, and a selected position
// becomes a key number by subtracting the offset, 6 for eighteen keys and 0 for thirty.
class TestSheetCommands : public QObject {
    Q_OBJECT
private slots:
    void switchingPutsTheSelectionOnTheFirstKey_data()
    {
        QTest::addColumn<int>("fromType");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("toType");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("offset");
        // In these columns type 0 is thirty keys and 1 is eighteen. The first key is then position
        // 1 with offset 0, or position 7 with offset 6.
        QTest::newRow("18 to 30") << 1 << 12 << 30 << 0 << 1 << 0;
        QTest::newRow("30 to 18") << 0 << 30 << 2 << 1 << 7 << 6;
        QTest::newRow("18 to 18") << 1 << 20 << 40 << 1 << 7 << 6;
        QTest::newRow("30 to 30") << 0 << 12 << 5 << 0 << 1 << 0;
        // Switching to the sheet already shown is no shortcut: the selection still goes from 12
        // back to 7.
        QTest::newRow("the current sheet again") << 1 << 12 << 1 << 1 << 7 << 6;
        // Type 5 is neither layout, yet the sheet must come up with a usable selection, that of
        // eighteen keys.
        QTest::newRow("an unknown stored type shows as 18") << 0 << 3 << 9 << 5 << 7 << 6;
    }

    void switchingPutsTheSelectionOnTheFirstKey()
    {
        QFETCH(int, fromType);
        QFETCH(int, selected);
        QFETCH(int, to);
        QFETCH(int, toType);
        QFETCH(int, key);
        QFETCH(int, offset);
        Fixture f;
        f.session.choosePhoneType(PhoneType(fromType));
        // Written straight into the book, so the target sheet has its type before the session ever
        // shows it.
        f.doc.book.sheets[to].phoneType = PhoneType(toType);
        f.doc.book.sheets[to].name = sjis("受付");
        // Comes after choosePhoneType(), which would otherwise move the selection away again.
        f.session.selectKey(selected);
        QSignalSpy keys(&f.session, &EditorSession::keyChanged);
        QSignalSpy headers(&f.session, &EditorSession::headerChanged);
        QSignalSpy all(&f.session, &EditorSession::keysChanged);
        QSignalSpy selections(&f.session, &EditorSession::selectionChanged);
        QSignalSpy changes(&f.session, &EditorSession::bookChanged);

        f.session.switchToSheet(to);
        QCOMPARE(f.state().currentSheet, to);
        QCOMPARE(f.state().currentKey, key);
        QCOMPARE(f.state().keyNumberOffset, offset);
        QCOMPARE(f.doc.sheet().name, sjis("受付"));
        // The old cell is given its normal look before anything of the new sheet is shown.
        QVERIFY(!keys.isEmpty());
        // The signal carries the old position, for instance 12 in the first row, although the
        // selection ends on 1.
        QCOMPARE(keys.first().at(0).toInt(), selected);
        QCOMPARE(headers.count(), 1);
        QCOMPARE(all.count(), 1);
        QVERIFY(!selections.isEmpty());
        // Looking at another sheet is not an edit, so the book must not be announced as changed.
        QCOMPARE(changes.count(), 0);
        VERIFY_DESKTOP(f.desktop);
    }

    void noSheetOutsideTheBook()
    {
        Fixture f;
        // Position 12 is not the first key, so a refused switch that still reset the selection
        // would show up below.
        f.session.selectKey(12);
        QSignalSpy headers(&f.session, &EditorSession::headerChanged);
        // Sheets run from 1 to 40: the values are the one below, the one above and a negative one.
        for (int sheet : {0, 41, -1}) {
            f.session.switchToSheet(sheet);
            QCOMPARE(f.state().currentSheet, 1);
            QCOMPARE(f.state().currentKey, 12);
        }
        QCOMPARE(headers.count(), 0);
    }

    void anOpenEditorCommitsToTheSheetItWasOn()
    {
        Fixture f;
        // The view takes the box's text when the editor closes, as the real one does.
        connect(&f.session, &EditorSession::editorClosed, &f.session,
                [&f] { f.session.commitKeyText(KeyLines{sjis("総務"), sjis("201")}); });
        f.session.editKey(9);
        // The lambda runs inside the editorClosed signal and writes to whatever sheet is current
        // then. The session therefore has to close the editor before it changes currentSheet; the
        // other order would put the text on sheet 2.
        f.session.switchToSheet(2);
        QVERIFY(!f.state().editing);
        // Position 9 less the offset 6 is key 3. The same key on sheet 2 is checked as well, since
        // that is where a late commit would land.
        QCOMPARE(f.doc.book.sheets[1].keys[9 - 6].line1, sjis("総務"));
        QCOMPARE(f.doc.book.sheets[1].keys[9 - 6].line2, sjis("201"));
        QVERIFY(f.doc.book.sheets[2].keys[9 - 6].line1.isEmpty());
    }

    void clipboardUndoAndCaptionStayAcrossSheets()
    {
        Fixture f;
        f.doc.book.sheets[1].keys[1].line1 = sjis("経理");
        // Differs from the starting value 7, so a reset on switching would be noticed.
        f.doc.state.currentFixedLabel = 9;
        // Copies position 7, the starting selection, which is key 1.
        f.session.copy();
        f.session.switchToSheet(2);
        QCOMPARE(f.state().currentFixedLabel, 9);
        QVERIFY(f.session.clipboard().availability().paste);
        // The switch left the selection on the first key, so the paste goes to key 1 of sheet 2.
        f.session.paste();
        QCOMPARE(f.doc.book.sheets[2].keys[1].line1, sjis("経理"));

        // Text typed on sheet 2, then sheet 3 shown: Undo still restores sheet 2's key.
        f.session.editKey(8);
        // No view is connected in this test, so the text is committed by hand while the editor is
        // still open on position 8, key 2.
        f.session.commitKeyText(KeyLines{sjis("人事"), QByteArray()});
        f.session.closeKeyEditor();
        f.session.switchToSheet(3);
        QVERIFY(f.session.clipboard().availability().undo);
        // The undo record has to remember its sheet: the text goes back on sheet 2 while sheet 3
        // stays on show.
        f.session.undo();
        QVERIFY(f.doc.book.sheets[2].keys[2].line1.isEmpty());
        QCOMPARE(f.state().currentSheet, 3);
    }

    void sheetListRegistersNamesAndTypes_data()
    {
        QTest::addColumn<int>("sheet");
        QTest::addColumn<int>("initialType");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("storedType");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("laidOut");
        // Here the current sheet changes its type, so it is laid out again and the selection falls
        // from 12 to 1.
        QTest::newRow("the current sheet to 30") << 1 << 1 << sjis("本社") << 0 << 0 << 1 << true;
        // The type changes on a sheet that is not shown, so the selection and layout stay as they
        // are.
        QTest::newRow("another sheet to 30") << 10 << 1 << sjis("支店") << 0 << 0 << 12 << false;
        QTest::newRow("an empty name") << 1 << 1 << QByteArray() << 1 << 1 << 12 << false;
        // The list offers a known type for a sheet stored with 7, and registering it overwrites
        // the odd value.
        QTest::newRow("a stored unknown type becomes 18") << 9 << 7 << QByteArray() << 1 << 1 << 12 << false;
    }

    void sheetListRegistersNamesAndTypes()
    {
        QFETCH(int, sheet);
        QFETCH(int, initialType);
        QFETCH(QByteArray, name);
        QFETCH(int, type);
        QFETCH(int, storedType);
        QFETCH(int, key);
        QFETCH(bool, laidOut);
        Fixture f;
        // Gives the empty-name row a real change to make; with an empty name stored already,
        // bookChanged would have no reason to come.
        f.doc.book.sheets[1].name = sjis("旧名");
        f.doc.book.sheets[sheet].phoneType = PhoneType(initialType);
        // Distinct texts make any key that moved during a change of type visible in the final
        // comparison.
        for (int k = 1; k <= 18; ++k)
            f.doc.book.sheets[1].keys[k].line1 = QByteArray::number(k);
        // A full copy, taken after the setup and before the session acts.
        const SheetBook before = f.doc.book;
        f.session.selectKey(12);
        QSignalSpy layouts(&f.session, &EditorSession::layoutChanged);
        QSignalSpy all(&f.session, &EditorSession::keysChanged);
        QSignalSpy changes(&f.session, &EditorSession::bookChanged);

        f.session.closeSheetList(rowsWith(f.doc.book, sheet, name, PhoneType(type)));
        QCOMPARE(f.doc.book.sheets[sheet].name, name);
        QCOMPARE(int(f.doc.book.sheets[sheet].phoneType), storedType);
        QCOMPARE(f.state().currentKey, key);
        QCOMPARE(layouts.count(), laidOut ? 1 : 0);
        QCOMPARE(all.count(), 1);
        // Name and type together count as one change of the book, not two.
        QCOMPARE(changes.count(), 1);
        // Nothing else of the book moves: keys stay where they are stored.
        SheetBook expected = before;
        expected.sheets[sheet].name = name;
        expected.sheets[sheet].phoneType = PhoneType(storedType);
        // Compares the whole book, so a stray write to another sheet or key fails as well.
        QVERIFY(f.doc.book == expected);
    }

    void cancelledSheetListChangesNothingButShowsTheSheetAgain()
    {
        Fixture f;
        f.session.selectKey(12);
        const SheetBook before = f.doc.book;
        QSignalSpy headers(&f.session, &EditorSession::headerChanged);
        QSignalSpy all(&f.session, &EditorSession::keysChanged);
        QSignalSpy changes(&f.session, &EditorSession::bookChanged);
        // No value stands for a cancelled list, as opposed to rows that happen to equal the book.
        f.session.closeSheetList(std::nullopt);
        QVERIFY(f.doc.book == before);
        QCOMPARE(f.state().currentKey, 12);
        // The current sheet is shown again even after a cancel, with its selection kept.
        QCOMPARE(headers.count(), 1);
        QCOMPARE(all.count(), 1);
        QCOMPARE(changes.count(), 0);
        // Registering what is already stored writes nothing either.
        f.session.closeSheetList(sheetRowsOf(f.doc.book));
        // The spy has counted since before the cancel, so zero covers both calls.
        QCOMPARE(changes.count(), 0);
    }
};

// Like the session itself, these tests need no widgets and run without a display.
QTEST_GUILESS_MAIN(TestSheetCommands)
#include "test_sheetcommands.moc"
