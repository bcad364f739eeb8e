// The recovery copy on the editor session alone: which commands write it and when, what removes
// it, the lock that keeps a running instance's copy to itself, and reading a copy back whole.
#include "editor/recoverycopy.h"
#include "editor/recoveryleftovers.h"
#include "editor/session.h"
#include "model/sheetbookfile.h"
#include "scripteddesktop.h"
#include "sessionfixture.h"
#include "testfiles.h"

#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <memory>

using namespace cs;
using K = cs::test::ScriptedDesktop::Kind;
using Script = std::function<void(EditorSession&)>;
// Lets Qt Test carry the functions in its data columns, since addColumn() and QFETCH need a type
// known to the meta-object system. It has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(Script)

namespace {

// Long enough to check that nothing is written at once, short enough to wait for in a test.
constexpr int DelayMs = 150;

// The writer is held by pointer so that a test can end it with reset() while the session and the
// folder live on, as if the instance had gone. After that copyBytes() must not be called until a
// new writer is set. The member order matters: the folder is set before the writer that uses it.
struct Fixture : test::SessionFixture {
    QString folder = dir.filePath(QStringLiteral("state/cardscriber"));
    std::unique_ptr<RecoveryCopy> copy = std::make_unique<RecoveryCopy>(session, folder, DelayMs);
    QByteArray copyBytes() const { return test::readFile(copy->files().copy); }
};

} // namespace

// Apart from the test of the folder name, each test has a Fixture with a state folder of its own,
// so copies left by one test are not found by another.
class TestRecoveryCopy : public QObject {
    Q_OBJECT
private slots:
    void theStateFolderFollowsXdg();
    void aCommandThatWritesTheBookIsCopiedAfterTheDelay_data();
    void aCommandThatWritesTheBookIsCopiedAfterTheDelay();
    void commandsThatLeaveTheBookAloneWriteNoCopy();
    void keepsChangingStillCopiesWithinTheLongestWait();
    void aBookEqualToAFileOrFreshRemovesTheCopy_data();
    void aBookEqualToAFileOrFreshRemovesTheCopy();
    void aRunningWritersCopyIsNeverFound();
    void aCopyRestoresByteIdenticalAndSaveProposesItsFile();
    void aDamagedCopyIsRefusedWhole_data();
    void aDamagedCopyIsRefusedWhole();
    void aWriteFailureOnlyWarns();
};

void TestRecoveryCopy::theStateFolderFollowsXdg()
{
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/tmp/st");
    QCOMPARE(recoveryFolder(), QStringLiteral("/tmp/st/cardscriber"));
    // An empty value and a relative path both lead to the default folder under the home directory.
    for (const QByteArray& value : {QByteArray(), QByteArray("relative/st")}) {
        qputenv("XDG_STATE_HOME", value);
        QCOMPARE(recoveryFolder(), QDir::homePath() + QStringLiteral("/.local/state/cardscriber"));
    }
    // If the variable was unset it is now set but empty, and the loop has shown that an empty
    // value leads to the default folder.
    qputenv("XDG_STATE_HOME", saved);
}

