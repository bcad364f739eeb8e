// The sheet dialogs and the background picture through the main window: a new user's way to
// sheet 30, its phone type and its photo, kept through a save and a reopening, and the picture
// showing on the canvas under the outline.
#include "windowfixture.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

using namespace cs;
using namespace cs::test;
using K = ScriptedDesktop::Kind;

namespace {

// Acts on the modal dialog a command is about to open, once it runs.
void whenDialogOpens(std::function<void(QWidget&)> act, int tries = 200)
{
    QTimer::singleShot(10, [act, tries] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog && dialog->isVisible()) {
            act(*dialog);
            return;
        }
        if (tries > 0)
            whenDialogOpens(act, tries - 1);
        else
            qWarning("no dialog opened");
    });
}

QString bmp(const QString& folder, const char* name, QColor colour, QSize size = QSize(60, 40))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QDir(folder).filePath(QString::fromUtf8(name));
    return image.save(path, "BMP") ? path : QString();
}

} // namespace

class TestSheetWindows : public QObject {
    Q_OBJECT
    WindowFixture f;
private slots:
    void init() { f.start(); }
    void cleanup() { f.finish(); }

    void aNewUserReachesSheet30AndGivesItAPhoto()
    {
        // Sheet selection from the big button: entry (30) decided by a double click.
        whenDialogOpens([](QWidget& dialog) {
            auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ListBox1"));
            QCOMPARE(list->currentRow(), 0);
            const QRect entry = list->visualItemRect(list->item(29));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, entry.center());
        });
        f.click(QStringLiteral("btnNaisen"));
        QCOMPARE(f.doc().state.currentSheet, 30);
        QCOMPARE(f.find<QLabel>(QStringLiteral("SheetNo"))->text(), QStringLiteral("30"));
        QCOMPARE(f.doc().state.currentKey, 7);

