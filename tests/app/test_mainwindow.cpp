// The main window with its real widgets: start-up, menus and tool bar, size rule, quit question,
// keyboard rules and the tool bar dispatcher.
#include "app/mainwindow.h"
#include "app/printwindows.h"
#include "app/systemprinter.h"
#include "app/versionwindow.h"
#include "desktop/printerfonts.h"
#include "desktop/qtdialogs.h"
#include "desktop/qtprintdialogs.h"
#include "print/qprinterdevice.h"
#include "render/sheetpicture.h"
#include "editor/sheetview.h"
#include "cp932text.h"
#include "editor/session.h"
#include "model/cp932.h"
#include "scripteddesktop.h"
#include "typing.h"
#include "settings/inifile.h"
#include "testfiles.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace cs;
using cs::test::ScriptedDesktop;
using cs::test::sjis;
using cs::test::typeText;

namespace {

// Asked on a close with nothing unsaved, as a plain yes or no. With unsaved changes closeWindow
// expects UnsavedQuestion instead, which has a third answer.
const QString QuitQuestion = QStringLiteral("終了してもよろしいですか？");

// The captions of a menu in order, a separator as "-".
QStringList captions(const QMenu* menu)
{
    QStringList list;
    for (const QAction* a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return list;
}

} // namespace

// Qt Test calls init before and cleanup after each test function, and again for each row of a
// _data function, so no window, folder or scripted answer carries over. A test that needs stored
// settings or other services prepares them first and then builds the window, through start() or by
// itself.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Current directory for the length of one test. The window takes its work directory from
    // there, so the settings file and the help guide are looked for here and not in the user's
    // folders.
    std::unique_ptr<QTemporaryDir> folder;
    QString previousDir;
    // Supplies the services the window is built with and holds the questions a test expects.
    // Declared before the window, so it outlives the window on destruction too.
    std::unique_ptr<ScriptedDesktop> desktop;
    // Null until a test builds it, which is why closeWindow checks before using it.
    std::unique_ptr<TfrmPrint30> window;

    // Ends the whole run when no child has both this name and this type, so callers can use the
    // result without a null check. A control that exists under another type counts as missing.
    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        T* w = window->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }

    // Waits until the window is active, because the focus and keyboard tests depend on it.
    // Whatever the window should read at start-up must be on disk before this call.
    void start()
    {
        window = std::make_unique<TfrmPrint30>(desktop->desktop());
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // Closes the window for good at the end of a test.
    void closeWindow()
    {
        // A test may never have built the window, never shown it, or closed it already. No
        // question comes then, so none may be queued.
        if (!window || !window->isVisible())
            return;
        // What the close takes from the open boxes decides which question it asks.
        window->session().closeKeyEditor();
        window->storeTypedSheetName();
        // Must be asked after the two stores above: text still sitting in a box becomes a change
        // only once it is stored. Either answer lets the close go through, No by declining to save
        // and Yes by agreeing to quit.
        if (window->session().hasUnsavedChanges())
            desktop->expect(ScriptedDesktop::Kind::ConfirmYesNoCancel, UnsavedQuestion, Answer::No);
        else
            desktop->expect(ScriptedDesktop::Kind::ConfirmYesNo, QuitQuestion, Answer::Yes);
        window->close();
    }

    // Focus may arrive only after events have run, so this waits for it. press() sends keys to the
    // focused widget and would otherwise hit the wrong one.
    void focusAndCheck(QWidget* w)
    {
        w->setFocus();
        QTRY_VERIFY(w->hasFocus());
    }

    // Looks up the focused widget anew for each key, so a row of presses follows the focus as it
    // moves from control to control. Some widget must have the focus when it is called.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
    }