// Each row has two steps. The first builds the state that the command needs and may itself cause a
// copy; the second is the one command whose effect is measured.
void TestRecoveryCopy::aCommandThatWritesTheBookIsCopiedAfterTheDelay_data()
{
    QTest::addColumn<Script>("prepare");   // may write the copy already
    QTest::addColumn<Script>("command");
    auto nothing = [](EditorSession&) {};
    // Key 7 is the current one on a fresh sheet, and its record is keys[1], as numbering starts at
    // 7. Writing the book directly raises no signal, so this alone schedules no copy.
    auto textIn7 = [](EditorSession& s) { s.document().book.sheets[1].keys[1].line1 = "201"; };
    QTest::newRow("typed key text") << Script(nothing)
                                    << Script([](EditorSession& s) { s.commitKeyText(KeyLines{"abc", "2"}); });
    QTest::newRow("sheet name") << Script(nothing)
                                << Script([](EditorSession& s) { s.storeSheetName(QStringLiteral("総務")); });
    QTest::newRow("phone type") << Script(nothing)
                                << Script([](EditorSession& s) { s.choosePhoneType(PhoneType::Buttons30); });
    QTest::newRow("cut") << Script(textIn7) << Script([](EditorSession& s) { s.cut(); });
    // Another key is selected before pasting, since putting a text back over itself would change
    // nothing.
    QTest::newRow("paste") << Script([=](EditorSession& s) { textIn7(s); s.copy(); s.selectKey(8); })
                           << Script([](EditorSession& s) { s.paste(); });
    QTest::newRow("cut all") << Script(textIn7) << Script([](EditorSession& s) { s.cutAll(); });
    // Moving to sheet 3 gives the paste a target that differs from what was copied.
    QTest::newRow("paste all onto another sheet")
        << Script([=](EditorSession& s) { textIn7(s); s.copyAll(); s.document().state.currentSheet = 3; })
        << Script([](EditorSession& s) { s.pasteAll(); });
    QTest::newRow("paste format") << Script([](EditorSession& s) {
        s.document().book.sheets[1].keys[1].fontSize = 20;
        s.copyFormat();
        s.selectKey(9);
    }) << Script([](EditorSession& s) { s.pasteFormat(); });
    // The copy follows Undo back to the text typed before.
    QTest::newRow("undo") << Script([](EditorSession& s) {
        // Two texts are typed so that Undo ends at "abc" and not at the fresh book, where the copy
        // would be removed instead of written.
        s.commitKeyText(KeyLines{"abc", ""});
        s.commitKeyText(KeyLines{"def", ""});
    })
                          << Script([](EditorSession& s) { s.undo(); });
}

void TestRecoveryCopy::aCommandThatWritesTheBookIsCopiedAfterTheDelay()
{
    QFETCH(Script, prepare);
    QFETCH(Script, command);
    Fixture f;
    prepare(f.session);
    // A copy still waiting from the preparation is written now. Otherwise its timer could fire
    // later and pass for the work of the command.
    if (f.copy->pending())
        QVERIFY(f.copy->writeNow());
    const QByteArray before = f.copyBytes();
    const QByteArray unchanged = sheetBookBytes(f.doc.book);

    QSignalSpy changed(&f.session, &EditorSession::bookChanged);
    command(f.session);
    const QByteArray expected = sheetBookBytes(f.doc.book);
    // Guards the row itself: a command that leaves the bytes alike would prove nothing about the
    // copy.
    QVERIFY(expected != unchanged);
    QCOMPARE(changed.count(), 1);
    // Not at once: the copy waits for the user to pause.
    QVERIFY(f.copy->pending());
    QCOMPARE(f.copyBytes(), before);
    // The copy is due after 150 ms; the ten seconds are there for a slow machine and are not
    // normally used up.
    QTRY_COMPARE_WITH_TIMEOUT(f.copyBytes(), expected, 10000);
    // The origin names the file a book belongs to. This one was never saved or opened, so it is
    // empty.
    QCOMPARE(test::readFile(f.copy->files().origin), QByteArray());
    VERIFY_DESKTOP(f.desktop);
}

void TestRecoveryCopy::commandsThatLeaveTheBookAloneWriteNoCopy()
{
    Fixture f;
    QSignalSpy changed(&f.session, &EditorSession::bookChanged);
    f.session.selectKey(9);
    f.session.editKey(10);
    // Committing nothing, the empty text, the empty name and the type the sheet already has all
    // leave a fresh book as it is.
    f.session.commitKeyText(std::nullopt);
    f.session.commitKeyText(KeyLines{"", ""});
    f.session.storeSheetName(QString());
    f.session.choosePhoneType(PhoneType::Buttons18);
    f.session.copy();
    f.session.copyAll();
    f.session.copyFormat();
    f.session.deselect();
    // Pasting an empty key over an empty key changes nothing either.
    f.session.copy();
    f.session.paste();
    QCOMPARE(changed.count(), 0);
    QVERIFY(!f.copy->pending());
    // Twice the delay: a copy scheduled by mistake would be on disk by then.
    QTest::qWait(DelayMs * 2);
    QVERIFY(!QFileInfo::exists(f.copy->files().copy));
}

