// The background picture commands on the editor session alone: choosing, removing and placing a
// picture, their messages, and pictures found beside a book whose stored paths name nothing here.
#include "cp932text.h"
#include "editor/session.h"
#include "model/sheetbookfile.h"
#include "render/sheetpicture.h"
#include "scripteddesktop.h"
#include "sessionfixture.h"
#include "testfiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace cs;
using K = cs::test::ScriptedDesktop::Kind;

namespace {

// Writes real picture files into the test's folder, because the session loads pictures from disk
// by path. A single colour lets a test judge the result by a few pixels, whatever stretching or
// tiling did to it.
struct Fixture : test::SessionFixture {
    // A picture of one colour written in the format its name says.
    QString picture(const char* name, QSize size, QColor colour, const char* format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString p = path(name);
        // The format argument decides the contents, whatever the name ends in, which lets a test
        // put a bitmap under a .jpg name. A failed write gives an empty string, which callers can
        // check before using the path.
        return image.save(p, format) ? p : QString();
    }
};

// The book keeps picture paths as CP932 bytes, so tests encode a path before storing or comparing
// it. The value is taken without a check: the path must be one that CP932 can express.
QByteArray bytes(const QString& path)
{
    return cp932::encode(path).value();
}

} // namespace

// Each test builds its own Fixture and so has its own folder, book and script. Tests often write
// the sheet's fields directly, which raises no signal and loads no picture; showWholeSheet() or a
// command then makes the session look at them.
class TestPictureCommands : public QObject {
    Q_OBJECT
private slots:
    void choosingAPicture_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("placement");
        QTest::addColumn<QSize>("shownSize");
        QTest::newRow("bitmap, stretched at its own size") << "SHEET.BMP" << 0 << QSize(100, 50);
        // Tiling fills the size of the blank picture, 458 by 880, whatever the size of the file.
        // Stretching a small picture leaves it at its own 100 by 50.
        QTest::newRow("jpeg, tiled over the blank size") << "PHOTO.JPG" << 1 << QSize(458, 880);
        QTest::newRow(".jpeg is a jpeg") << "photo.jpeg" << 0 << QSize(100, 50);
    }

    void choosingAPicture()
    {
        QFETCH(QString, file);
        QFETCH(int, placement);
        QFETCH(QSize, shownSize);
        Fixture f;
        // The comparison respects case, so just SHEET.BMP is written as a bitmap and both other
        // names as JPEG.
        const bool bmp = file.endsWith(QStringLiteral("BMP"));
        const QString p = f.picture(file.toUtf8().constData(), QSize(100, 50), Qt::green, bmp ? "BMP" : "JPG");
        QVERIFY(!p.isEmpty());
        f.doc.sheet().imagePlacement = ImagePlacement(placement);
        // The editor is opened before the spies exist, so they see what choosing a picture does
        // and nothing of the preparation.
        f.session.editKey(9);
        QSignalSpy changes(&f.session, &EditorSession::bookChanged);
        QSignalSpy closed(&f.session, &EditorSession::editorClosed);
        // The last argument is the file the dialog must open on: empty here, as the sheet has no
        // picture yet.
        f.desktop.expectFile(K::OpenPicture, p, QString());
        f.session.choosePicture();
        VERIFY_DESKTOP(f.desktop);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(f.doc.sheet().backgroundImageFile, bytes(p));
        QCOMPARE(changes.count(), 1);
        const QImage shown = f.session.sheetPicture();
        QCOMPARE(shown.size(), shownSize);
        // Opposite corners show that the whole area is covered. With tiles of 100 by 50, 458 is
        // four tiles and 58 pixels, 880 is seventeen tiles and 30 pixels, so the edges need tiles
        // that are cut off.
        for (const QPoint at : {QPoint(0, 0), QPoint(shown.width() - 1, shown.height() - 1)}) {
            // JPEG does not keep colours exactly, so the limits leave some room around pure green
            // (red 0, green 255).
            QVERIFY(qGreen(shown.pixel(at)) > 240);
            QVERIFY(qRed(shown.pixel(at)) < 16);
        }

        // The dialog opens on the stored file; choosing it again writes nothing new.
        f.desktop.expectFile(K::OpenPicture, p, p);
        f.session.choosePicture();
        VERIFY_DESKTOP(f.desktop);
        QCOMPARE(changes.count(), 1);
    }

    // The first row fails without a message, the second with an ordinary error, and the last two
    // with an application error, because there the file exists but cannot be used.
    void aChoiceThatFailsKeepsThePicture_data()
    {
        QTest::addColumn<int>("failure");  // 0 cancelled, 1 missing, 2 not a picture, 3 bitmap named .jpg
        QTest::newRow("cancelled") << 0;
        QTest::newRow("missing file") << 1;
        QTest::newRow("not a picture") << 2;
        QTest::newRow("a bitmap named .jpg") << 3;
    }

    void aChoiceThatFailsKeepsThePicture()
    {
        QFETCH(int, failure);
        Fixture f;
        const QString kept = f.picture("kept.bmp", QSize(30, 20), Qt::blue, "BMP");
        f.doc.sheet().backgroundImageFile = bytes(kept);
        // Loads the stored picture, so that there is something to keep. The spies are made
        // afterwards and do not count this load.
        f.session.showWholeSheet();
        const QImage before = f.session.sheetPicture();
        // Proves that the kept picture is really shown. Were it the blank one, 458 by 880, the
        // comparison at the end would say nothing.
        QCOMPARE(before.size(), QSize(30, 20));
        QSignalSpy pictures(&f.session, &EditorSession::pictureChanged);
        QSignalSpy changes(&f.session, &EditorSession::bookChanged);

        switch (failure) {
        case 0: f.desktop.expectFile(K::OpenPicture, std::nullopt, kept); break;
        case 1:
            f.desktop.expectFile(K::OpenPicture, f.path("gone.jpg"), kept);
            f.desktop.expect(K::Error, QStringLiteral("ファイルが存在しません。"));
            break;
        case 2:
            // The file exists, so it gets past the check for a missing file and fails when it is
            // read as a picture.
            QVERIFY(test::writeFile(f.path("text.jpg"), "not a picture"));
            f.desktop.expectFile(K::OpenPicture, f.path("text.jpg"), kept);
            f.desktop.expect(K::ApplicationError);
            break;
        case 3:
            // The contents are a good bitmap, but the name promises a JPEG. The choice is refused
            // because the two disagree.
            QVERIFY(!f.picture("bitmap.jpg", QSize(8, 8), Qt::red, "BMP").isEmpty());
            f.desktop.expectFile(K::OpenPicture, f.path("bitmap.jpg"), kept);
            f.desktop.expect(K::ApplicationError);
            break;
        }
        f.session.choosePicture();
        VERIFY_DESKTOP(f.desktop);
        QCOMPARE(f.doc.sheet().backgroundImageFile, bytes(kept));
        QCOMPARE(f.session.sheetPicture(), before);
        // A failed choice must not even show the old picture again: no signal at all, rather than
        // one with the same content.
        QCOMPARE(pictures.count(), 0);
        QCOMPARE(changes.count(), 0);
    }

    void removingKeepsThePlacement()
    {
        Fixture f;
        const QString tile = f.picture("tile.bmp", QSize(100, 50), Qt::red, "BMP");
        const QString next = f.picture("next.bmp", QSize(10, 10), Qt::green, "BMP");
        f.doc.sheet().backgroundImageFile = bytes(tile);
        f.doc.sheet().imagePlacement = ImagePlacement::Tile;
        f.session.showWholeSheet();
        QSignalSpy changes(&f.session, &EditorSession::bookChanged);
        f.session.editKey(9);
        f.session.removePicture();
        QVERIFY(!f.session.state().editing);
        QVERIFY(f.doc.sheet().backgroundImageFile.isEmpty());
        // Removing clears the file name and nothing else. The placement stays for the next
        // picture.
        QCOMPARE(f.doc.sheet().imagePlacement, ImagePlacement::Tile);
        QCOMPARE(f.session.sheetPicture(), blankSheetPicture());
        QCOMPARE(changes.count(), 1);
        // Removing nothing writes nothing.
        f.session.removePicture();
        QCOMPARE(changes.count(), 1);
        // The next picture is tiled as the placement says.
        f.desktop.expectFile(K::OpenPicture, next, QString());
        f.session.choosePicture();
        // The new picture is 10 by 10 and would keep that size if stretched, so the full size
        // proves that it was tiled.
        QCOMPARE(f.session.sheetPicture().size(), QSize(458, 880));
        VERIFY_DESKTOP(f.desktop);
    }

    // Of the three calls the middle one repeats the placement already set and does nothing, which
    // leaves two changes and two pictures.
    void placementWithoutAFileIsStoredAndShowsBlank()
    {
        Fixture f;
        QSignalSpy pictures(&f.session, &EditorSession::pictureChanged);
        QSignalSpy changes(&f.session, &EditorSession::bookChanged);
        f.session.choosePlacement(ImagePlacement::Tile);
        QCOMPARE(f.doc.sheet().imagePlacement, ImagePlacement::Tile);
        f.session.choosePlacement(ImagePlacement::Tile);  // the checked button again: nothing
        f.session.choosePlacement(ImagePlacement::Stretch);
        QCOMPARE(f.doc.sheet().imagePlacement, ImagePlacement::Stretch);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(pictures.count(), 2);
        // A sheet without a file still announces a picture for each new placement, and that
        // picture is the blank one.
        for (const QList<QVariant>& shown : pictures)
            QCOMPARE(shown.at(0).value<QImage>(), blankSheetPicture());
        VERIFY_DESKTOP(f.desktop);
    }

    // The placement is stored even though the picture cannot be loaded. The path is kept as well,
    // so the picture returns once the file does.
    void placementOfAMissingFileSaysSo()
    {
        Fixture f;
        f.doc.sheet().backgroundImageFile = bytes(f.path("gone.bmp"));
        f.desktop.expect(K::Error, QStringLiteral("画像ファイルが存在しません。"));
        f.session.choosePlacement(ImagePlacement::Tile);
        VERIFY_DESKTOP(f.desktop);
        QCOMPARE(f.doc.sheet().imagePlacement, ImagePlacement::Tile);
        QCOMPARE(f.doc.sheet().backgroundImageFile, bytes(f.path("gone.bmp")));
        QCOMPARE(f.session.sheetPicture(), blankSheetPicture());
    }

    void windowsPathsFindThePictureBesideTheBook_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("found");
        QTest::newRow("backslashes") << QByteArray("C:\\Users\\sato\\Pictures\\phone.bmp") << true;
        QTest::newRow("a drive and forward slashes") << QByteArray("D:/photos/phone.bmp") << true;
        QTest::newRow("another name") << QByteArray("C:\\Users\\sato\\other.bmp") << false;
        // A path ending in a separator has no file name, so there is nothing to look for beside
        // the book.
        QTest::newRow("a folder only") << QByteArray("C:\\Users\\sato\\") << false;
    }

    void windowsPathsFindThePictureBesideTheBook()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, found);
        Fixture f;
        QVERIFY(!f.picture("phone.bmp", QSize(20, 10), Qt::green, "BMP").isEmpty());
        const QString book = f.path("office.tmr");
        f.desktop.expectFile(K::SaveFile, book).expect(K::Information, QStringLiteral("保存が終了しました。"));
        // Saving gives the book a folder, the place where the last name of a stored path is looked
        // for when the path itself leads nowhere.
        f.session.saveBook();
        VERIFY_DESKTOP(f.desktop);

        f.doc.sheet().backgroundImageFile = stored;
        // The message is scripted just for the rows that find nothing, so the script also tells
        // whether the session complained.
        if (!found)
            f.desktop.expect(K::Error, QStringLiteral("画像ファイルが存在しません。"));
        f.session.showWholeSheet();
        VERIFY_DESKTOP(f.desktop);
        QCOMPARE(f.session.sheetPicture().size(), found ? QSize(20, 10) : QSize(458, 880));
        // The stored path stays as it was, so the book still opens where it was made.
        QCOMPARE(f.doc.sheet().backgroundImageFile, stored);
    }

    void anOpenedBookShowsThePictureBesideIt()
    {
        Fixture f;
        QVERIFY(!f.picture("phone.bmp", QSize(20, 10), Qt::green, "BMP").isEmpty());
        SheetBook book;
        DocumentState state;
        resetBook(book, state);
        book.sheets[1].backgroundImageFile = "C:\\Users\\sato\\phone.bmp";
        const QString path = f.path("made on windows.tmr");
        // The writer answers with a fault, so no value means that the book was written.
        QVERIFY(!writeSheetBook(path, book).has_value());
        // The first sheet is shown as the book is read, already from the book's folder.
        f.desktop.expectFile(K::OpenFile, path).expect(K::Information, QStringLiteral("読込が終了しました。"));
        // The book's folder must be known before the first sheet is shown. Otherwise the picture
        // would be reported missing, and the script holds no such message.
        f.session.openBook();
        VERIFY_DESKTOP(f.desktop);
        QCOMPARE(f.session.sheetPicture().size(), QSize(20, 10));
    }

    void paperGetsEveryPixelOfAPhotoTheCanvasShowsReduced()
    {
        Fixture f;
        // The photo is larger than the canvas both ways, 1000 against 458 and 1800 against 880.
        // The screen gets it reduced, while printing gets all its pixels.
        const QString photo = f.picture("large.jpg", QSize(1000, 1800), Qt::darkCyan, "JPG");
        QVERIFY(!photo.isEmpty());
        f.desktop.expectFile(K::OpenPicture, photo);
        f.session.choosePicture();
        VERIFY_DESKTOP(f.desktop);
        QCOMPARE(f.session.sheetPicture().size(), QSize(458, 880));
        QCOMPARE(f.session.printPicture().size(), QSize(1000, 1800));
        // A sheet that shows the blank picture prints it, without a second message.
        QVERIFY(QFile::remove(photo));
        // One message is scripted, for showing the sheet. A second one from printPicture() would
        // find no entry in the script.
        f.desktop.expect(K::Error, QStringLiteral("画像ファイルが存在しません。"));
        f.session.showWholeSheet();
        QCOMPARE(f.session.printPicture(), blankSheetPicture());
        VERIFY_DESKTOP(f.desktop);
    }

    void noBookFolderBeforeTheBookIsSaved()
    {
        Fixture f;
        // A picture in the working folder must not be picked up for a book that lives nowhere.
        QVERIFY(!f.picture("phone.bmp", QSize(20, 10), Qt::green, "BMP").isEmpty());
        // With no book folder, a careless search for "phone.bmp" alone would resolve against the
        // working folder and find this file.
        QVERIFY(QDir::setCurrent(f.dir.path()));
        f.doc.sheet().backgroundImageFile = "C:\\pictures\\phone.bmp";
        f.desktop.expect(K::Error, QStringLiteral("画像ファイルが存在しません。"));
        f.session.showWholeSheet();
        VERIFY_DESKTOP(f.desktop);
        QCOMPARE(f.session.sheetPicture(), blankSheetPicture());
    }
};

// Runs without a GUI application, which is enough because QImage needs no display and the scripted
// desktop answers the dialogs.
QTEST_GUILESS_MAIN(TestPictureCommands)
#include "test_picturecommands.moc"
