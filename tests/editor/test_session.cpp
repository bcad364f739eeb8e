// The editor session without any view: selection and the key editor's state, the layout that
// follows a phone type change, typed text and the sheet name into the book, and how a sheet
// picture that cannot be shown is reported.
#include "cp932text.h"
#include "editor/session.h"
#include "render/sheetpicture.h"
#include "scripteddesktop.h"
#include "sessionfixture.h"
#include "testfiles.h"

#include <QSignalSpy>
#include <QtTest>

using namespace cs;
using K = cs::test::ScriptedDesktop::Kind;
using test::sjis;

namespace {

using Fixture = test::SessionFixture;

} // namespace

// Drives an EditorSession through a fixture with no widgets, so a view's part is played by direct
// calls, and signal spies stand in for what a view would be told. Tests write into the document,
// call the session, then read both the state and the signals. Selected keys are positions on the
// canvas, not key numbers: key number = position - keyNumberOffset, so position 7 with offset 6 is
// key 1. Spies are created after the setup calls, because otherwise the setup's own signals would
// be counted.
class TestSession : public QObject {
    Q_OBJECT
private slots:
    void startsOnTheFirstKeyOfEighteen()
    {
        Fixture f;
        QCOMPARE(f.state().currentSheet, 1);
        QCOMPARE(f.state().currentKey, 7);
        QCOMPARE(f.state().keyNumberOffset, 6);
        QCOMPARE(f.state().displayedPhoneType, 1);
        QCOMPARE(f.state().currentFixedLabel, 7);
        QVERIFY(!f.state().editing);
        VERIFY_DESKTOP(f.desktop);
    }

