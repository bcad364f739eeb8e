// The fixed caption commands on the editor session alone: choosing a caption, its two boxes, the
// font and colour dialogs with undo, and the texts that the caption editor registers.
#include "cp932text.h"
#include "editor/session.h"
#include "scripteddesktop.h"
#include "sessionfixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace cs;
using K = cs::test::ScriptedDesktop::Kind;
using test::sjis;

namespace {

// The face that captions have in a fresh book; several tests compare with it to show that a name
// was left alone or restored.
const QString Gothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString Mincho = QStringLiteral("ＭＳ 明朝");
// Listed among the printer's fonts but not among the Japanese ones, so the name box accepts it and
// the font dialog refuses it.
const QString Western = QStringLiteral("DejaVu Sans");

struct Fixture : test::SessionFixture {
    // Counts from the moment the fixture is built. The tests that expect zero changes therefore
    // also rely on the constructor not changing the book.
    QSignalSpy changes{&session, &EditorSession::bookChanged};
    QSignalSpy shown{&session, &EditorSession::fixedCaptionsChanged};
    // The first list holds all fonts of the printer, the second those that can show Japanese.
    Fixture() { session.setPrinterFonts({{Western, Gothic, Mincho}, {Gothic, Mincho}}); }
    // Sheet 0 stands for the sheet shown at the time of the call. Tests that compare two sheets
    // pass the number.
    FixedLabel& label(int j, int sheet = 0) { return doc.book.sheets[sheet ? sheet : doc.state.currentSheet].fixedLabels[j]; }
    const EditAvailability& available() const { return session.clipboard().availability(); }
};

} // namespace

class TestFixedCaptions : public QObject {
    Q_OBJECT
private slots:
    void choosingACaptionRecordsNothing()
    {
        Fixture f;
        QCOMPARE(f.doc.state.currentFixedLabel, 7);
        // A pending copy is set up first, because choosing a caption must not end it the way a
        // change does.
        f.session.copy();
        f.session.selectFixedCaption(10);
        QCOMPARE(f.doc.state.currentFixedLabel, 10);
        QCOMPARE(f.shown.count(), 1);
        QCOMPARE(f.changes.count(), 0);
        QVERIFY(f.available().paste);
        QVERIFY(!f.available().undo);
    }