private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        // Read before the change below, since cleanup has to go back to it.
        previousDir = QDir::currentPath();
        QDir::setCurrent(folder->path());
        desktop = std::make_unique<ScriptedDesktop>();
    }

    // The order matters. The close queues its own expected question, so the desktop is checked
    // after it. The window goes before its folder, and the current directory is moved away before
    // the folder is removed, because some systems refuse to delete the directory a process is in.
    void cleanup()
    {
        closeWindow();
        VERIFY_DESKTOP(*desktop);
        window.reset();
        QDir::setCurrent(previousDir);
        folder.reset();
    }

    // The folder is empty, so these are the values used when there is no settings file.
    void startUpState()
    {
        start();
        QCOMPARE(window->windowTitle(), QStringLiteral("カードスクライバ2008"));
        QCOMPARE(window->width(), 751);
        QCOMPARE(window->height(), 572);
        QCOMPARE(window->workDir(), QDir::toNativeSeparators(folder->path()) + QDir::separator());
        // Key numbers run on from an offset: 7 - 6 = 1, so the current key is key 1 of its sheet.
        // Other tests rely on this when they type into Memo7 and read keys[1].
        QCOMPARE(window->document().state.currentKey, 7);
        QCOMPARE(window->document().state.keyNumberOffset, 6);
        QCOMPARE(window->document().state.currentFixedLabel, 7);
        QVERIFY(find<KeyPanel>(QStringLiteral("Panel07"))->selectedLook());
        QVERIFY(!find(QStringLiteral("Image418"))->isHidden());
        QVERIFY(find<QRadioButton>(QStringLiteral("RadioButton8"))->isChecked());
        QCOMPARE(window->settings().helpFileName, QStringLiteral("カードスクライバ2008ヘルプガイド.pdf"));
        // By the table in everyControlRunsItsCommand these are undo, redo, deselect, paste format,
        // paste and paste all. Nothing has been copied, changed or selected yet for them to work
        // on.
        for (const char* name : {"Undo1", "Redo1", "N9", "N5", "N7", "N11"})
            QVERIFY2(!find<QAction>(QString::fromLatin1(name))->isEnabled(), name);
        // The tool bar has actions of its own beside those of the menu, so their state is checked
        // separately.
        QVERIFY(!window->toolAction(Command::Paste)->isEnabled());
        QVERIFY(!window->toolAction(Command::Redo)->isEnabled());
        QVERIFY(!window->toolAction(Command::PasteAll)->isEnabled());
        QVERIFY(window->toolAction(Command::Copy)->isEnabled());
        // The width stays 751 whatever is asked for, as sizeRule shows, so the window offers no
        // maximise button.
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        for (const QString& font : window->printerFonts())
            QVERIFY2(isPrinterFontUsable(font), qPrintable(font));
    }

    // The first showing draws only what it shows: the sheet's blank picture is the white canvas
    // until something asks for it, and the outline is drawn where the canvas is painted. Both are
    // there for whatever comes first.
    void picturesAreThereRightAfterConstruction()
    {
        // Built without start(), because the window must not have been shown when the pictures are
        // asked for.
        window = std::make_unique<TfrmPrint30>(desktop->desktop());
        const QImage blank = blankSheetPicture();
        // Equal cache keys mean the very same shared image data and not just equal pixels. A sheet
        // picture that had been drawn separately would have another key even if it came out all
        // white.
        QCOMPARE(window->session().printPicture().cacheKey(), blank.cacheKey());
        QCOMPARE(window->session().sheetPicture().cacheKey(), blank.cacheKey());
        // grab() paints the widget into a pixmap although it was never shown, so this runs the
        // canvas painting itself.
        const QImage canvas = find(QStringLiteral("MainPanel"))->grab().toImage();
        // The body's left edge, and the white beside it and between the key strips and the dial.
        QCOMPARE(canvas.pixelColor(6, 600), QColor(150, 150, 150));
        QCOMPARE(canvas.pixelColor(9, 600), QColor(Qt::white));
        QCOMPARE(canvas.pixelColor(300, 510), QColor(Qt::white));
    }

    // The printer of the run is made when something first needs it, not before the window shows:
    // a print dialog asked for at once still comes, on an A4 portrait printer that the preview
    // shares.
    void thePrinterIsMadeWhenFirstNeeded()
    {
        SystemPrinter printer;
        // A copy of the services, in which the real printer takes the place of the scripted print
        // dialogs. The rest stays scripted.
        Desktop services = desktop->desktop();
        services.printDialogs = &printer;
        window = std::make_unique<TfrmPrint30>(services);
        window->printWindows().setPrinter(&printer);
        // Building the window and handing it the printer must not create the QPrinter yet.
        QVERIFY(!printer.made());
        bool dialogShown = false;
        // Has to be queued before choosePrinter, which blocks in the dialog's own event loop. The
        // timer fires inside that loop and rejects the dialog, which is why choosePrinter then
        // returns false.
        QTimer::singleShot(0, [&dialogShown] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                dialogShown = true;
                dialog->reject();
            }
        });
        QVERIFY(!printer.choosePrinter(1, PageRange{}));
        QVERIFY(dialogShown);
        QVERIFY(printer.made());
        // The address is kept to compare after the preview: the same address shows that the
        // preview used this printer and did not make a second one.
        QPrinter* made = &printer.printer();
        QCOMPARE(made->pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(made->pageLayout().orientation(), QPageLayout::Portrait);
        window->printWindows().preview();
        QCOMPARE(&printer.printer(), made);
        // The preview lays out this printer's page: it goes before the printer does.
        window.reset();
    }

    void settingsAreReadAtStartUp()
    {
        // Must be written before start(). Of the stored 600 and 700 only the 600 comes back, as
        // the height, since the width is held at 751.
        writeMainWindowSettings(QDir::currentPath() + QLatin1Char('/'), WindowValues{10, 20, 600, 700, {}},
                                MainSettings{QStringLiteral("電話帳シート"), QStringLiteral("guide.pdf")}, [](IniFile& ini) {
                                    writeSharedPrintOffset(ini, PrintOffset{3, -4});
                                    writePrintCalibration(ini, QStringLiteral("Office"), {PrintOffset{5, 6}, 10100, 9950});
                                });
        start();
        QCOMPARE(window->windowTitle(), QStringLiteral("電話帳シート"));
        QCOMPARE(window->height(), 600);
        QCOMPARE(window->width(), 751);
        QCOMPARE(window->calibrations().shared(), (PrintOffset{3, -4}));
        // A queue with an entry of its own gets its own offset and scales. One without, like
        // Other, falls back to the shared offset 3, -4 with the default scales.
        QCOMPARE(window->calibrations().forQueue(QStringLiteral("Office")), (PrintCalibration{PrintOffset{5, 6}, 10100, 9950}));
        QCOMPARE(window->calibrations().forQueue(QStringLiteral("Other")), PrintCalibration(PrintOffset{3, -4}));
        QCOMPARE(window->settings().helpFileName, QStringLiteral("guide.pdf"));
    }

    void menusInOrder()
    {
        start();
        const QList<QAction*> menus = window->menuBar()->actions();
        QStringList titles;
        for (const QAction* a : menus)
            titles << a->text();
        QCOMPARE(titles, (QStringList{"ファイル(&F)", "編集(&E)", "固定文字", "ヘルプ(&H)"}));
        QCOMPARE(captions(menus[0]->menu()),
                 (QStringList{"新規作成(&N)", "開く(&O)", "名前を付けて保存(&A)", "-", "電話機シート選択", "電話機シート一覧設定", "-",
                              "CSVファイル読込…", "CSVファイル書出…", "-", "印刷位置調整(&I)", "印刷ﾌﾟﾚﾋﾞｭｰ(&V)", "シートの印刷(&P)",
                              "PDFファイルに出力…", "-", "最近使ったファイル", "-", "終了(&X)"}));
        QCOMPARE(captions(menus[1]->menu()),
                 (QStringList{"元に戻す(&U)", "やり直し", "選択解除(&R)", "-", "書式コピー", "書式張り付け", "-", "コピー(&C)", "切り取り(&T)",
                              "張り付け(&P)", "-", "全コピー", "全切り取り", "全張り付け"}));
        QCOMPARE(captions(menus[2]->menu()), QStringList{"固定文字編集"});
        QCOMPARE(captions(menus[3]->menu()), (QStringList{"カードスクライバのヘルプ(&H)", "-", "バージョン情報(&A)"}));
        // No menu item carries a shortcut, so the keys tested in ctrlShortcuts are not served by
        // these actions.
        for (const QAction* menu : menus)
            for (const QAction* item : menu->menu()->actions())
                QVERIFY(item->shortcut().isEmpty());
    }

    void toolBarInOrder()
    {
        start();
        auto* bar = find<QToolBar>(QStringLiteral("ToolBar1"));
        QStringList items;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) {
                items << QStringLiteral("|");
                continue;
            }
            // The bar makes a button for each action that is not a separator. The object name is
            // read from that button and the tip from the action, giving entries such as
            // "ToolButton112 開く".
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
            QVERIFY(button);
            // A click must leave the focus in the box being typed in;
            // toolBarTakesTheTypedNameMenuTheStoredOne depends on it.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
            // A picture that failed to load would leave a blank button: some pixel has ink.
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                // The pixel ratio is fixed at 1.0 so that the picture is 16 by 16 pixels on a
                // scaled screen too.
                const QImage picture = button->icon().pixmap(QSize(16, 16), 1.0, mode).toImage();
                QCOMPARE(picture.size(), QSize(16, 16));
                // Both loops stop at the first pixel that is not fully transparent.
                bool ink = false;
                for (int y = 0; y < picture.height() && !ink; ++y)
                    for (int x = 0; x < picture.width() && !ink; ++x)
                        ink = qAlpha(picture.pixel(x, y)) > 0;
                QVERIFY2(ink, qPrintable(button->objectName()));
            }
            items << button->objectName() + QLatin1Char(' ') + a->toolTip();
        }
        QCOMPARE(items, (QStringList{
            "ToolButton111 新規作成", "ToolButton112 開く", "ToolButton113 保存", "ToolButton131 印刷位置調整",
            "ToolButton132 印刷プレビュー", "ToolButton133 印刷", "|", "ToolButton311 背景画像選択", "|",
            "ToolButton212 やり直し", "ToolButton221 コピー", "ToolButton222 切り取り", "ToolButton223 張り付け", "ToolButton231 全コピー",
            "ToolButton232 全切り取り", "ToolButton233 全張り付け", "|", "ToolButton411 オートダイヤルの背景色選択",
            "ToolButton412 オートダイヤルの文字色選択", "ToolButton421 文字拡大", "ToolButton422 文字縮小", "ToolButton431 太字",
            "ToolButton432 斜体", "ToolButton433 下線", "|", "ToolButton441 左揃え", "ToolButton442 中央揃え",
            "ToolButton443 右揃え", "ToolButton444 上揃え", "ToolButton445 中央揃え", "ToolButton446 下揃え", "|",
            "ToolButton511 固定文字の文字色選択", "|"}));
    }

    // The width becomes 751 in each row, while the height is held between 70 and 960: 50 is raised
    // to 70, 2000 is cut to 960, and 500 stays.
    void sizeRule_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("result");
        QTest::newRow("wider") << QSize(900, 500) << QSize(751, 500);
        QTest::newRow("narrower") << QSize(400, 500) << QSize(751, 500);
        QTest::newRow("too low") << QSize(751, 50) << QSize(751, 70);
        QTest::newRow("too high") << QSize(751, 2000) << QSize(751, 960);
        QTest::newRow("edges kept") << QSize(751, 960) << QSize(751, 960);
    }

    void sizeRule()
    {
        QFETCH(QSize, asked);
        QFETCH(QSize, result);
        start();
        window->resize(asked);
        // The size may settle only after further events, so this keeps comparing for a while
        // instead of once.
        QTRY_COMPARE(window->size(), result);
        auto* area = find<QScrollArea>(QStringLiteral("ScrollBox1"));
        // The scroll area gets what is left under the menu bar, less 20. With a menu bar of 22 a
        // height of 500 leaves 500 - 22 - 20 = 458. At a height of 70 a bar taller than 50 would
        // make this negative, hence the floor of 0.
        QCOMPARE(area->height(), std::max(0, result.height() - window->menuBar()->height() - 20));
    }

    // The settings are written on the attempt to close, before it is known whether the window
    // really goes. A refused close therefore still leaves the new height of 600 in the file.
    void answeringNoKeepsTheWindowAndWritesSettings()
    {
        start();
        window->resize(751, 600);
        desktop->expect(ScriptedDesktop::Kind::ConfirmYesNo, QuitQuestion, Answer::No);
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        const IniFile ini = IniFile::load(folder->filePath(QStringLiteral("Cardscriber.ini")));
        QCOMPARE(ini.readInteger(QStringLiteral("Print30"), QStringLiteral("Height"), 0), 600);
        QCOMPARE(ini.readInteger(QStringLiteral("Print30"), QStringLiteral("Width"), 0), 751);
        QCOMPARE(ini.readString(QStringLiteral("Print30"), QStringLiteral("Caption"), {}), QStringLiteral("カードスクライバ2008"));
        // The fallback of -1 tells a stored 0 from a missing entry.
        QCOMPARE(ini.readInteger(QStringLiteral("Settei"), QStringLiteral("Sayu"), -1), 0);
        QCOMPARE(ini.readString(QStringLiteral("Help"), QStringLiteral("FileName"), {}),
                 QStringLiteral("カードスクライバ2008ヘルプガイド.pdf"));

        // The menu item must lead to the same question as close(). The window is hidden
        // afterwards, so closeWindow queues nothing more in cleanup.
        desktop->expect(ScriptedDesktop::Kind::ConfirmYesNo, QuitQuestion, Answer::Yes);
        find<QAction>(QStringLiteral("Exit1"))->trigger();
        QVERIFY(!window->isVisible());
    }

    void everyControlRunsItsCommand()
    {
        start();
        // Each control as the user knows it, with the command it must start.
        const std::pair<const char*, Command> controls[] = {
            {"New1", Command::New}, {"Open1", Command::Open}, {"SaveAs1", Command::Save},
            {"N4", Command::SelectSheet}, {"N3", Command::SheetList}, {"CsvImport1", Command::ImportSheetList},
            {"CsvExport1", Command::ExportSheetList}, {"I1", Command::PrintPosition},
            {"PrintPreview1", Command::Preview}, {"Print1", Command::Print}, {"PdfExport1", Command::ExportPdf}, {"Exit1", Command::Exit},
            {"Undo1", Command::Undo}, {"Redo1", Command::Redo}, {"N9", Command::Deselect}, {"N6", Command::CopyFormat},
            {"N5", Command::PasteFormat}, {"Copy1", Command::Copy}, {"Cut1", Command::Cut}, {"N7", Command::Paste},
            {"N8", Command::CopyAll}, {"N10", Command::CutAll}, {"N11", Command::PasteAll},
            {"N16", Command::EditFixedCaptions}, {"de1", Command::Help}, {"About1", Command::Version},
            {"ToolButton111", Command::New}, {"ToolButton112", Command::Open}, {"ToolButton113", Command::Save},
            {"ToolButton131", Command::PrintPosition}, {"ToolButton132", Command::Preview},
            {"ToolButton133", Command::Print}, {"ToolButton311", Command::SelectBackground},
            {"ToolButton212", Command::Redo},
            {"ToolButton221", Command::Copy}, {"ToolButton222", Command::Cut}, {"ToolButton223", Command::Paste},
            {"ToolButton231", Command::CopyAll}, {"ToolButton232", Command::CutAll},
            {"ToolButton233", Command::PasteAll}, {"ToolButton411", Command::KeyBackColor},
            {"ToolButton412", Command::KeyTextColor}, {"ToolButton421", Command::FontLarger},
            {"ToolButton422", Command::FontSmaller}, {"ToolButton431", Command::Bold},
            {"ToolButton432", Command::Italic}, {"ToolButton433", Command::Underline},
            {"ToolButton441", Command::AlignLeft}, {"ToolButton442", Command::AlignCenter},
            {"ToolButton443", Command::AlignRight}, {"ToolButton444", Command::LayoutTop},
            {"ToolButton445", Command::LayoutMiddle}, {"ToolButton446", Command::LayoutBottom},
            {"ToolButton511", Command::FixedTextColor}, {"btnNaisen", Command::SelectSheet},
            {"btnSelect", Command::SelectBackground}, {"Button1", Command::RemoveBackground},
            {"btnColor", Command::KeyBackColor}, {"btnColor1", Command::KeyTextColor}, {"btnFont", Command::KeyFont},
            {"Button3", Command::FixedFont}, {"btnKotei", Command::FixedTextColor},
        };
        QList<Command> ran;
        // Every command gets a recorder in place of its real work, so no dialog opens and nothing
        // quits. All are enabled as well, because a disabled action or button would not react and
        // its row would fail for the wrong reason.
        for (std::size_t i = 0; i < CommandCount; ++i) {
            const auto command = static_cast<Command>(i);
            window->commands().set(command, [&ran, command] { ran << command; });
            window->setCommandEnabled(command, true);
        }
        QSet<Command> reached;
        for (const auto& [name, command] : controls) {
            ran.clear();
            // A name that belongs to an action is triggered, any other is clicked as a widget. A
            // name that is neither ends the run in find().
            if (auto* action = window->findChild<QAction*>(QString::fromLatin1(name)))
                action->trigger();
            else
                QTest::mouseClick(find(QString::fromLatin1(name)), Qt::LeftButton);
            // Compares the whole list, so a control that starts its command twice or starts a
            // second one fails too.
            QCOMPARE(ran, QList<Command>{command});
            reached << command;
        }
        // The set drops repeats, such as New from both menu and tool bar. Its size equals
        // CommandCount only if each command can be reached from some control, so a new command
        // needs a row in the table.
        QCOMPARE(reached.size(), qsizetype(CommandCount));
    }

    void helpOpensTheGuideOrSaysThereIsNone()
    {
        start();
        // The folder is still empty, so the guide named in the settings does not exist.
        desktop->expect(ScriptedDesktop::Kind::Error, QStringLiteral("ヘルプファイルが有りません。"));
        find<QAction>(QStringLiteral("de1"))->trigger();
        VERIFY_DESKTOP(*desktop);

        const QString guide = folder->filePath(window->settings().helpFileName);
        // The content hardly matters, since the scripted desktop answers the request to open it.
        // What counts is that the file is there.
        QVERIFY(test::writeFile(guide, "%PDF-1.4"));
        desktop->expect(ScriptedDesktop::Kind::OpenDocument, QDir::toNativeSeparators(guide));
        find<QAction>(QStringLiteral("de1"))->trigger();
        VERIFY_DESKTOP(*desktop);

        // A desktop without a program for PDF files: the user learns it, and where the guide is.
        desktop->expect(ScriptedDesktop::Kind::OpenDocument, QDir::toNativeSeparators(guide), Answer::Cancel)
            .expect(ScriptedDesktop::Kind::Error,
                    QStringLiteral("PDF ファイルを表示するプログラムが見つかりません。\nヘルプガイドはここにあります：\n")
                        + QDir::toNativeSeparators(guide));
        find<QAction>(QStringLiteral("de1"))->trigger();
        VERIFY_DESKTOP(*desktop);
    }

    void boxesAndDialogsBelongToTheMainWindow_data()
    {
        QTest::addColumn<bool>("active");
        QTest::newRow("main window active") << true;
        // As on Wayland, where the compositor need not have activated the window when a message
        // comes (a book named on the command line opens as the window appears).
        QTest::newRow("no window active") << false;
    }

    void boxesAndDialogsBelongToTheMainWindow()
    {
        QFETCH(bool, active);
        start();
        // Returns a bool for the test body to check, because QVERIFY leaves the enclosing function
        // with a plain return and does not fit in a lambda with a result. In the active row there
        // is nothing to do.
        const auto deactivate = [&]() -> bool {
            if (active)
                return true;
            // Takes the activation away from the main window and is then hidden, which should
            // leave the application with no active window. That is waited for, up to five seconds.
            QWidget other;
            other.show();
            other.activateWindow();
            if (!QTest::qWaitForWindowActive(&other))
                return false;
            other.hide();
            return QTest::qWaitFor([] { return !QApplication::activeWindow(); }, 5000);
        };
        // The parent of the next modal window, which is then closed.
        QWidget* seenParent = nullptr;
        // The argument is a null pointer used for its type alone and never followed. Clearing
        // seenParent first keeps the parent of an earlier dialog from passing for this one. The
        // timer must be queued before the blocking call, and rejecting the dialog lets that call
        // return.
        const auto watch = [&seenParent](auto* type) {
            seenParent = nullptr;
            QTimer::singleShot(0, [&seenParent] {
                using Window = std::remove_pointer_t<decltype(type)>;
                if (auto* modal = qobject_cast<Window*>(QApplication::activeModalWidget())) {
                    seenParent = modal->parentWidget();
                    modal->reject();
                }
            });
        };

        QVERIFY(deactivate());
        QCOMPARE(QApplication::activeWindow() == window.get(), active);
        watch(static_cast<QMessageBox*>(nullptr));
        QtPrompts().error(QStringLiteral("テスト"));
        QCOMPARE(seenParent, window.get());

        // Done again before each dialog, since closing the last one may have made the main window
        // active again.
        QVERIFY(deactivate());
        watch(static_cast<QFileDialog*>(nullptr));
        QtFileDialogs files;
        // A rejected dialog must give no file.
        QVERIFY(!files.openFile(QString(), FileFilter{QStringLiteral("示名条片ﾌｧｲﾙ"), QStringLiteral("*.tmr")}, QStringLiteral(".tmr")));
        QCOMPARE(seenParent, window.get());

        QVERIFY(deactivate());
        watch(static_cast<QPrintDialog*>(nullptr));
        // The device and the dialogs are built on this printer, so it is declared first and
        // destroyed last.
        QPrinter printer;
        QPrinterDevice device(printer);
        QtPrintDialogs printDialogs(printer, device);
        QVERIFY(!printDialogs.choosePrinter(1, PageRange{}));
        QCOMPARE(seenParent, window.get());
    }

    void versionOpensTheVersionWindow()
    {
        start();
        QString shown;
        // Runs inside the modal loop of the version window and ends it. If another window came up,
        // or none, the name would stay empty and the comparison would fail.
        QTimer::singleShot(0, [&shown] {
            if (auto* version = qobject_cast<TfrmVersion*>(QApplication::activeModalWidget())) {
                shown = version->metaObject()->className();
                version->accept();
            }
        });
        find<QAction>(QStringLiteral("About1"))->trigger();
        QCOMPARE(shown, QStringLiteral("cs::TfrmVersion"));
    }

    // The available column switches paste and undo only. That is why Ctrl+C and Ctrl+X run
    // although it is false in their rows. An added Shift or Alt must stop the command.
    void ctrlShortcuts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("ran");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+C copies") << int(Qt::Key_C) << ctrl << false << "Copy";
        QTest::newRow("Ctrl+X cuts") << int(Qt::Key_X) << ctrl << false << "Cut";
        QTest::newRow("Ctrl+V while paste is off") << int(Qt::Key_V) << ctrl << false << "";
        QTest::newRow("Ctrl+V while paste is on") << int(Qt::Key_V) << ctrl << true << "Paste";
        QTest::newRow("Ctrl+U while undo is off") << int(Qt::Key_U) << ctrl << false << "";
        QTest::newRow("Ctrl+U while undo is on") << int(Qt::Key_U) << ctrl << true << "Undo";
        QTest::newRow("Ctrl+Shift+C") << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::ShiftModifier) << false << "";
        QTest::newRow("Ctrl+Alt+X") << int(Qt::Key_X) << int(Qt::ControlModifier | Qt::AltModifier) << false << "";
        QTest::newRow("C alone") << int(Qt::Key_C) << 0 << false << "";
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << true << "";
    }

    void ctrlShortcuts()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, available);
        QFETCH(QString, ran);
        start();
        QStringList log;
        // Save and New are watched although no row expects them, so that a key starting one of
        // them by mistake shows up in the log.
        const std::pair<Command, const char*> watched[] = {
            {Command::Copy, "Copy"}, {Command::Cut, "Cut"}, {Command::Paste, "Paste"}, {Command::Undo, "Undo"},
            {Command::Save, "Save"}, {Command::New, "New"}};
        for (const auto& [command, name] : watched) {
            const QString label = QString::fromLatin1(name);
            window->commands().set(command, [&log, label] { log << label; });
        }
        window->setCommandEnabled(Command::Paste, available);
        window->setCommandEnabled(Command::Undo, available);
        // The key is sent to a line edit, which has its own copy, cut and paste keys. The log
        // shows whether the window's command ran nevertheless.
        auto* name = find<QLineEdit>(QStringLiteral("edtName"));
        focusAndCheck(name);
        QTest::keyClick(name, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        // Commands are joined with commas, so one that ran twice would read "Copy,Copy" and fail.
        QCOMPARE(log.join(QLatin1Char(',')), ran);
    }

    void enterAndArrowsMoveAlongTheStops()
    {
        start();
        auto* name = find<QLineEdit>(QStringLiteral("edtName"));
        focusAndCheck(name);
        // Counts whether the line edit itself ever acts on Enter. Zero means the key was taken for
        // moving the focus before the box could handle it.
        QSignalSpy returns(name, &QLineEdit::returnPressed);
        press(Qt::Key_Return);
        QCOMPARE(returns.count(), 0);
        QCOMPARE(QApplication::focusWidget(), find(QStringLiteral("RadioButton8")));
        press(Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), find(QStringLiteral("RadioButton9")));
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), find(QStringLiteral("RadioButton2")));
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), find(QStringLiteral("RadioButton5")));
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), find(QStringLiteral("ScrollBox1")));
        press(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), find(QStringLiteral("RadioButton5")));
        press(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), find(QStringLiteral("RadioButton2")));
        // The arrow reached the button it left, which kept its checked button.
        QVERIFY(find<QRadioButton>(QStringLiteral("RadioButton5"))->isChecked());
        // Both can be checked at once because the two buttons do not exclude each other. Moving
        // with the arrows changed the focus and not the choice.
        QVERIFY(find<QRadioButton>(QStringLiteral("RadioButton2"))->isChecked());

        // From a control that is no stop, Enter goes on to the next stop after it.
        auto* fontSize = find(QStringLiteral("ComboBox2"));
        fontSize->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(fontSize->hasFocus());
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), find(QStringLiteral("RadioButton2")));
    }

    void enterInAKeyEditBoxMovesOnWithoutABreak()
    {
        start();
        // Memo7 edits key 7, which is keys[1] of the sheet by the offset checked in startUpState.
        auto* memo = find<KeyMemo>(QStringLiteral("Memo7"));
        memo->show();
        focusAndCheck(memo);
        typeText(memo, QStringLiteral("総務"));
        press(Qt::Key_Return);
        // Taken as one line, and the one edit box went on to the next key.
        const KeyCell& key = window->document().book.sheets[1].keys[1];
        // The model holds text as code page 932 bytes, so the expected text is converted before
        // comparing.
        QCOMPARE(key.line1, sjis(QStringLiteral("総務")));
        QVERIFY(key.line2.isEmpty());
        // The box has moved from key 7 to key 8.
        QCOMPARE(window->view().editBoxPosition(), 8);
    }

    void toolBarTakesTheTypedNameMenuTheStoredOne()
    {
        start();
        QByteArray seen;
        // Notes the stored sheet name at the moment the command runs, which shows whether the
        // typed text was stored before it.
        window->commands().set(Command::Save, [&] { seen = window->document().sheet().name; });
        auto* name = find<QLineEdit>(QStringLiteral("edtName"));
        focusAndCheck(name);
        typeText(name, QStringLiteral("経理"));

        find<QAction>(QStringLiteral("SaveAs1"))->trigger();
        // The menu starts the command without storing the box first, so the name is still empty
        // here although 経理 has been typed.
        QCOMPARE(seen, QByteArray());
        QVERIFY(name->hasFocus());

        QTest::mouseClick(find(QStringLiteral("ToolButton113")), Qt::LeftButton);
        QCOMPARE(seen, sjis(QStringLiteral("経理")));
        QVERIFY(name->hasFocus());
    }

    void toolBarTakesTheTextOfTheKeyEditBox()
    {
        start();
        KeyCell& key = window->document().book.sheets[1].keys[1];
        auto* memo = find<KeyMemo>(QStringLiteral("Memo7"));
        // The text has three lines, the first one empty. The second ends up in line1 and line2
        // stays empty, so the third line is not kept.
        memo->setPlainText(QStringLiteral("\n二行目\n三行目"));
        QTest::mouseClick(find(QStringLiteral("ToolButton221")), Qt::LeftButton);
        QCOMPARE(key.line1, sjis(QStringLiteral("二行目")));
        QCOMPARE(key.line2, QByteArray());
    }

    void toolBarLeavesAnUntouchedLongKeyAlone()
    {
        start();
        KeyCell& key = window->document().book.sheets[1].keys[1];
        // Twenty full-width characters, 40 bytes in code page 932. Any shortening or new line
        // break on the way through the edit box would alter the key.
        key.line1 = sjis(QStringLiteral("とても長い名前の部署とても長い名前の部署"));
        key.line2 = sjis(QStringLiteral("内線"));
        // Loads the key into the edit box after the model was changed directly, so the box and the
        // key agree before the click.
        window->view().showKey(7);
        // A copy, while key refers to the live cell that the click could alter.
        const KeyCell before = key;
        // Copy leaves the key as it is, so what is left to see is the dispatcher's own store.
        QTest::mouseClick(find(QStringLiteral("ToolButton221")), Qt::LeftButton);
        QCOMPARE(key, before);
    }

};

// Creates the QApplication the widgets need and runs the private slots as tests. The class is
// declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