    void phoneTypeChangeLaysOutAgain_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("offset");
        // Position 10 is key 4 under offset 6. The change to thirty keys does not follow that key
        // but goes to the first position of the new layout.
        QTest::newRow("18 to 30") << 10 << int(PhoneType::Buttons30) << 1 << 0;
        QTest::newRow("the same type keeps the selection") << 10 << int(PhoneType::Buttons18) << 10 << 6;
    }

    void phoneTypeChangeLaysOutAgain()
    {
        QFETCH(int, selected);
        QFETCH(int, type);
        QFETCH(int, key);
        QFETCH(int, offset);
        Fixture f;
        f.session.selectKey(selected);
        // The editor is opened so that the type change has something to close.
        f.session.editKey(selected);
        QSignalSpy layouts(&f.session, &EditorSession::layoutChanged);
        QSignalSpy closed(&f.session, &EditorSession::editorClosed);
        f.session.choosePhoneType(PhoneType(type));
        QCOMPARE(f.doc.sheet().phoneType, PhoneType(type));
        QCOMPARE(f.state().currentKey, key);
        QCOMPARE(f.state().keyNumberOffset, offset);
        // The expected key doubles as the sign that a new layout was made: 1 against 10 means one
        // layoutChanged, 10 against 10 means none. A new row whose selection stays put although
        // the type changes would need its own column.
        QCOMPARE(layouts.count(), key == selected ? 0 : 1);
        // The editor closes first, on the key it was open on.
        QVERIFY(!f.state().editing);
        // This holds for the same-type row too: choosing a type closes the editor even when no new
        // layout follows.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toInt(), selected);
    }

    void editorMovesRoundTheLayout_data()
    {
        QTest::addColumn<bool>("thirty");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("to");
        // Eighteen keys fill positions 7 to 24, so the wrap goes from 24 to 7 and not on to 25.
        QTest::newRow("18: forward at the last key") << false << 24 << true << 7;
        QTest::newRow("18: back at the first key") << false << 7 << false << 24;
        QTest::newRow("30: forward at 30") << true << 30 << true << 1;
        QTest::newRow("30: back at 1") << true << 1 << false << 30;
        // Positions run on from one row of six to the next, so 6 is followed by 7 and not by 1.
        QTest::newRow("30: along a row end") << true << 6 << true << 7;
    }

    void editorMovesRoundTheLayout()
    {
        QFETCH(bool, thirty);
        QFETCH(int, from);
        QFETCH(bool, forward);
        QFETCH(int, to);
        Fixture f;
        if (thirty)
            f.session.choosePhoneType(PhoneType::Buttons30);
        // Opened after the type change, which would close the editor and move the selection.
        f.session.editKey(from);
        QSignalSpy opened(&f.session, &EditorSession::editorOpened);
        QSignalSpy closed(&f.session, &EditorSession::editorClosed);
        f.session.moveEditor(forward);
        QCOMPARE(f.state().currentKey, to);
        QVERIFY(f.state().editing);
        // Moving is a close on the old position and an open on the new one, so a view gets the
        // chance to commit the old text.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toInt(), from);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).toInt(), to);
    }

    void typedTextIsRecordedOnlyWhenItChanged()
    {
        Fixture f;
        // Key 1 of sheet 1 lies at position 7, the one opened below. The reference is read again
        // after later calls, so the session has to write the cell in place.
        KeyCell& key = f.doc.book.sheets[1].keys[1];
        key.line1 = sjis("総務");
        f.session.editKey(7);
        QSignalSpy shown(&f.session, &EditorSession::keyChanged);
        // Equal text, with an empty second line against an empty stored one, must not create an
        // undo record.
        f.session.commitKeyText(KeyLines{sjis("総務"), QByteArray()});
        QVERIFY(!f.session.clipboard().availability().undo);
        // No value means there is no text to commit; it is handled like unchanged text.
        f.session.commitKeyText(std::nullopt);
        QVERIFY(!f.session.clipboard().availability().undo);
        QCOMPARE(shown.count(), 2);  // shown again either way

        // Both lines differ now, and the one undo below has to bring back both.
        f.session.commitKeyText(KeyLines{sjis("経理"), sjis("201")});
        QCOMPARE(key.line1, sjis("経理"));
        QCOMPARE(key.line2, sjis("201"));
        QVERIFY(f.session.clipboard().availability().undo);
        f.session.undo();
        QCOMPARE(key.line1, sjis("総務"));
        QVERIFY(key.line2.isEmpty());

        // The tool bar's store writes the text without an undo record.
        f.session.storeEditorInputs(KeyLines{sjis("人事"), QByteArray()}, QStringLiteral("本社"));
        QCOMPARE(key.line1, sjis("人事"));
        // The same call takes the sheet name, here as display text that is stored in code page
        // 932.
        QCOMPARE(f.doc.sheet().name, sjis("本社"));
        QVERIFY(!f.session.clipboard().availability().undo);
    }

    void clickingAnotherKeyClosesTheEditorThere()
    {
        Fixture f;
        f.session.editKey(9);
        QSignalSpy closed(&f.session, &EditorSession::editorClosed);
        // Selecting moves the selection but opens no editor at 12. The close signal has to carry
        // 9, or a view would commit the text to the wrong key.
        f.session.selectKey(12);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toInt(), 9);
        QCOMPARE(f.state().currentKey, 12);
        QVERIFY(!f.state().editing);
        // Closing a closed editor says nothing.
        f.session.closeKeyEditor();
        QCOMPARE(closed.count(), 1);
    }

    void sheetNameKeepsUntouchedBytes()
    {
        Fixture f;
        // 0x81 0x20 is no code page 932 character; shown, it must not be rewritten unchanged.
        const QByteArray odd("\x81\x20X", 3);
        f.doc.sheet().name = odd;
        // Passes back what a name box would hold if nobody had typed in it. Encoding that text
        // again could not be relied on to give the same three bytes, so an unchanged name has to
        // leave the stored ones alone.
        f.session.storeSheetName(cp932::toDisplay(odd));
        QCOMPARE(f.doc.sheet().name, odd);
        f.session.storeSheetName(QStringLiteral("営業"));
        QCOMPARE(f.doc.sheet().name, sjis("営業"));
    }

    void pictureProblemsAreReportedByKind()
    {
        Fixture f;
        QTemporaryDir dir;
        const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
        // The file exists but holds plain text, so it gets past the check for a missing file and
        // fails when it is read as an image.
        QVERIFY(test::writeFile(broken, "not a picture"));
        QSignalSpy pictures(&f.session, &EditorSession::pictureChanged);

        f.doc.sheet().backgroundImageFile = "/nonexistent/picture.bmp";
        // Expectations are set before the call, since the message comes while showWholeSheet()
        // runs.
        f.desktop.expect(K::Error, QStringLiteral("画像ファイルが存在しません。"));
        f.session.showWholeSheet();
        f.doc.sheet().backgroundImageFile = cp932::encode(broken).value();
        f.desktop.expect(K::ApplicationError);
        f.session.showWholeSheet();
        VERIFY_DESKTOP(f.desktop);
        // A failed picture is still announced, once per call, so a view replaces whatever it
        // showed before.
        QCOMPARE(pictures.count(), 2);
        for (const QList<QVariant>& shown : pictures)
            QCOMPARE(shown.at(0).value<QImage>(), blankSheetPicture());
        // What prints is what is shown.
        QCOMPARE(f.session.sheetPicture(), blankSheetPicture());
        // The stored file name survives the failure; the blank is just what is shown in its place.
        QCOMPARE(f.doc.sheet().backgroundImageFile, cp932::encode(broken).value());
    }
};

// No widget is created here, so the test runs on a core application without a display.
QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