    void sizeBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        QTest::newRow("20") << "20" << 20;
        // Sizes are held to 1 through 72: 100 becomes 72 and 0 becomes 1. Text that is no number
        // keeps the old size of 11.
        QTest::newRow("100") << "100" << 72;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("a letter") << "x" << 11;
        QTest::newRow("unchanged") << "11" << 11;
    }

    void sizeBox()
    {
        QFETCH(QString, text);
        QFETCH(int, stored);
        Fixture f;
        f.session.selectFixedCaption(9);
        f.session.setFixedFontSize(text);
        QCOMPARE(f.label(9).fontSize, stored);
        QCOMPARE(f.label(7).fontSize, 11);
        // A fresh caption has size 11, so the rows "x" and "11" end where they began and must
        // leave neither an undo step nor a change report.
        const bool changed = stored != 11;
        QCOMPARE(f.available().undo, changed);
        QCOMPARE(f.changes.count(), changed ? 1 : 0);
    }

    void undoRestoresTheChangedCaptionEvenAfterAnotherIsChosen()
    {
        Fixture f;
        const int size = f.label(10).fontSize;
        f.session.selectFixedCaption(10);
        // Typing 14 reaches the session as "1" and then "14". The two are joined into one step,
        // while the font name after them makes a second.
        f.session.setFixedFontSize(QStringLiteral("1"));
        f.session.setFixedFontSize(QStringLiteral("14"));
        f.session.setFixedFontName(Mincho);
        f.session.selectFixedCaption(5);
        // Forgets the reports of the commands so far, so that the count below belongs to the Undo.
        f.shown.clear();
        f.session.undo();
        // The font name was the last change; the size stays.
        QCOMPARE(f.label(10).fontName, sjis(Gothic));
        QCOMPARE(f.label(10).fontSize, 14);
        QCOMPARE(f.label(5).fontName, sjis(Gothic));
        QVERIFY(f.shown.count() >= 1);
        // One step further back, the typed size as a whole.
        f.session.undo();
        QCOMPARE(f.label(10).fontSize, size);
        QVERIFY(!f.available().undo);
    }

    void typedSizeUndoneAsOneChange()
    {
        Fixture f;
        f.session.setFixedFontSize(QStringLiteral("1"));
        f.session.setFixedFontSize(QStringLiteral("14"));
        f.session.undo();
        QCOMPARE(f.label(7).fontSize, 11);
    }

    void fontNameBoxTakesOnlyPrinterFonts()
    {
        Fixture f;
        f.session.setFixedFontName(QStringLiteral("no such font"));
        QCOMPARE(f.label(7).fontName, sjis(Gothic));
        // The refused name still causes one report, which lets the box show the stored name again
        // in place of the typed one.
        QCOMPARE(f.shown.count(), 1);
        QVERIFY(!f.available().undo);
        // The font list is searched without regard to case, but the name is stored as it was
        // typed.
        f.session.setFixedFontName(QStringLiteral("DEJAVU SANS"));
        QCOMPARE(f.label(7).fontName, QByteArray("DEJAVU SANS"));
        QVERIFY(f.available().undo);
    }

    void fontDialogRefusesAWesternFaceAndTakesTheColour()
    {
        Fixture f;
        // Just the face is turned down. The colour chosen in the same dialog is applied and can be
        // undone.
        f.desktop.expectFont(FontChoice{Western, 0x0000FF, FontStyle::Bold, 11})
            .expect(K::Warning, QStringLiteral("日本語対応フォントを選択してください。"));
        f.session.chooseFixedFont();
        QCOMPARE(f.desktop.lastFontInitial.name, Gothic);
        // The dialog opens with the caption's own name and style, bold in a fresh book.
        QCOMPARE(f.desktop.lastFontInitial.style, FontStyle::Bold);
        QCOMPARE(f.label(7).fontName, sjis(Gothic));
        QCOMPARE(f.label(7).textColor, 0x0000FF);
        f.session.undo();
        QCOMPARE(f.label(7).textColor, Black);
        VERIFY_DESKTOP(f.desktop);
    }

    void fontDialogTakesEveryAttribute()
    {
        Fixture f;
        // Opens the text of a key for editing, so the test can see that the font dialog ends it.
        f.session.editKey(10);
        const FixedLabel before = f.label(7);
        // The size 0 from the dialog is raised to 1, the same lower limit as in the size box.
        f.desktop.expectFont(FontChoice{Mincho, 0x123456, FontStyle::Italic, 0});
        f.session.chooseFixedFont();
        QVERIFY(!f.doc.state.editing);
        const FixedLabel& l = f.label(7);
        QCOMPARE(l.fontName, sjis(Mincho));
        QCOMPARE(l.textColor, 0x123456);
        QCOMPARE(l.fontStyle, FontStyle::Italic);
        QCOMPARE(l.fontSize, 1);
        // One Undo has to restore all four attributes, so the whole caption is compared with the
        // copy taken before.
        f.session.undo();
        QVERIFY(f.label(7) == before);
        VERIFY_DESKTOP(f.desktop);
    }

    void fontDialogWithoutAChangeKeepsTheRecord()
    {
        Fixture f;
        f.session.setFixedFontSize(QStringLiteral("20"));
        // The dialog returns what the caption already has, size 20 included. An empty step
        // recorded here would be undone first, and the size would stay at 20 instead of going back
        // to 11.
        f.desktop.expectFont(FontChoice{Gothic, Black, FontStyle::Bold, 20});
        f.session.chooseFixedFont();
        QVERIFY(f.available().undo);
        f.session.undo();
        QCOMPARE(f.label(7).fontSize, 11);
        VERIFY_DESKTOP(f.desktop);
    }

    void fontDialogKeepsAFaceLeftAsItWas()
    {
        Fixture f;
        const QByteArray stored = sjis(QStringLiteral("HG丸ｺﾞｼｯｸM-PRO"));
        // This face is in neither font list. As the dialog returns it unchanged, it is not checked
        // again: no warning is scripted and the stored bytes stay as they are.
        f.label(7).fontName = stored;
        f.desktop.expectFont(FontChoice{QStringLiteral("HG丸ｺﾞｼｯｸM-PRO"), 0x0000FF, f.label(7).fontStyle,
                                        f.label(7).fontSize});
        f.session.chooseFixedFont();
        QCOMPARE(f.label(7).fontName, stored);
        QCOMPARE(f.label(7).textColor, 0x0000FF);
        f.session.undo();
        QCOMPARE(f.label(7).fontName, stored);
        QCOMPARE(f.label(7).textColor, Black);
        VERIFY_DESKTOP(f.desktop);
    }

    void colourButton()
    {
        Fixture f;
        f.session.selectFixedCaption(6);
        // Three visits to the colour dialog: dismissed, the present colour chosen again, and a new
        // colour. The first two must leave no undo step and no change report.
        f.desktop.expectColor(std::nullopt).expectColor(Black).expectColor(0xFF0000);
        f.session.chooseFixedTextColor();
        f.session.chooseFixedTextColor();
        QVERIFY(!f.available().undo);
        QCOMPARE(f.changes.count(), 0);
        f.session.chooseFixedTextColor();
        QCOMPARE(f.label(6).textColor, 0xFF0000);
        QCOMPARE(f.changes.count(), 1);
        f.session.undo();
        QCOMPARE(f.label(6).textColor, Black);
        VERIFY_DESKTOP(f.desktop);
    }

    void registeredTextsGoToTheCurrentSheetOnly()
    {
        Fixture f;
        f.doc.state.currentSheet = 2;
        // Works on a copy indexed by caption number, and the book stays as it was until the texts
        // are registered.
        FixedCaptionTexts texts = f.session.fixedCaptionTexts();
        QCOMPARE(texts[6], sjis("機　能"));
        texts[6].clear();
        texts[1] = sjis("めにゅう");
        // Two texts change, one of them to empty, yet the book reports a single change. Sheet 1
        // keeps its own caption 6.
        f.session.setFixedCaptionTexts(texts);
        QCOMPARE(f.label(6, 2).text, QByteArray());
        QCOMPARE(f.label(1, 2).text, sjis("めにゅう"));
        QCOMPARE(f.label(6, 1).text, sjis("機　能"));
        QCOMPARE(f.changes.count(), 1);
        QCOMPARE(f.shown.count(), 1);
        // Registering the same texts again writes nothing.
        f.session.setFixedCaptionTexts(texts);
        QCOMPARE(f.changes.count(), 1);
        // Registered texts do not enter the history, so there is nothing to undo even after the
        // first call, which did change the book.
        QVERIFY(!f.available().undo);
    }
};

QTEST_GUILESS_MAIN(TestFixedCaptions)
#include "test_fixedcaptions.moc"
