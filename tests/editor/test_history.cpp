// Undo and Redo of many steps on the editor session: every kind of change taken back and made
// again, long runs back and forth with the oldest step falling off, mixed with the clipboard and
// format copy; the history emptied by New and Open and kept by Save; what Undo and Redo offer.
#include "cp932text.h"
#include "editor/session.h"
#include "scripteddesktop.h"
#include "testfiles.h"

#include <QSignalSpy>
#include <QtTest>

using namespace cs;
using K = cs::test::ScriptedDesktop::Kind;
using test::sjis;

namespace {

const QString Gothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString Mincho = QStringLiteral("ＭＳ 明朝");

struct Fixture {
    test::ScriptedDesktop desktop;
    EditorSession session{desktop.desktop()};
    EditorDocument& doc = session.document();
    QSignalSpy changes{&session, &EditorSession::bookChanged};
    QTemporaryDir dir;
    Fixture()
    {
        session.setTitle(QStringLiteral("T"));
        session.setPrinterFonts({{Gothic, Mincho}, {Gothic, Mincho}});
        session.start();
        for (int s = 1; s <= 2; ++s)
            for (int k = 1; k <= KeyCount; ++k)
                doc.book.sheets[s].keys[k].line1 = "s" + QByteArray::number(s) + "k" + QByteArray::number(k);
        doc.book.sheets[1].keys[2].fontStyle = FontStyle::Bold;
        doc.book.sheets[1].keys[2].backColor = 0x00FFFF;
        doc.book.sheets[2].phoneType = PhoneType::Buttons30;
    }
    const EditHistory& history() const { return session.history(); }
    const EditAvailability& available() const { return session.clipboard().availability(); }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // One command of the table, by name.
    void run(const QString& command)
    {
        EditorSession& s = session;
        if (command == "copy") s.copy();
        else if (command == "cut") s.cut();
        else if (command == "paste") s.paste();
        else if (command == "copyAll") s.copyAll();
        else if (command == "cutAll") s.cutAll();
        else if (command == "pasteAll") s.pasteAll();
        else if (command == "copyFormat") s.copyFormat();
        else if (command == "pasteFormat") s.pasteFormat();
        else if (command == "select8") s.selectKey(8);
        else if (command == "sheet1") s.switchToSheet(1);
        else if (command == "sheet2") s.switchToSheet(2);
        else if (command == "text") s.commitKeyText(KeyLines{"typed", "line"});
        else if (command == "backColor") { desktop.expectColor(0x112233); s.chooseKeyBackColor(); }
        else if (command == "textColor") { desktop.expectColor(0x332211); s.chooseKeyTextColor(); }
        else if (command == "fontDialog") { desktop.expectFont(FontChoice{Mincho, 0x0000FF, FontStyle::Italic, 20}); s.chooseKeyFont(); }
        else if (command == "fontName") s.setKeyFontName(Mincho);
        else if (command == "fontSize") { s.setKeyFontSize("1"); s.setKeyFontSize("12"); }
        else if (command == "enlarge") s.enlargeKeyFont();
        else if (command == "bold") s.toggleBold();
        else if (command == "alignLeft") s.alignLeft();
        else if (command == "layoutTop") s.layoutTop();
        else if (command == "caption9") s.selectFixedCaption(9);
        else if (command == "captionFontName") s.setFixedFontName(Mincho);
        else if (command == "captionFontSize") s.setFixedFontSize("18");
        else if (command == "captionFont") { desktop.expectFont(FontChoice{Mincho, 0x00FF00, FontStyle::Bold, 16}); s.chooseFixedFont(); }
        else if (command == "captionColor") { desktop.expectColor(0x0000FF); s.chooseFixedTextColor(); }
        else if (command == "sheetList") {
            QVERIFY(test::writeFile(path("list.csv"), sjis(QStringLiteral("シート,シート名,電話機種類,キー,1行目,2行目\r\n"
                                                                             "3,営業,30,,,\r\n"
                                                                             "3,,,25,田中,内線201\r\n"))));
            desktop.expectFile(K::OpenFile, path("list.csv")).expect(K::Information);
            s.importSheetList();
        } else QFAIL(qPrintable("unknown command " + command));
    }
};

// Clipboard availability alone, without Undo and Redo.
EditAvailability pasteState(EditAvailability a)
{
    a.undo = a.redo = false;
    return a;
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void everyKindBackAndForth_data();
    void everyKindBackAndForth();
    void manyStepsWithTheClipboard();
    void aNewChangeDropsTheRedo();
    void availabilityFollowsTheHistory();
    void newAndOpenEmptyTheHistoryAndSaveKeepsIt();
    void aCancelledNewKeepsTheHistory();
    void steppingBackToTheSavedBookLeavesNothingUnsaved_data();
    void steppingBackToTheSavedBookLeavesNothingUnsaved();
};

void TestHistory::everyKindBackAndForth_data()
{
    QTest::addColumn<QString>("setup");   // commands run first, their steps not looked at
    QTest::addColumn<QString>("change");  // the one command that makes the step
    QTest::newRow("cut") << "" << "cut";
    QTest::newRow("paste") << "copy,select8" << "paste";
    QTest::newRow("cut all") << "" << "cutAll";
    QTest::newRow("paste all, other phone type") << "sheet2,copyAll,sheet1,select8" << "pasteAll";
    QTest::newRow("paste all onto another sheet") << "copyAll,sheet2" << "pasteAll";
    QTest::newRow("format paste") << "select8,copyFormat,sheet2" << "pasteFormat";
    QTest::newRow("text") << "" << "text";
    QTest::newRow("background colour") << "" << "backColor";
    QTest::newRow("text colour") << "" << "textColor";
    QTest::newRow("font dialog") << "" << "fontDialog";
    QTest::newRow("font name") << "" << "fontName";
    QTest::newRow("typed size") << "" << "fontSize";
    QTest::newRow("enlarge") << "" << "enlarge";
    QTest::newRow("bold") << "" << "bold";
    QTest::newRow("alignment") << "" << "alignLeft";
    QTest::newRow("layout") << "" << "layoutTop";
    QTest::newRow("caption font name") << "caption9" << "captionFontName";
    QTest::newRow("caption size") << "caption9" << "captionFontSize";
    QTest::newRow("caption font dialog") << "" << "captionFont";
    QTest::newRow("caption colour") << "caption9" << "captionColor";
    QTest::newRow("sheet list") << "" << "sheetList";
}

void TestHistory::everyKindBackAndForth()
{
    QFETCH(QString, setup);
    QFETCH(QString, change);
    Fixture f;
    for (const QString& c : setup.split(u',', Qt::SkipEmptyParts))
        f.run(c);
    const SheetBook before = f.doc.book;
    const std::size_t steps = f.history().undoSteps();
    f.changes.clear();
    f.run(change);
    const SheetBook after = f.doc.book;
    QVERIFY(!(after == before));
    QCOMPARE(f.history().undoSteps(), steps + 1);
    QVERIFY(f.changes.count() >= 1);
    const EditAvailability clipboard = pasteState(f.available());

    for (int round = 0; round < 2; ++round) {
        f.changes.clear();
        f.session.undo();
        QVERIFY(f.doc.book == before);
        QCOMPARE(f.changes.count(), 1);
        QVERIFY(f.available().redo);
        f.session.redo();
        QVERIFY(f.doc.book == after);
        QCOMPARE(f.changes.count(), 2);
        QVERIFY(!f.available().redo);
        // Undo and Redo leave the clipboard as the change left it.
        QCOMPARE(pasteState(f.available()), clipboard);
    }
    VERIFY_DESKTOP(f.desktop);
}

void TestHistory::manyStepsWithTheClipboard()
{
    Fixture f;
    QList<SheetBook> books{f.doc.book};
    constexpr int Changes = 130;
    for (int i = 0; i < Changes; ++i) {
        const int position = 7 + i % 18;
        f.session.selectKey(position);
        switch (i % 6) {
        case 0: f.session.commitKeyText(KeyLines{"t" + QByteArray::number(i), {}}); break;
        case 1: f.session.toggleBold(); break;
        case 2:
            f.session.copy();
            f.session.selectKey(7 + (i + 5) % 18);
            f.session.paste();
            break;
        case 3:
            f.session.copyFormat();
            f.session.selectKey(7 + (i + 7) % 18);
            f.session.pasteFormat();
            break;
        case 4: {
            f.session.selectFixedCaption(5 + i % 6);
            const int size = f.doc.sheet().fixedLabels[f.doc.state.currentFixedLabel].fontSize;
            f.session.setFixedFontSize(QString::number(size % 60 + 1));
            break;
        }
        default: f.session.cutAll(); break;
        }
        QCOMPARE(f.history().undoSteps(), std::min<std::size_t>(i + 1, EditHistory::Limit));
        books << f.doc.book;
    }
    const EditAvailability clipboard = pasteState(f.available());

    // Back through the last hundred changes; the older ones have fallen off.
    for (int j = 1; j <= int(EditHistory::Limit); ++j) {
        QVERIFY(f.available().undo);
        f.session.undo();
        QVERIFY2(f.doc.book == books[Changes - j], qPrintable(QString::number(j)));
    }
    QVERIFY(!f.available().undo);
    f.session.undo();
    QVERIFY(f.doc.book == books[Changes - int(EditHistory::Limit)]);
    QCOMPARE(pasteState(f.available()), clipboard);

    // Forward again half way, back a little, and forward to the end.
    for (int j = 1; j <= 50; ++j)
        f.session.redo();
    QVERIFY(f.doc.book == books[Changes - 50]);
    for (int j = 1; j <= 10; ++j)
        f.session.undo();
    QVERIFY(f.doc.book == books[Changes - 60]);
    while (f.available().redo)
        f.session.redo();
    QVERIFY(f.doc.book == books[Changes]);
    QCOMPARE(f.history().redoSteps(), std::size_t(0));

    // The clipboard still holds what was copied last: pasted after a few undos, it drops the rest.
    for (int j = 1; j <= 3; ++j)
        f.session.undo();
    f.session.copy();
    const KeyCell copied = f.session.selectedKey();
    f.session.selectKey(9);
    f.session.paste();
    QCOMPARE(f.session.selectedKey(), copied);
    QVERIFY(!f.available().redo);
    QCOMPARE(f.history().undoSteps(), EditHistory::Limit - 2);
}

void TestHistory::aNewChangeDropsTheRedo()
{
    Fixture f;
    f.session.toggleBold();
    f.session.alignLeft();
    f.session.undo();
    f.session.undo();
    QCOMPARE(f.history().redoSteps(), std::size_t(2));
    f.session.layoutTop();
    QCOMPARE(f.history().redoSteps(), std::size_t(0));
    QVERIFY(!f.available().redo);
    f.session.redo();  // nothing to make again: the book stays
    QCOMPARE(f.session.selectedKey().fontStyle, FontStyle::Plain);
    QCOMPARE(f.session.selectedKey().alignment, TextAlignment::Center);
    QCOMPARE(f.session.selectedKey().layout, TextLayout::Top);
}

void TestHistory::availabilityFollowsTheHistory()
{
    Fixture f;
    QList<QPair<bool, bool>> reported;
    QObject::connect(&f.session, &EditorSession::availabilityChanged,
                     [&](const EditAvailability& a) { reported << qMakePair(a.undo, a.redo); });
    f.session.toggleBold();
    f.session.toggleItalic();
    f.session.undo();
    f.session.undo();
    f.session.redo();
    f.session.redo();
    using P = QPair<bool, bool>;
    QCOMPARE(reported, (QList<P>{P(true, false), P(true, true), P(false, true), P(true, true), P(true, false)}));
}

void TestHistory::newAndOpenEmptyTheHistoryAndSaveKeepsIt()
{
    Fixture f;
    f.session.toggleBold();
    f.session.alignLeft();
    f.session.undo();
    const QString file = f.path("book.tmr");
    f.desktop.expectFile(K::SaveFile, file).expect(K::Information, QStringLiteral("保存が終了しました。"));
    f.session.saveBook();
    QCOMPARE(f.history().undoSteps(), std::size_t(1));
    QCOMPARE(f.history().redoSteps(), std::size_t(1));
    QVERIFY(f.available().undo && f.available().redo);

    f.desktop.expectFile(K::OpenFile, file).expect(K::Information, QStringLiteral("読込が終了しました。"));
    f.session.openBook();
    QCOMPARE(f.history().undoSteps() + f.history().redoSteps(), std::size_t(0));
    QVERIFY(!f.available().undo && !f.available().redo);
    const SheetBook opened = f.doc.book;
    f.session.undo();
    QVERIFY(f.doc.book == opened);

    f.session.toggleBold();
    f.session.undo();
    // Undo took the book back to the file as read: New has nothing unsaved to ask about.
    f.desktop.expect(K::ConfirmOkCancel, QStringLiteral("新規作成しますか？"), Answer::Ok);
    f.session.newBook();
    QCOMPARE(f.history().undoSteps() + f.history().redoSteps(), std::size_t(0));
    QVERIFY(!f.available().undo && !f.available().redo);
    VERIFY_DESKTOP(f.desktop);
}

void TestHistory::aCancelledNewKeepsTheHistory()
{
    Fixture f;
    f.session.toggleBold();
    f.desktop.expect(K::ConfirmYesNoCancel, QStringLiteral("変更が保存されていません。保存しますか？"), Answer::Cancel);
    f.session.newBook();
    QVERIFY(f.available().undo);
    f.session.undo();
    QCOMPARE(f.session.selectedKey().fontStyle, FontStyle::Plain);
    VERIFY_DESKTOP(f.desktop);
}

void TestHistory::steppingBackToTheSavedBookLeavesNothingUnsaved_data()
{
    // Commands, and after each whether the book has unsaved changes ('1') or not ('0').
    QTest::addColumn<QString>("commands");
    QTest::addColumn<QString>("unsaved");
    QTest::newRow("one step back and forth") << "save,bold,undo,redo,undo" << "01010";
    QTest::newRow("several steps") << "save,bold,alignLeft,text,undo,undo,undo" << "0111110";
    QTest::newRow("redo up to the save") << "bold,save,undo,redo" << "1010";
    QTest::newRow("a whole-book step") << "save,sheetList,undo" << "010";
    QTest::newRow("paste that wrote nothing, then a change") << "save,copy,paste,bold,undo" << "00010";
    // A sheet name is no step of the history: stepping back over the bold keeps it unsaved.
    QTest::newRow("sheet name beside the steps") << "save,name,bold,undo,undo" << "01111";
    QTest::newRow("sheet name typed back") << "save,name,bold,unname,undo" << "01110";
    QTest::newRow("a step past the save dropped") << "save,bold,undo,alignLeft,undo" << "01010";
    // Restored work is held by no file: however far back, it stays unsaved.
    QTest::newRow("restored work") << "restore,bold,undo" << "111";
}

void TestHistory::steppingBackToTheSavedBookLeavesNothingUnsaved()
{
    QFETCH(QString, commands);
    QFETCH(QString, unsaved);
    Fixture f;
    QSignalSpy clean(&f.session, &EditorSession::bookClean);
    const QStringList list = commands.split(u',');
    QCOMPARE(list.size(), unsaved.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString& command = list[i];
        if (command == "save") {
            f.desktop.expectFile(K::SaveFile, f.path("book.tmr"));
            if (QFileInfo::exists(f.path("book.tmr")))
                f.desktop.expect(K::ConfirmOkCancel, QStringLiteral("既にファイルが存在します。上書きしますか？"), Answer::Ok);
            f.desktop.expect(K::Information, QStringLiteral("保存が終了しました。"));
            f.session.saveBook();
        } else if (command == "undo") {
            f.session.undo();
        } else if (command == "redo") {
            f.session.redo();
        } else if (command == "name") {
            f.session.storeSheetName(QStringLiteral("営業"));
        } else if (command == "unname") {
            f.session.storeSheetName(QString());
        } else if (command == "restore") {
            SheetBook restored = f.doc.book;
            restored.sheets[3].name = "kept";
            f.session.restoreBook(restored, QString());
        } else {
            f.run(command);
        }
        const bool expected = unsaved[i] == u'1';
        QVERIFY2(f.session.hasUnsavedChanges() == expected, qPrintable(QStringLiteral("after %1 (%2)").arg(command).arg(i + 1)));
        QCOMPARE(f.session.windowCaption().contains(u'*'), expected);
    }
    // The recovery copy hears that nothing is left to keep.
    if (!unsaved.endsWith(u'1'))
        QVERIFY(!clean.isEmpty());
    VERIFY_DESKTOP(f.desktop);
}

QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