void TestRecoveryCopy::keepsChangingStillCopiesWithinTheLongestWait()
{
    Fixture f;
    // A delay of 200 ms and a longest wait of 600 ms. Changes every 50 ms keep starting the delay
    // afresh, so just the longest wait can cause the copy, after about twelve changes.
    f.copy = std::make_unique<RecoveryCopy>(f.session, f.folder, 200, 600);
    QElapsedTimer clock;
    clock.start();
    // A change every 50 ms, each one before the last one's delay is over.
    int n = 0;
    while (!QFileInfo::exists(f.copy->files().copy) && clock.elapsed() < 5000) {
        // The name is different each time, because storing the same name again is no change and
        // would let the delay run out.
        f.session.storeSheetName(QString::number(++n));
        QTest::qWait(50);
    }
    QVERIFY2(QFileInfo::exists(f.copy->files().copy), "a steady stream of changes postponed the copy for good");
}

void TestRecoveryCopy::aBookEqualToAFileOrFreshRemovesTheCopy_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("removed");
    QTest::newRow("new") << "new" << true;
    QTest::newRow("new cancelled") << "new cancelled" << false;
    QTest::newRow("open") << "open" << true;
    QTest::newRow("open of a missing file") << "open missing" << false;
    QTest::newRow("save") << "save" << true;
    QTest::newRow("save cancelled") << "save cancelled" << false;
    // Undo of the typing leaves the sheet name: still work to keep.
    QTest::newRow("undo, the name left") << "undo" << false;
    QTest::newRow("undo back to the fresh book") << "unname, undo" << true;
}

// Each row starts with one copy on disk and another waiting. A command that makes the copy
// needless must therefore delete the files and also stop the timer, or the copy would come back
// shortly after.
void TestRecoveryCopy::aBookEqualToAFileOrFreshRemovesTheCopy()
{
    QFETCH(QString, command);
    QFETCH(bool, removed);
    Fixture f;
    // This file holds the fresh book and is what the "open" row reads.
    QVERIFY(!writeSheetBook(f.path("a.tmr"), f.doc.book));
    f.session.commitKeyText(KeyLines{"abc", ""});
    QVERIFY(f.copy->writeNow());
    // Once more, so a copy is also waiting.
    f.session.storeSheetName(QStringLiteral("x"));
    QVERIFY(f.copy->pending());

    // The book holds unsaved changes: New and Open ask about them first.
    if (command == "new") {
        f.desktop.expect(K::ConfirmYesNoCancel, UnsavedQuestion, Answer::No);
        f.session.newBook();
    } else if (command == "new cancelled") {
        f.desktop.expect(K::ConfirmYesNoCancel, UnsavedQuestion, Answer::Cancel);
        f.session.newBook();
    } else if (command == "open") {
        f.desktop.expect(K::ConfirmYesNoCancel, UnsavedQuestion, Answer::No);
        f.desktop.expectFile(K::OpenFile, f.path("a.tmr")).expect(K::Information, "読込が終了しました。");
        f.session.openBook();
    } else if (command == "open missing") {
        // Answering No gives up the changes, but the open then fails and the book stays in memory,
        // so its copy must stay too.
        f.desktop.expect(K::ConfirmYesNoCancel, UnsavedQuestion, Answer::No);
        f.desktop.expectFile(K::OpenFile, f.path("none.tmr")).expect(K::Error, "ファイルが存在しません。");
        f.session.openBook();
    } else if (command == "undo") {
        f.session.undo();
    } else if (command == "unname, undo") {
        // Storing a sheet name is no step for Undo. The name is put back by hand, and the one Undo
        // then takes back the typed text, which leaves the book as it was at the start.
        f.session.storeSheetName(QString());
        f.session.undo();
    } else if (command == "save") {
        f.desktop.expectFile(K::SaveFile, f.path("b.tmr")).expect(K::Information, "保存が終了しました。");
        f.session.saveBook();
    } else {
        f.desktop.expectFile(K::SaveFile, std::nullopt);
        f.session.saveBook();
    }
    VERIFY_DESKTOP(f.desktop);
    const RecoveryFiles& files = f.copy->files();
    // The waiting copy, the three files and the lock stand or fall together, so one flag decides
    // all four checks.
    QCOMPARE(f.copy->pending(), !removed);
    QCOMPARE(QFileInfo::exists(files.copy), !removed);
    QCOMPARE(QFileInfo::exists(files.origin), !removed);
    QCOMPARE(QFileInfo::exists(files.lock), !removed);
    // Where the copy stays, the waiting one is still written and brings the file up to the current
    // book.
    if (!removed)
        QTRY_COMPARE_WITH_TIMEOUT(f.copyBytes(), sheetBookBytes(f.doc.book), 10000);
}

