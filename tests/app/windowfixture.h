// The main window in a temporary working folder with a scripted desktop, and the few gestures
// the editing tests make on it: clicks and double clicks on key cells, typing, the state of the
// Edit commands.
#pragma once

#include "app/mainwindow.h"
#include "cp932text.h"
#include "editor/session.h"
#include "editor/sheetview.h"
#include "model/cp932.h"
#include "scripteddesktop.h"
#include "typing.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace cs::test {

using test::sjis;

struct WindowFixture {
    std::unique_ptr<QTemporaryDir> folder;
    QString previousDir;
    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<TfrmPrint30> window;
    PrintDialogs* printDialogs = nullptr;  // the print dialog the window runs, where a test gives one

    // In init(): a fresh folder, desktop and window, shown and active.
    void start()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        previousDir = QDir::currentPath();
        QDir::setCurrent(folder->path());
        desktop = std::make_unique<ScriptedDesktop>();
        Desktop services = desktop->desktop();
        services.printDialogs = printDialogs;
        window = std::make_unique<TfrmPrint30>(services);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // In cleanup(): closes the window for good and checks the desktop saw what was scripted.
    void finish()
    {
        if (window && window->isVisible()) {
            // What the close takes from the open boxes decides which question it asks.
            window->session().closeKeyEditor();
            window->storeTypedSheetName();
            if (window->session().hasUnsavedChanges())
                desktop->expect(ScriptedDesktop::Kind::ConfirmYesNoCancel, UnsavedQuestion, Answer::No);
            else
                desktop->expect(ScriptedDesktop::Kind::ConfirmYesNo, QStringLiteral("終了してもよろしいですか？"),
                                Answer::Yes);
            window->close();
        }
        VERIFY_DESKTOP(*desktop);
        window.reset();
        QDir::setCurrent(previousDir);
        folder.reset();
    }

    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        T* w = window->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }

    EditorDocument& doc() const { return window->document(); }
    SheetView& view() const { return window->view(); }
    KeyCell& key(int sheet, int number) const { return doc().book.sheets[sheet].keys[number]; }
    // The key edit box, which stands on the selected key; a test that expects it on key p and
    // finds it elsewhere stops there.
    KeyMemo* memo(int p) const
    {
        if (view().editBoxPosition() != p)
            qFatal("the edit box is on position %d, not %d", view().editBoxPosition(), p);
        return view().editBox();
    }
    // Which position's edit box is open and focused, or 0.
    int editedPosition() const { return view().editBox()->hasFocus() ? view().editBoxPosition() : 0; }
    int shownEditBoxes() const { return view().editBox()->isHidden() ? 0 : 1; }
    QString captionText(int p) const { return view().caption(p)->text(); }

    void clickKey(int p) const { QTest::mouseClick(view().caption(p), Qt::LeftButton); }
    // As a mouse does it: the first click selects, the second one is the double click.
    void doubleClickKey(int p) const
    {
        clickKey(p);
        QTest::mouseDClick(view().caption(p), Qt::LeftButton);
    }
    void click(const QString& name) const { QTest::mouseClick(find(name), Qt::LeftButton); }
    void trigger(const QString& action) const { find<QAction>(action)->trigger(); }

    // The sheet shown, as the sheet selection will show it.
    void showSheet(int sheet) const
    {
        doc().state.currentSheet = sheet;
        window->session().showWholeSheet();
    }

    // Undo, Deselect, Format paste, Paste, Paste all as "UDFPA", a letter for each that is
    // available and "-" for each that is not. Paste and Paste all count only when the menu item
    // and the tool button agree.
    QString editState() const
    {
        const auto on = [this](const char* name) { return find<QAction>(QString::fromLatin1(name))->isEnabled(); };
        const bool paste = on("N7") && window->toolAction(Command::Paste)->isEnabled();
        const bool pasteAll = on("N11") && window->toolAction(Command::PasteAll)->isEnabled();
        const bool pasteMixed = on("N7") != window->toolAction(Command::Paste)->isEnabled();
        const bool pasteAllMixed = on("N11") != window->toolAction(Command::PasteAll)->isEnabled();
        QString s;
        s += on("Undo1") ? QLatin1Char('U') : QLatin1Char('-');
        s += on("N9") ? QLatin1Char('D') : QLatin1Char('-');
        s += on("N5") ? QLatin1Char('F') : QLatin1Char('-');
        s += pasteMixed ? QLatin1Char('?') : paste ? QLatin1Char('P') : QLatin1Char('-');
        s += pasteAllMixed ? QLatin1Char('?') : pasteAll ? QLatin1Char('A') : QLatin1Char('-');
        return s;
    }
};

} // namespace cs::test
