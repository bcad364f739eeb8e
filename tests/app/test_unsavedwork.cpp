// Unsaved work through the real main window: the mark in the title, the question before Quit, New
// and Open, the File menu's recent books, and files dropped on the window.
#include "app/filedrop.h"
#include "app/singleinstance.h"
#include "model/sheetbookfile.h"
#include "settings/recentbooks.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QGroupBox>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QThread>
#include <QUrl>
#include <QtTest>

using namespace cs;
using namespace cs::test;
using K = ScriptedDesktop::Kind;

namespace {

// Drives the main window against a scripted desktop: expected dialogs and their answers are queued
// first, then a command is triggered, and title, book and files on disk are compared. One table of
// replies serves the close, New and Open tests; script() turns a row into queued dialogs and
// checkSaved() turns the same row into the files that must result. Texts are matched by these
// constants, so they must equal the program's messages exactly. Cleanup has to close the window
// with a scripted answer, because closing asks a question even when nothing has changed.
const QString Title = QStringLiteral("カードスクライバ2008");
const QString Unsaved = QStringLiteral("変更が保存されていません。保存しますか？");
const QString Saved = QStringLiteral("保存が終了しました。");
const QString SaveFailed = QStringLiteral("ファイルの保存に失敗しました。");
const QString Loaded = QStringLiteral("読込が終了しました。");

// How the unsaved question is answered, and what the save behind はい does.
enum class Reply { Yes, YesNoFile, YesSaveFails, YesSaveCancelled, No, Cancel };

} // namespace

// Lets QTest::addColumn and QFETCH carry a Reply inside a QVariant. It has to stand at global
// scope, outside the unnamed namespace, because it specialises a Qt template.
Q_DECLARE_METATYPE(Reply)

class UnsavedWorkTest : public QObject {
    Q_OBJECT

    WindowFixture f;

    // The name is read as Latin-1, so a Japanese name must be built from f.folder directly, as the
    // 内線 folder further down is.
    QString file(const char* name) const { return f.folder->filePath(QString::fromLatin1(name)); }

    // Both dialogs are queued before the trigger, since the command asks for them while it runs. A
    // failed check here leaves only this helper; the calling test runs on.
    void saveAs(const QString& path)
    {
        f.desktop->expectFile(K::SaveFile, path).expect(K::Information, Saved);
        f.trigger(QStringLiteral("SaveAs1"));
        QVERIFY2(f.desktop->finished(), qPrintable(f.desktop->report()));
    }

    // Non-owning, and fetched anew at each use because some tests destroy the window and build
    // another; a pointer kept across that would dangle.
    TfrmPrint30* window() { return f.window.get(); }

    // A sheet name typed and stored, as leaving the name box does.
    void changeName(const QString& name)
    {
        // setText moves no focus, so nothing would store the name by itself; the explicit call
        // below takes the place of leaving the box.
        f.view().nameBox()->setText(name);
        window()->storeTypedSheetName();
    }

    // Scripts the answer to the unsaved question and what follows it; false when the command stops.
    bool script(Reply reply, bool hasFile)
    {
        // Expectations are queued in the order the user meets them: the question, the Save dialog
        // if there is one, then the closing message. The return value tells the caller whether the
        // command must carry on afterwards.
        switch (reply) {
        case Reply::Yes:
            f.desktop->expect(K::ConfirmYesNoCancel, Unsaved, Answer::Yes);
            // A book that already has a file is saved there without a dialog, so scripting one for
            // it would leave an expectation unmet.
            if (!hasFile)
                f.desktop->expectFile(K::SaveFile, file("saved.tmr"));
            f.desktop->expect(K::Information, Saved);
            return true;
        case Reply::YesNoFile:
            f.desktop->expect(K::ConfirmYesNoCancel, Unsaved, Answer::Yes)
                .expectFile(K::SaveFile, file("saved.tmr"))
                .expect(K::Information, Saved);
            return true;
        case Reply::YesSaveFails:
            // The folder "missing" is never created, so writing into it fails. The command must
            // then stop, or the unsaved change would be lost.
            f.desktop->expect(K::ConfirmYesNoCancel, Unsaved, Answer::Yes)
                .expectFile(K::SaveFile, file("missing/saved.tmr"))
                .expect(K::Error, SaveFailed);
            return false;
        case Reply::YesSaveCancelled:
            // An empty optional stands for a Save dialog closed without a choice. No message
            // follows it, and the command stops as it does for Cancel.
            f.desktop->expect(K::ConfirmYesNoCancel, Unsaved, Answer::Yes).expectFile(K::SaveFile, std::nullopt);
            return false;
        case Reply::No: f.desktop->expect(K::ConfirmYesNoCancel, Unsaved, Answer::No); return true;
        case Reply::Cancel: f.desktop->expect(K::ConfirmYesNoCancel, Unsaved, Answer::Cancel); return false;
        }
        // Each enumerator returns inside the switch; this covers the path the language still
        // allows for a value outside them.
        return false;
    }

