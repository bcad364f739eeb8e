#include "printwindows.h"

#include "desktop/qtprintdialogs.h"
#include "editor/sheetview.h"
#include "editor/sheetwidgets.h"
#include "mainwindow.h"
#include "print/previewwindow.h"
#include "print/printpositiondialog.h"
#include "print/qprinterdevice.h"
#include "print/qtpreviewpage.h"

#include <QPrinter>

namespace cs {

PrintWindows::PrintWindows(TfrmPrint30& window) : QObject(&window), window_(window)
{
    // The preview's page, its print dialog and its jobs are all of one printer.
    PrintDialogs* dialogs = window.desktop().printDialogs;
    QPrinter* printer = nullptr;
    if (auto* qtDialogs = dynamic_cast<QtPrintDialogs*>(dialogs)) {
        printer = &qtDialogs->printer();
    } else {
        ownPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = ownPrinter_.get();
        if (!dialogs) {
            device_ = std::make_unique<QPrinterDevice>(*printer);
            dialogs_ = std::make_unique<QtPrintDialogs>(*printer, *device_);
            dialogs = dialogs_.get();
        }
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
        source.sheetPicture = window.view().sheetPicture()->pixmap().toImage();
        return source;
    };
    setup.printOffset = &window.settings().printOffset;
    setup.workDir = window.workDir();
    preview_ = new TfrmPreview(std::move(setup), &window);

    window.commands().set(Command::Preview, [this] { preview_->openPreview(); });
    window.commands().set(Command::PrintPosition, [this] { openPrintPosition(); });
}

PrintWindows::~PrintWindows() = default;

void PrintWindows::openPrintPosition()
{
    TfrmSettei dialog(window_.workDir(), window_.settings().printOffset, window_.desktop(), &window_);
    dialog.exec();
}

} // namespace cs