        // The register, from the File menu: row 30 to 30 buttons and a name.
        whenDialogOpens([](QWidget& dialog) {
            QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("RadioButton59")), Qt::LeftButton);
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("edtName30"));
            name->setFocus();
            typeText(name, QStringLiteral("会議室"));
            QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("Button2")), Qt::LeftButton);
        });
        f.trigger(QStringLiteral("N3"));
        QCOMPARE(f.doc().book.sheets[30].phoneType, PhoneType::Buttons30);
        QCOMPARE(f.doc().state.currentKey, 1);
        QCOMPARE(f.view().nameBox()->text(), QStringLiteral("会議室"));
        // The focus the window gives as it becomes active again.
        QCOMPARE(f.window->focusWidget(), f.view().nameBox());
        QVERIFY(f.view().panel(1)->isVisible());

        // A photo, then the placement switched.
        const QString photo = bmp(f.folder->path(), "photo.bmp", Qt::green);
        f.desktop->expectFile(K::OpenPicture, photo, QString());
        f.click(QStringLiteral("btnSelect"));
        QCOMPARE(f.window->session().sheetPicture().size(), QSize(60, 40));
        QTest::mouseClick(f.find(QStringLiteral("RadioButton10")), Qt::LeftButton);
        QCOMPARE(f.doc().book.sheets[30].imagePlacement, ImagePlacement::Tile);
        QCOMPARE(f.window->session().sheetPicture().size(), QSize(458, 880));

        // Saved, a new book, and the saved one opened again.
        const QString book = f.folder->filePath(QStringLiteral("office.tmr"));
        f.desktop->expectFile(K::SaveFile, book).expect(K::Information, QStringLiteral("保存が終了しました。"));
        f.trigger(QStringLiteral("SaveAs1"));
        f.desktop->expect(K::ConfirmOkCancel, {}, Answer::Ok);
        f.trigger(QStringLiteral("New1"));
        QCOMPARE(f.doc().book.sheets[30].phoneType, PhoneType::Buttons18);
        f.desktop->expectFile(K::OpenFile, book).expect(K::Information, QStringLiteral("読込が終了しました。"));
        f.trigger(QStringLiteral("Open1"));
        const Sheet& sheet = f.doc().book.sheets[30];
        QCOMPARE(sheet.phoneType, PhoneType::Buttons30);
        QCOMPARE(sheet.name, sjis("会議室"));
        QCOMPARE(sheet.backgroundImageFile, cp932::encode(photo).value());
        QCOMPARE(sheet.imagePlacement, ImagePlacement::Tile);
        VERIFY_DESKTOP(*f.desktop);
    }

    void aNameStillInTheBoxIsListed_data()
    {
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<QString>("entryName");
        QTest::newRow("selection") << "N4" << "ListBox1";
        QTest::newRow("register") << "N3" << "edtName01";
    }

    void aNameStillInTheBoxIsListed()
    {
        QFETCH(QString, menuItem);
        QFETCH(QString, entryName);
        f.view().nameBox()->setFocus();
        QTRY_VERIFY(f.view().nameBox()->hasFocus());
        typeText(f.view().nameBox(), QStringLiteral("総務部"));
        QString listed;
        whenDialogOpens([&listed, entryName](QWidget& dialog) {
            if (auto* list = dialog.findChild<QListWidget*>(entryName))
                listed = list->item(0)->text();
            else if (auto* field = dialog.findChild<QLineEdit*>(entryName))
                listed = field->text();
            // Button2 registers the list and cancels the selection: the typed name stays either way.
            QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("Button2")), Qt::LeftButton);
        });
        // The menu leaves the focus in the name box.
        f.trigger(menuItem);
        QVERIFY(listed.endsWith(QStringLiteral("総務部")));
        QCOMPARE(f.doc().book.sheets[1].name, sjis("総務部"));
        QCOMPARE(f.view().nameBox()->text(), QStringLiteral("総務部"));
    }

    void cancelledSelectionKeepsEverything()
    {
        f.showSheet(4);
        f.clickKey(12);
        whenDialogOpens([](QWidget& dialog) {
            dialog.findChild<QListWidget*>(QStringLiteral("ListBox1"))->setCurrentRow(20);
            QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("Button2")), Qt::LeftButton);
        });
        f.trigger(QStringLiteral("N4"));
        QCOMPARE(f.doc().state.currentSheet, 4);
        QCOMPARE(f.doc().state.currentKey, 12);
    }

    void switchingLeavesOneSelectedCell()
    {
        f.clickKey(12);
        whenDialogOpens([](QWidget& dialog) {
            auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ListBox1"));
            list->setCurrentRow(1);
            QTest::keyClick(list, Qt::Key_Return);
        });
        f.click(QStringLiteral("btnNaisen"));
        QCOMPARE(f.doc().state.currentSheet, 2);
        int selected = 0;
        for (int p = 1; p <= KeyCount; ++p)
            if (f.view().panel(p)->property("selectedLook").toBool())
                selected += p;
        QCOMPARE(selected, 7);
    }

    // The outline is a line drawing: the sheet picture shows through everywhere but its lines.
    void thePictureShowsUnderTheOutline()
    {
        const QString green = bmp(f.folder->path(), "green.bmp", QColor(0, 200, 0));
        f.doc().sheet().backgroundImageFile = cp932::encode(green).value();
        for (const PhoneType type : {PhoneType::Buttons18, PhoneType::Buttons30}) {
            f.window->session().choosePhoneType(type);
            f.window->session().showWholeSheet();
            const QImage canvas = f.find(QStringLiteral("MainPanel"))->grab().toImage();
            int greenPixels = 0;
            for (int y = 0; y < canvas.height(); ++y)
                for (int x = 0; x < canvas.width(); ++x) {
                    const QRgb c = canvas.pixel(x, y);
                    if (qGreen(c) == 200 && qRed(c) == 0 && qBlue(c) == 0)
                        ++greenPixels;
                }
            // Key cells, captions and the lines cover a part; the rest is the picture.
            QVERIFY2(greenPixels > canvas.width() * canvas.height() * 6 / 10,
                     qPrintable(QStringLiteral("%1 of %2 green").arg(greenPixels).arg(canvas.width() * canvas.height())));
        }
    }
};

QTEST_MAIN(TestSheetWindows)
#include "test_sheetwindows.moc"
