#include "printwindows.h"

#include "desktop/qtprintdialogs.h"
#include "editor/session.h"
#include "mainwindow.h"
#include "print/previewwindow.h"
#include "print/printpositiondialog.h"
#include "print/qprinterdevice.h"
#include "print/qtpreviewpage.h"
#include "systemprinter.h"

#include <QPrinter>
#include <QWindow>

namespace cs {

PrintWindows::PrintWindows(TfrmPrint30& window) : QObject(&window), window_(window) {}

TfrmPreview& PrintWindows::preview()
{
    // Made at its first showing, not at start-up: the first paint of the main window does not
    // show it, and its printer may have to ask the print service.
    if (!preview_)
        makePreview();
    return *preview_;
}

void PrintWindows::makePreview()
{
    TfrmPrint30& window = window_;
    // The preview's page, its print dialog and its jobs are all of one printer.
    PrintDialogs* dialogs = window.desktop().printDialogs;
    QPrinter* printer = printer_ ? &printer_->printer() : nullptr;
    if (!printer) {
        ownPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = ownPrinter_.get();
    }
    if (!dialogs) {
        device_ = std::make_unique<QPrinterDevice>(*printer);
        dialogs_ = std::make_unique<QtPrintDialogs>(*printer, *device_);
        dialogs = dialogs_.get();
    }

    PreviewSetup setup;
    setup.desktop = window.desktop();
    setup.desktop.printDialogs = dialogs;
    setup.page = std::make_unique<QtPreviewPage>(*printer);
    setup.sheet = [&window] {
        const EditorDocument& doc = window.document();
        SheetSource source;
        source.book = &doc.book;
        source.currentSheet = doc.state.currentSheet;
        source.keyNumberOffset = doc.state.keyNumberOffset;
        source.sheetPicture = window.session().printPicture();
        return source;
    };
    setup.bookFolder = [&window] { return window.session().bookFolder(); };
    setup.calibrations = &window.calibrations();
    setup.workDir = window.workDir();
    // Outside the main window's tree of objects, so that the main window's controls are still
    // the only ones its names find.
    preview_ = std::make_unique<TfrmPreview>(std::move(setup));

}

PrintWindows::~PrintWindows() = default;

namespace {

// Kept above the main window by the window manager, as a child window would be; the main window
// is activated again after it, which Qt does by itself only for child windows.
void keepAbove(QWidget& dialog, QWidget& owner)
{
    dialog.winId();
    if (QWindow* w = dialog.windowHandle())
        w->setTransientParent(owner.windowHandle());
}

} // namespace

void PrintWindows::openPreview()
{
    keepAbove(preview(), window_);
    preview_->openPreview();
    window_.activateWindow();
}

void PrintWindows::openPrintPosition()
{
    TfrmSettei dialog(window_.workDir(), window_.calibrations(), window_.desktop());
    keepAbove(dialog, window_);
    dialog.exec();
    window_.activateWindow();
}

} // namespace cs