void TestRecoveryCopy::aRunningWritersCopyIsNeverFound()
{
    Fixture f;
    f.session.commitKeyText(KeyLines{"abc", ""});
    QVERIFY(f.copy->writeNow());
    // Taken by value, because the names are needed after the writer that owns them is gone.
    const RecoveryFiles files = f.copy->files();
    // The id plays another instance. The writer is alive and holds its lock, so its copy is not
    // offered.
    QVERIFY(findLeftoverCopies(f.folder, QStringLiteral("1-1")).empty());
    // A writer that ends without discarding its copy leaves it, as a crash does; the lock goes
    // with the writer.
    f.copy.reset();
    // Each entry found keeps the copy locked for as long as it exists, which is what hides it from
    // the search that follows.
    std::vector<LeftoverCopy> found = findLeftoverCopies(f.folder, QStringLiteral("1-1"));
    QCOMPARE(found.size(), std::size_t(1));
    QCOMPARE(found.front().files().copy, files.copy);
    // Taken while it is offered: a second starting instance does not see it.
    QVERIFY(findLeftoverCopies(f.folder, QStringLiteral("2-2")).empty());
    // Nor does an instance see its own.
    found.clear();
    // The entries were dropped first, so the lock is free and the empty result is due to the id
    // alone.
    QVERIFY(findLeftoverCopies(f.folder, RecoveryFiles::idOf(QFileInfo(files.copy).fileName())).empty());

    // A clean end leaves nothing behind.
    f.copy = std::make_unique<RecoveryCopy>(f.session, f.folder, DelayMs);
    QVERIFY(f.copy->writeNow());
    f.copy->discard();
    QStringList left{QFileInfo(files.copy).fileName(), QFileInfo(files.origin).fileName(), QFileInfo(files.lock).fileName()};
    left.sort();
    // The second writer has an id of its own. Discarding removes its files and leaves the three of
    // the first writer, which are all that is listed.
    QCOMPARE(QDir(f.folder).entryList(QDir::Files, QDir::Name), left);
}