    // Fills the rows for three tests, so a new row must make sense for close, New and Open alike.
    // The rows for No and Cancel use a book with a file, which lets checkSaved() prove that this
    // file was left as it was.
    void replies()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("hasFile");
        QTest::newRow("yes, to the book's own file") << Reply::Yes << true;
        QTest::newRow("yes, a new book through the Save dialog") << Reply::YesNoFile << false;
        QTest::newRow("yes, but the save fails") << Reply::YesSaveFails << false;
        QTest::newRow("yes, but the Save dialog is cancelled") << Reply::YesSaveCancelled << false;
        QTest::newRow("no") << Reply::No << true;
        QTest::newRow("cancel") << Reply::Cancel << true;
    }

    // Where the change ended up: in the book's file (own), in saved.tmr, or nowhere.
    void checkSaved(Reply reply, bool hasFile, const QByteArray& name)
    {
        const QString own = file("own.tmr");
        // Example: Yes with a file gives savedOwn true and savedNew false; YesNoFile gives the
        // reverse; No, Cancel and both broken saves give false for both.
        const bool savedOwn = reply == Reply::Yes && hasFile;
        const bool savedNew = reply == Reply::YesNoFile || (reply == Reply::Yes && !hasFile);
        SheetBook book;
        // own.tmr exists only in rows with a file, where it was saved before the name changed.
        // Finding the new name in it therefore proves a second save, and not finding it proves
        // there was none.
        if (QFile::exists(own)) {
            // The reader returns something that tests true on failure, hence the negation.
            QVERIFY(!readSheetBook(own, book));
            QCOMPARE(book.sheets[1].name == name, savedOwn);
        }
        // Checked in both directions: the file must also be absent when nothing should have been
        // saved there.
        QCOMPARE(QFile::exists(file("saved.tmr")), savedNew);
        if (savedNew) {
            QVERIFY(!readSheetBook(file("saved.tmr"), book));
            QCOMPARE(book.sheets[1].name, name);
        }
    }

    // A book with a change, tied to own.tmr or to no file.
    void changedBook(bool hasFile)
    {
        // The save comes before the change, so the file holds the book without the name and the
        // change counts as unsaved.
        if (hasFile)
            saveAs(file("own.tmr"));
        changeName(QStringLiteral("総務"));
        QVERIFY(window()->session().hasUnsavedChanges());
    }

    // Closes the window for good, whatever it holds.
    void closeForGood()
    {
        // A test may already have closed the window. Scripting an answer then would leave it
        // waiting for a question that never comes.
        if (!window()->isVisible())
            return;
        // The two cases need different scripts: unsaved work brings the three-way question,
        // answered No to discard it, while an unchanged book brings the plain quit question,
        // answered Yes.
        if (window()->session().hasUnsavedChanges())
            f.desktop->expect(K::ConfirmYesNoCancel, Unsaved, Answer::No);
        else
            f.desktop->expect(K::ConfirmYesNo, QStringLiteral("終了してもよろしいですか？"), Answer::Yes);
        window()->close();
    }

    // Plays a whole drag of one file: enter, move, drop. The drop is sent even if the earlier
    // steps were refused, so a test can see that it is refused as well.
    void drag(const QString& path, QPoint at, bool* entered, bool* dropped)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // The events go to the native window's QWindow, from where Qt passes them to the widget
        // under the point. That is why the positions must be in window coordinates.
        QWindow* handle = window()->windowHandle();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        *entered = enter.isAccepted() && move.isAccepted();
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &drop);
        *dropped = drop.isAccepted();
        // Handles whatever the drop left in the event queue, so the caller can check the outcome
        // at once. The mime data is a local and is still alive here.
        QCoreApplication::processEvents();
    }

    QPoint onSheet() const
    {
        // Takes the centre of the visible part of the scroll area, since the sheet itself may be
        // larger than what shows, and maps it to the window for drag().
        QWidget* sheet = f.view().sheetArea()->viewport();
        return sheet->mapTo(f.window.get(), sheet->rect().center());
    }
    QPoint offSheet() const
    {
        // The settings group lies beside the sheet, so its centre is a point in the window where a
        // picture has no sheet to land on.
        QWidget* group = f.view().settingsGroup();
        return group->mapTo(f.window.get(), group->rect().center());
    }

