// The key format commands on the editor session alone: colours and the font dialog through the
// scripted desktop, the two boxes, enlarge and shrink, the style toggles and the alignment map,
// each with what it records for undo and what it leaves of a pending copy.
#include "cp932text.h"
#include "editor/session.h"
#include "model/cp932.h"
#include "scripteddesktop.h"
#include "sessionfixture.h"

#include <QSignalSpy>
#include <QtTest>
#include <functional>

using namespace cs;
using K = cs::test::ScriptedDesktop::Kind;
using test::sjis;

namespace {

const QString Gothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString Mincho = QStringLiteral("ＭＳ 明朝");
const QString Western = QStringLiteral("DejaVu Sans");
const QString Warning = QStringLiteral("日本語対応フォントを選択してください。");

struct Fixture : test::SessionFixture {
    QSignalSpy changes{&session, &EditorSession::bookChanged};
    QSignalSpy shown{&session, &EditorSession::keyChanged};
    Fixture()
    {
        session.setPrinterFonts({{Western, Gothic, Mincho}, {Gothic, Mincho}});
        session.selectKey(10);
        shown.clear();
    }
    KeyCell& key() { return doc.sheet().keys[10 - doc.state.keyNumberOffset]; }
    const EditAvailability& available() const { return session.clipboard().availability(); }
};

} // namespace

class TestKeyFormatting : public QObject {
    Q_OBJECT
private slots:
    void colourDialogsPresetCancelAndConfirm_data()
    {
        QTest::addColumn<bool>("back");
        QTest::newRow("background") << true;
        QTest::newRow("text") << false;
    }

    void colourDialogsPresetCancelAndConfirm()
    {
        QFETCH(bool, back);
        Fixture f;
        Color KeyCell::*field = back ? &KeyCell::backColor : &KeyCell::textColor;
        const auto choose = [&] { back ? f.session.chooseKeyBackColor() : f.session.chooseKeyTextColor(); };
        const Color before = f.key().*field;

        f.desktop.expectColor(std::nullopt);
        choose();
        QCOMPARE(f.desktop.lastColorInitial, before);
        QCOMPARE(f.key().*field, before);
        QCOMPARE(f.changes.count(), 0);
        QVERIFY(!f.available().undo);

        // The same colour again: shown, nothing recorded, a pending copy still pasteable.
        f.session.copy();
        f.desktop.expectColor(before);
        choose();
        QVERIFY(f.available().paste);
        QVERIFY(!f.available().undo);
        QCOMPARE(f.shown.count(), 1);

        f.desktop.expectColor(0x0000FF);
        choose();
        QCOMPARE(f.key().*field, 0x0000FF);
        QCOMPARE(f.changes.count(), 1);
        QVERIFY(!f.available().paste);
        QVERIFY(f.available().undo);
        f.session.undo();
        QCOMPARE(f.key().*field, before);
        VERIFY_DESKTOP(f.desktop);
    }