void TestRecoveryCopy::aCopyRestoresByteIdenticalAndSaveProposesItsFile()
{
    Fixture f;
    f.desktop.expectFile(K::SaveFile, f.path("own.tmr")).expect(K::Information, "保存が終了しました。");
    f.session.saveBook();
    // Written directly, which raises no signal. The text typed next is what schedules the copy,
    // and the copy takes in the whole book.
    f.doc.book.sheets[40].keys[30].line2 = "\x91\x8D\x96\xB1"; // 総務, far from the first sheet
    // These codes are known to change when text is converted to Unicode and back, so they show
    // that the copy keeps the bytes themselves.
    f.session.commitKeyText(KeyLines{"\x87\x40", "\x81\x60"}); // ①, ～
    QVERIFY(f.copy->writeNow());
    const QByteArray written = f.copyBytes();
    QCOMPARE(written, sheetBookBytes(f.doc.book));
    f.copy.reset();

    // A second session with its own desktop plays the next start of the program; the first writer
    // had to end so that its lock is free.
    test::ScriptedDesktop desktop;
    EditorSession next(desktop.desktop());
    next.setTitle(QStringLiteral("T"));
    next.start();
    // Starts with a wrong caption on purpose: if the restore announced none, the comparison below
    // would fail.
    QString caption = QStringLiteral("T＜x.tmr＞");
    QObject::connect(&next, &EditorSession::captionChanged, [&](const QString& c) { caption = c; });
    // Must exist before the book is restored, because the signal from the restore is what makes it
    // write a copy.
    RecoveryCopy nextCopy(next, f.folder, DelayMs);
    std::vector<LeftoverCopy> found = findLeftoverCopies(f.folder, nextCopy.id());
    QCOMPARE(found.size(), std::size_t(1));
    QCOMPARE(found.front().originalPath(), f.path("own.tmr"));
    SheetBook book;
    QVERIFY(!found.front().read(book));
    QSignalSpy changed(&next, &EditorSession::bookChanged);
    next.restoreBook(std::move(book), found.front().originalPath());
    QCOMPARE(sheetBookBytes(next.document().book), written);
    // The caption names no file: the restored book differs from the one on disk and is not treated
    // as that file opened.
    QCOMPARE(caption, QStringLiteral("T"));
    // Restored work is unsaved work: it is copied again, as this instance's own.
    QCOMPARE(changed.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(test::readFile(nextCopy.files().copy), written, 10000);
    // The path is handed on to the new copy, so the book's file is still known if this instance
    // ends badly too.
    QCOMPARE(test::readFile(nextCopy.files().origin), f.path("own.tmr").toUtf8());
    desktop.expectFile(K::SaveFile, std::nullopt, f.path("own.tmr"));
    next.saveBook();
    VERIFY_DESKTOP(desktop);
}

void TestRecoveryCopy::aDamagedCopyIsRefusedWhole_data()
{
    // A value of 0 or more keeps that many bytes from the start, and -2 keeps all but the last
    // 100.
    QTest::addColumn<int>("keep");       // bytes of a good copy kept; -1 for none
    QTest::addColumn<QByteArray>("bytes");  // what the copy holds otherwise
    QTest::newRow("empty") << -1 << QByteArray();
    QTest::newRow("no book") << -1 << QByteArray("not a book\r\n");
    QTest::newRow("cut off in the first sheet") << 200 << QByteArray();
    QTest::newRow("cut off in the last sheet") << -2 << QByteArray();
    // The file begins like a real book, so its size is the reason for refusing it: it exceeds the
    // limit by the mark and the line end.
    QTest::newRow("too large") << -1 << QByteArray(FormatMark) + "\r\n" + QByteArray(MaxSheetBookFileBytes, 'x');
}

void TestRecoveryCopy::aDamagedCopyIsRefusedWhole()
{
    QFETCH(int, keep);
    QFETCH(QByteArray, bytes);
    Fixture f;
    f.session.commitKeyText(KeyLines{"abc", ""});
    QVERIFY(f.copy->writeNow());
    const QString copyPath = f.copy->files().copy;
    // Ends the writer before the file is damaged, so that it cannot write over the damage and its
    // lock is free for the search.
    f.copy.reset();
    const QByteArray good = test::readFile(copyPath);
    if (keep == -2)
        bytes = good.left(good.size() - 100);
    else if (keep >= 0)
        bytes = good.left(keep);
    QVERIFY(test::writeFile(copyPath, bytes));

    // A damaged copy is still found. Its contents are judged when it is read.
    std::vector<LeftoverCopy> found = findLeftoverCopies(f.folder, QStringLiteral("1-1"));
    QCOMPARE(found.size(), std::size_t(1));
    SheetBook book;
    // A value that a half-finished read would overwrite, so the comparison shows whether the
    // target was left alone.
    book.sheets[1].name = "untouched";
    const SheetBook before = book;
    const auto why = found.front().read(book);
    QVERIFY(why.has_value());
    QVERIFY(!why->isEmpty());
    QVERIFY(book == before);
    // Moves the copy out of the way under another name with its bytes intact, so that it is not
    // offered again but can still be looked at.
    const QString aside = found.front().setAside();
    QVERIFY(!aside.isEmpty());
    QCOMPARE(test::readFile(aside), bytes);
    // Releases the lock first. Otherwise the search would come back empty because of the lock and
    // not because the copy was set aside.
    found.clear();
    QVERIFY(findLeftoverCopies(f.folder, QStringLiteral("1-1")).empty());
}

void TestRecoveryCopy::aWriteFailureOnlyWarns()
{
    Fixture f;
    // The folder's place is taken by a file.
    QVERIFY(test::writeFile(f.dir.filePath(QStringLiteral("state")), "x"));
    f.session.commitKeyText(KeyLines{"abc", ""});
    // Has to be announced before the write. The test fails if the warning does not come, so this
    // checks the message as well as silencing it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("recovery copy .* was not written")));
    QVERIFY(!f.copy->writeNow());
    // No message was scripted: a failed copy must not interrupt the user with a dialog.
    VERIFY_DESKTOP(f.desktop);
}

QTEST_GUILESS_MAIN(TestRecoveryCopy)
#include "test_recoverycopy.moc"