private slots:
    void init() { f.start(); }
    void cleanup()
    {
        // Must come before finish(), while the window and the scripted desktop still exist to ask
        // and answer the closing question.
        closeForGood();
        f.finish();
    }

    void titleMarksUnsavedChanges()
    {
        QCOMPARE(window()->windowTitle(), Title);
        changeName(QStringLiteral("総務"));
        // Without a file the mark stands before the whole title; once the book has one, it moves
        // inside the brackets, before the file name.
        QCOMPARE(window()->windowTitle(), QStringLiteral("*") + Title);
        saveAs(file("book.tmr"));
        QCOMPARE(window()->windowTitle(), Title + QStringLiteral("＜book.tmr＞"));
        f.doubleClickKey(7);
        typeText(QStringLiteral("経理"));
        // Clicking another key ends the edit on key 7, which is what turns the typed text into a
        // change of the book.
        f.clickKey(8);
        QCOMPARE(window()->windowTitle(), Title + QStringLiteral("＜*book.tmr＞"));
        // Undo back to the book as saved leaves nothing unsaved; Redo brings the change back.
        f.trigger(QStringLiteral("Undo1"));
        QCOMPARE(window()->windowTitle(), Title + QStringLiteral("＜book.tmr＞"));
        f.trigger(QStringLiteral("Redo1"));
        QCOMPARE(window()->windowTitle(), Title + QStringLiteral("＜*book.tmr＞"));
        // Redo has just made the book differ from its file again, so Open asks first; No discards
        // the change and the reloaded book carries no mark.
        f.desktop->expect(K::ConfirmYesNoCancel, Unsaved, Answer::No).expectFile(K::OpenFile, file("book.tmr"));
        f.desktop->expect(K::Information, Loaded);
        f.trigger(QStringLiteral("Open1"));
        QCOMPARE(window()->windowTitle(), Title + QStringLiteral("＜book.tmr＞"));
    }

    void singleInstanceFindsTheWindowWithUnsavedChanges()
    {
        // A title that is exactly the application title is the one the lookup finds.
        closeForGood();
        // The old window has to be closed and gone before the settings file is written, because
        // closing writes that file too and would overwrite the caption. The new window then reads
        // the caption as it starts.
        f.window.reset();
        QVERIFY(test::writeFile(QDir::current().filePath(QStringLiteral("Cardscriber.ini")),
                                QByteArray("[Print30]\r\nCaption=") + sjis(QStringLiteral("カードスクライバ")) + "\r\n"));
        f.window = std::make_unique<TfrmPrint30>(f.desktop->desktop());
        f.window->show();
        QCOMPARE(window()->windowTitle(), QStringLiteral("カードスクライバ"));
        changeName(QStringLiteral("総務"));
        QCOMPARE(window()->windowTitle(), QStringLiteral("*カードスクライバ"));
        const QString socket = QStringLiteral("cardscriber-unsaved-%1").arg(QCoreApplication::applicationPid());
        // The server is given the caption through a function rather than left with the window
        // title: the title now begins with "*" and would no longer equal the application title.
        InstanceServer server(window(), socket, [this] { return window()->session().caption(); });
        QVERIFY(server.isListening());
        window()->showMinimized();
        bool found = false;
        // The lookup blocks until it is answered, so it runs on another thread while QTRY_VERIFY
        // keeps this thread's event loop going for the server.
        std::unique_ptr<QThread> asker(QThread::create([&] { found = raiseRunningInstance(socket); }));
        asker->start();
        QTRY_VERIFY(asker->isFinished());
        QVERIFY(found);
        QVERIFY(!window()->isMinimized());
    }

    void closeAsksAboutUnsavedWork_data() { replies(); }
    void closeAsksAboutUnsavedWork()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, hasFile);
        if (hasFile)
            saveAs(file("own.tmr"));
        // Removed so that finding it after the close proves this close wrote it.
        QFile::remove(QDir::current().filePath(QStringLiteral("Cardscriber.ini")));
        // Typed into the name box and never left: the close button still counts it.
        f.view().nameBox()->setText(QStringLiteral("総務"));
        const bool goesOn = script(reply, hasFile);
        // close() returns whether the window accepted, so a stopped command shows up as false with
        // the window still visible.
        QCOMPARE(window()->close(), goesOn);
        VERIFY_DESKTOP(*f.desktop);
        QCOMPARE(window()->isVisible(), !goesOn);
        // The settings are written whatever the answer.
        QVERIFY(QFile::exists(QDir::current().filePath(QStringLiteral("Cardscriber.ini"))));
        checkSaved(reply, hasFile, sjis(QStringLiteral("総務")));
    }

    void closeWithoutChangesAsksTheQuitQuestion()
    {
        saveAs(file("own.tmr"));
        // The answer No keeps the window open, and cleanup then closes it with a second,
        // separately scripted question.
        f.desktop->expect(K::ConfirmYesNo, QStringLiteral("終了してもよろしいですか？"), Answer::No);
        QVERIFY(!window()->close());
        VERIFY_DESKTOP(*f.desktop);
    }

    void newAsksAboutUnsavedWork_data() { replies(); }
    void newAsksAboutUnsavedWork()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, hasFile);
        changedBook(hasFile);
        const bool goesOn = script(reply, hasFile);
        f.trigger(QStringLiteral("New1"));
        VERIFY_DESKTOP(*f.desktop);
        // A name is left in sheet 1 only if the old book is still there, so an empty one means New
        // went through.
        QCOMPARE(f.doc().book.sheets[1].name.isEmpty(), goesOn);
        // When New stops, the old title stays with its mark: "＜*own.tmr＞" for Cancel on a saved
        // book, a leading "*" for a failed or cancelled save of a book without a file.
        QCOMPARE(window()->windowTitle(), goesOn ? Title
                                                 : hasFile ? Title + QStringLiteral("＜*own.tmr＞")
                                                           : QStringLiteral("*") + Title);
        checkSaved(reply, hasFile, sjis(QStringLiteral("総務")));
    }

    void openAsksAboutUnsavedWork_data() { replies(); }
    void openAsksAboutUnsavedWork()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, hasFile);
        SheetBook other;
        DocumentState state;
        resetBook(other, state);
        other.sheets[1].name = "other";
        // Written straight to disk, past the window, so the session and its own file are not
        // touched by preparing the book to open.
        QVERIFY(!writeSheetBook(file("other.tmr"), other));
        changedBook(hasFile);
        const bool goesOn = script(reply, hasFile);
        // The Open dialog is scripted only if the question lets the command through; a stopped
        // Open must not reach it.
        if (goesOn)
            f.desktop->expectFile(K::OpenFile, file("other.tmr")).expect(K::Information, Loaded);
        f.click(QStringLiteral("ToolButton112"));
        VERIFY_DESKTOP(*f.desktop);
        QCOMPARE(f.doc().book.sheets[1].name, goesOn ? QByteArray("other") : sjis(QStringLiteral("総務")));
        checkSaved(reply, hasFile, sjis(QStringLiteral("総務")));
    }

    void recentBooksNewestFirstAtMostEight()
    {
        auto* menu = f.find<QMenu>(QStringLiteral("RecentFiles1"));
        // With no books to list, the menu is disabled rather than empty.
        QVERIFY(!menu->isEnabled());
        QStringList saved;
        // Nine saves against a limit of eight: b1 falls off the end at the ninth.
        for (int n = 1; n <= 9; ++n) {
            saved.prepend(file(QStringLiteral("b%1.tmr").arg(n).toLatin1().constData()));
            saveAs(saved.front());
        }
        // Opening the third newest brings it to the top.
        f.desktop->expectFile(K::OpenFile, saved.at(2)).expect(K::Information, Loaded);
        f.trigger(QStringLiteral("Open1"));
        // The list was b9, b8, b7 and so on down to b1. Opening b7 makes it b7, b9, b8, b6 and on;
        // dropping b1 leaves the eight expected names.
        saved.move(2, 0);
        saved.removeLast();
        QVERIFY(menu->isEnabled());
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), RecentBooksMax);
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items.at(i)->objectName(), QStringLiteral("RecentFile%1").arg(i + 1));
            QCOMPARE(items.at(i)->text(), QStringLiteral("&%1 %2").arg(i + 1).arg(saved.at(i)));
        }
        // The stored list is compared as well as the menu, since the next run can only know what
        // was written.
        QCOMPARE(readRecentBooks(QDir::currentPath() + u'/'), saved);
        // The next run lists them again.
        closeForGood();
        f.window.reset();
        f.window = std::make_unique<TfrmPrint30>(f.desktop->desktop());
        f.window->show();
        QCOMPARE(window()->session().recentBooks(), saved);
        QCOMPARE(f.find<QMenu>(QStringLiteral("RecentFiles1"))->actions().size(), RecentBooksMax);
    }

    void recentBookOpensAfterTheQuestionAndAMissingOneGoes()
    {
        saveAs(file("a.tmr"));
        saveAs(file("b.tmr"));
        changeName(QStringLiteral("総務"));
        auto* menu = f.find<QMenu>(QStringLiteral("RecentFiles1"));
        f.desktop->expect(K::ConfirmYesNoCancel, Unsaved, Answer::Cancel);
        // The list is b, a at this point, so index 1 is a.tmr. After Cancel the open book and its
        // mark must be unchanged.
        menu->actions().at(1)->trigger();
        QCOMPARE(window()->windowTitle(), Title + QStringLiteral("＜*b.tmr＞"));
        f.desktop->expect(K::ConfirmYesNoCancel, Unsaved, Answer::No).expect(K::Information, Loaded);
        menu->actions().at(1)->trigger();
        VERIFY_DESKTOP(*f.desktop);
        QCOMPARE(window()->windowTitle(), Title + QStringLiteral("＜a.tmr＞"));
        QCOMPARE(window()->session().recentBooks(), QStringList({file("a.tmr"), file("b.tmr")}));

        // Opening a.tmr moved it to the top, so index 1 now means b.tmr. The book was just loaded
        // and has no changes, so the error comes without a question before it.
        QVERIFY(QFile::remove(file("b.tmr")));
        f.desktop->expect(K::Error, QStringLiteral("ファイルが存在しません。最近使ったファイルの一覧から外します。\n")
                                        + file("b.tmr"));
        menu->actions().at(1)->trigger();
        QCoreApplication::processEvents();
        VERIFY_DESKTOP(*f.desktop);
        QCOMPARE(window()->windowTitle(), Title + QStringLiteral("＜a.tmr＞"));
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(readRecentBooks(QDir::currentPath() + u'/'), QStringList{file("a.tmr")});
    }

    void recentBooksKeepTheRestOfTheSettingsFile()
    {
        const QString ini = QDir::current().filePath(QStringLiteral("Cardscriber2.ini"));
        // Mixes line endings, a comment and Shift-JIS bytes on purpose: a writer that parsed the
        // file and wrote it out anew would alter some of them, and the byte comparison below would
        // show it.
        const QByteArray before = "; \x83\x81\x83\x82\n[Naisen]\r\nTop=5\r\nCaption=" + sjis(QStringLiteral("一覧")) + "\n";
        QVERIFY(test::writeFile(ini, before));
        const QString folder = f.folder->filePath(QStringLiteral("内線"));
        QVERIFY(QDir().mkpath(folder));
        saveAs(folder + QStringLiteral("/a.tmr"));
        saveAs(file("b.tmr"));
        const QByteArray after = test::readFile(ini);
        QVERIFY2(after.startsWith(before), after.constData());
        // The new section must be the only addition, newest book first, with paths in Shift-JIS
        // like the rest of the file.
        QCOMPARE(after.mid(before.size()), "[RecentFiles]\r\nFile1=" + sjis(file("b.tmr")) + "\r\nFile2="
                                               + sjis(folder + QStringLiteral("/a.tmr")) + "\r\n");
    }

    void droppedBookOpensAfterTheQuestion()
    {
        saveAs(file("a.tmr"));
        changeName(QStringLiteral("総務"));
        bool entered = false;
        bool dropped = false;
        // No Open dialog is scripted, because the drop itself supplies the path.
        f.desktop->expect(K::ConfirmYesNoCancel, Unsaved, Answer::No).expect(K::Information, Loaded);
        drag(file("a.tmr"), offSheet(), &entered, &dropped);
        QVERIFY(entered);
        QVERIFY(dropped);
        VERIFY_DESKTOP(*f.desktop);
        // a.tmr was saved before the name was typed, so an empty name shows that the file was
        // really read again, though it was already the open book.
        QVERIFY(f.doc().book.sheets[1].name.isEmpty());
        QCOMPARE(window()->windowTitle(), Title + QStringLiteral("＜a.tmr＞"));
    }

    void droppedPictureBecomesTheBackground_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        // The upper-case ending checks that the extension is matched without regard to case.
        QTest::newRow("bitmap") << "sheet.BMP" << "BMP";
        QTest::newRow("jpeg") << "photo.jpeg" << "JPEG";
        QTest::newRow("jpg") << "photo.jpg" << "JPEG";
    }
    void droppedPictureBecomesTheBackground()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = f.folder->filePath(name);
        QVERIFY(picture.save(path, format.toLatin1().constData()));
        bool entered = false;
        bool dropped = false;
        // Beside the sheet a picture is refused.
        drag(path, offSheet(), &entered, &dropped);
        QVERIFY(!entered);
        QVERIFY(!dropped);
        QVERIFY(f.doc().sheet().backgroundImageFile.isEmpty());
        drag(path, onSheet(), &entered, &dropped);
        QVERIFY(entered);
        QVERIFY(dropped);
        QCOMPARE(f.doc().sheet().backgroundImageFile, sjis(path));
        const QRgb shown = window()->session().sheetPicture().pixel(0, 0);
        // JPEG is lossy, so red is checked within bounds instead of as an exact colour.
        QVERIFY2(qRed(shown) > 200 && qGreen(shown) < 60 && qBlue(shown) < 60, qPrintable(QString::number(shown, 16)));
        QVERIFY(window()->windowTitle().startsWith(u'*'));
    }

    void droppedPictureThatCannotBeReadSaysSo()
    {
        const QString path = file("broken.jpg");
        // The name passes as a JPEG but the content is not one, so the fault appears only on
        // reading; the sheet must then keep its empty background.
        QVERIFY(test::writeFile(path, "no picture"));
        f.desktop->expect(K::ApplicationError);
        bool entered = false;
        bool dropped = false;
        drag(path, onSheet(), &entered, &dropped);
        VERIFY_DESKTOP(*f.desktop);
        QVERIFY(f.doc().sheet().backgroundImageFile.isEmpty());
    }

    void otherFilesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("text") << "notes.txt";
        // A real image type, but not one of the picture endings the window takes.
        QTest::newRow("png") << "picture.png";
        QTest::newRow("no extension") << "book";
    }
    void otherFilesAreRefused()
    {
        QFETCH(QString, name);
        const QString path = f.folder->filePath(name);
        QVERIFY(test::writeFile(path, "x"));
        for (const QPoint at : {onSheet(), offSheet()}) {
            // Both flags start as true, so the false expected below can only come from drag().
            bool entered = true;
            bool dropped = true;
            drag(path, at, &entered, &dropped);
            QVERIFY(!entered);
            QVERIFY(!dropped);
        }
        VERIFY_DESKTOP(*f.desktop);
        QCOMPARE(window()->windowTitle(), Title);
    }

    void severalFilesAreRefused()
    {
        QMimeData data;
        // Neither file exists; the decision rests on the number of URLs, not on the disk. The
        // second case has a single URL with the right ending, refused because it is not a local
        // file.
        data.setUrls({QUrl::fromLocalFile(file("a.tmr")), QUrl::fromLocalFile(file("b.tmr"))});
        QCOMPARE(droppedFile(&data).kind, DroppedFile::None);
        data.setUrls({QUrl(QStringLiteral("https://example.com/a.tmr"))});
        QCOMPARE(droppedFile(&data).kind, DroppedFile::None);
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The moc include after
// it is needed because a Q_OBJECT class is defined in this source file instead of a header.
QTEST_MAIN(UnsavedWorkTest)
#include "test_unsavedwork.moc"