    void sizeBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("a listed size") << "14" << 14 << true;
        QTest::newRow("above 72") << "100" << 72 << true;
        QTest::newRow("zero") << "0" << 1 << true;
        QTest::newRow("negative") << "-5" << 1 << true;
        QTest::newRow("a letter") << "a" << 9 << false;
        QTest::newRow("emptied") << "" << 9 << false;
        QTest::newRow("the same size") << "9" << 9 << false;
        QTest::newRow("blanks around") << " 12 " << 12 << true;
    }

    void sizeBox()
    {
        QFETCH(QString, text);
        QFETCH(int, stored);
        QFETCH(bool, recorded);
        Fixture f;
        f.session.copy();
        f.session.setKeyFontSize(text);
        QCOMPARE(f.key().fontSize, stored);
        QCOMPARE(f.available().undo, recorded);
        QCOMPARE(f.available().paste, !recorded);
        QCOMPARE(f.changes.count(), recorded ? 1 : 0);
        if (recorded) {
            f.session.undo();
            QCOMPARE(f.key().fontSize, 9);
        }
    }

    void typingASizeIsUndoneAsOneChange()
    {
        Fixture f;
        f.session.setKeyFontSize(QStringLiteral("1"));
        QCOMPARE(f.key().fontSize, 1);
        f.session.setKeyFontSize(QStringLiteral("12"));
        QCOMPARE(f.key().fontSize, 12);
        f.session.undo();
        QCOMPARE(f.key().fontSize, 9);

        // After another recorded change the next typing is a change of its own.
        f.session.setKeyFontSize(QStringLiteral("2"));
        f.session.toggleBold();
        f.session.setKeyFontSize(QStringLiteral("20"));
        f.session.undo();
        QCOMPARE(f.key().fontSize, 2);
        QCOMPARE(f.key().fontStyle, FontStyle::Bold);

        // Typing on another key starts a new record too.
        f.session.setKeyFontSize(QStringLiteral("30"));
        f.session.selectKey(11);
        f.session.setKeyFontSize(QStringLiteral("40"));
        f.session.undo();
        QCOMPARE(f.doc.sheet().keys[11 - 6].fontSize, 9);
        QCOMPARE(f.key().fontSize, 30);
    }

    void enlargeAndShrink_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<int>("expected");
        QTest::newRow("9 larger") << 9 << true << 10;
        QTest::newRow("9 smaller") << 9 << false << 8;
        QTest::newRow("72 larger stays") << 72 << true << 72;
        QTest::newRow("8 smaller stays") << 8 << false << 8;
        QTest::newRow("5 smaller becomes 8") << 5 << false << 8;
        QTest::newRow("5 larger becomes 8") << 5 << true << 8;
        QTest::newRow("71 larger") << 71 << true << 72;
    }

    void enlargeAndShrink()
    {
        QFETCH(int, size);
        QFETCH(bool, enlarge);
        QFETCH(int, expected);
        Fixture f;
        f.session.setKeyFontSize(QString::number(size));
        f.session.copy();
        f.shown.clear();
        const std::size_t steps = f.session.history().undoSteps();
        enlarge ? f.session.enlargeKeyFont() : f.session.shrinkKeyFont();
        QCOMPARE(f.key().fontSize, expected);
        const bool changed = expected != size;
        QCOMPARE(f.session.history().undoSteps(), steps + (changed ? 1 : 0));
        QCOMPARE(f.available().paste, !changed);
        // The size box is shown again either way.
        QCOMPARE(f.shown.count(), 1);
        if (changed) {
            f.session.undo();
            QCOMPARE(f.key().fontSize, size);
        }
    }

    void styleTogglesFlipOneFlag()
    {
        Fixture f;
        f.key().fontStyle = FontStyle::StrikeOut;
        f.session.toggleItalic();
        f.session.toggleUnderline();
        QCOMPARE(f.key().fontStyle, FontStyle::StrikeOut | FontStyle::Italic | FontStyle::Underline);
        f.session.toggleBold();
        f.session.toggleBold();
        QCOMPARE(f.key().fontStyle, FontStyle::StrikeOut | FontStyle::Italic | FontStyle::Underline);
        // Undo after the second click restores the state after the first one.
        f.session.undo();
        QCOMPARE(f.key().fontStyle, FontStyle::StrikeOut | FontStyle::Italic | FontStyle::Underline | FontStyle::Bold);
        QCOMPARE(f.changes.count(), 5);  // four clicks and the undo
    }

    void alignmentMap_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("layout");
        QTest::newRow("left") << 1 << 0 << 1;
        QTest::newRow("centre") << 2 << 2 << 1;
        QTest::newRow("right") << 3 << 1 << 1;
        QTest::newRow("top") << 4 << 2 << 0;
        QTest::newRow("middle") << 5 << 2 << 1;
        QTest::newRow("bottom") << 6 << 2 << 2;
    }

    void alignmentMap()
    {
        QFETCH(int, button);
        QFETCH(int, alignment);
        QFETCH(int, layout);
        Fixture f;
        const std::function<void(EditorSession&)> commands[] = {
            &EditorSession::alignLeft, &EditorSession::alignCenter,  &EditorSession::alignRight,
            &EditorSession::layoutTop, &EditorSession::layoutMiddle, &EditorSession::layoutBottom};
        f.session.copy();
        commands[button - 1](f.session);
        QCOMPARE(int(f.key().alignment), alignment);
        QCOMPARE(int(f.key().layout), layout);
        // The default key is centred both ways: choosing centre changes nothing and keeps the copy.
        const bool changed = alignment != 2 || layout != 1;
        QCOMPARE(f.available().paste, !changed);
        QCOMPARE(f.available().undo, changed);
        if (changed) {
            f.session.undo();
            QCOMPARE(f.key().alignment, TextAlignment::Center);
            QCOMPARE(f.key().layout, TextLayout::Center);
        }
    }

    void fontNameBox()
    {
        Fixture f;
        // Not a printer font: the box goes back, nothing changes.
        f.session.setKeyFontName(QStringLiteral("Ｍ"));
        QCOMPARE(f.key().fontName, sjis(Gothic));
        QCOMPARE(f.shown.count(), 1);
        QVERIFY(!f.available().undo);
        // Any printer font counts, whatever its letter case, even one without double-byte characters.
        f.session.setKeyFontName(QStringLiteral("dejavu sans"));
        QCOMPARE(f.key().fontName, QByteArray("dejavu sans"));
        f.session.setKeyFontName(Mincho);
        QCOMPARE(f.key().fontName, sjis(Mincho));
        QCOMPARE(f.changes.count(), 2);
        f.session.undo();
        QCOMPARE(f.key().fontName, QByteArray("dejavu sans"));
    }

    void fontDialogTakesEveryChangeAsOneUndo()
    {
        Fixture f;
        f.desktop.expectFont(FontChoice{Mincho, 0x00FF00, FontStyle::Bold | FontStyle::StrikeOut, 100});
        f.session.chooseKeyFont();
        QCOMPARE(f.desktop.lastFontInitial.name, Gothic);
        QCOMPARE(f.desktop.lastFontInitial.size, 9);
        QCOMPARE(f.key().fontName, sjis(Mincho));
        QCOMPARE(f.key().textColor, 0x00FF00);
        QCOMPARE(f.key().fontStyle, FontStyle::Bold | FontStyle::StrikeOut);
        QCOMPARE(f.key().fontSize, 72);
        QCOMPARE(f.session.history().undoSteps(), std::size_t(1));
        f.session.undo();
        QCOMPARE(f.key(), f.doc.sheet().keys[1]);
        VERIFY_DESKTOP(f.desktop);
    }

    void fontDialogRefusesAWesternFaceAndTakesTheRest()
    {
        Fixture f;
        f.desktop.expectFont(FontChoice{Western, Black, FontStyle::Plain, 16}).expect(K::Warning, Warning);
        f.session.chooseKeyFont();
        QCOMPARE(f.key().fontName, sjis(Gothic));
        QCOMPARE(f.key().fontSize, 16);
        QCOMPARE(f.session.history().undoSteps(), std::size_t(1));
        f.session.undo();
        QCOMPARE(f.key().fontSize, 9);
        QCOMPARE(f.key().fontName, sjis(Gothic));
        VERIFY_DESKTOP(f.desktop);
    }

    void fontDialogWithoutAChangeKeepsTheUndoRecordAndTheCopy()
    {
        Fixture f;
        f.session.toggleBold();
        f.desktop.expectFont(FontChoice{Gothic, Black, FontStyle::Bold, 9});
        f.session.chooseKeyFont();
        QCOMPARE(f.changes.count(), 1);
        f.session.undo();
        QCOMPARE(f.key().fontStyle, FontStyle::Plain);

        f.session.copy();
        f.desktop.expectFont(FontChoice{Gothic, Black, FontStyle::Plain, 9});
        f.session.chooseKeyFont();
        QVERIFY(f.available().paste);
        QCOMPARE(f.session.clipboard().keyCopyMode(), KeyCopyMode::Copy);

        f.desktop.expectFont(std::nullopt);
        f.session.chooseKeyFont();
        QVERIFY(f.available().paste);
        VERIFY_DESKTOP(f.desktop);
    }

    // A key made elsewhere names a face this machine lacks; the dialog hands the name back as it
    // was given when the user keeps the face, and that is no choice of a Western font.
    void fontDialogKeepsAFaceLeftAsItWas_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("not installed") << sjis(QStringLiteral("HG丸ｺﾞｼｯｸM-PRO"));
        QTest::newRow("Latin name") << QByteArray("Arial");
        QTest::newRow("bytes without a character") << QByteArray("\x81\x20X", 3);
    }

    void fontDialogKeepsAFaceLeftAsItWas()
    {
        QFETCH(QByteArray, stored);
        Fixture f;
        f.key().fontName = stored;
        f.key().fontStyle = FontStyle::Bold | FontStyle::Italic;
        f.session.copy();
        const QString shown = cp932::toDisplay(stored);
        f.desktop.expectFont(FontChoice{shown, Black, FontStyle::Bold | FontStyle::Italic, 9});
        f.session.chooseKeyFont();
        QCOMPARE(f.desktop.lastFontInitial.name, shown);
        QCOMPARE(f.key().fontName, stored);
        QCOMPARE(f.changes.count(), 0);
        QVERIFY(f.available().paste);

        f.desktop.expectFont(FontChoice{shown, Black, FontStyle::Bold | FontStyle::Italic, 12});
        f.session.chooseKeyFont();
        QCOMPARE(f.key().fontName, stored);
        QCOMPARE(f.key().fontSize, 12);
        QCOMPARE(f.session.history().undoSteps(), std::size_t(1));
        f.session.undo();
        QCOMPARE(f.key().fontSize, 9);
        QCOMPARE(f.key().fontName, stored);
        VERIFY_DESKTOP(f.desktop);
    }

    void formattingKeepsTheSelectionAndTheOpenEditor()
    {
        Fixture f;
        f.session.editKey(10);
        f.session.storeEditorInputs(KeyLines{sjis("あいう"), {}}, QString());
        f.session.toggleBold();
        f.session.alignRight();
        f.session.enlargeKeyFont();
        QVERIFY(f.doc.state.editing);
        QCOMPARE(f.doc.state.currentKey, 10);
        QCOMPARE(f.key().line1, sjis("あいう"));
        QCOMPARE(f.key().fontStyle, FontStyle::Bold);
        QVERIFY(f.shown.contains(QVariantList{10}));
    }

    void aChangeOfAnotherKeyEndsAPendingCopy()
    {
        Fixture f;
        f.session.copy();
        f.session.selectKey(12);
        f.session.enlargeKeyFont();
        QVERIFY(!f.available().paste);
        QVERIFY(!f.available().deselect);
        QCOMPARE(f.session.clipboard().keyCopyMode(), KeyCopyMode::None);
    }
};

QTEST_GUILESS_MAIN(TestKeyFormatting)
#include "test_keyformatting.moc"
