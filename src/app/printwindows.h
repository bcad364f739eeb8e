// The preview window and the print position dialog on the main window's commands. The preview
// is made once, at its first showing, and kept hidden between showings; the dialog is made for
// each use.
#pragma once

#include <QObject>
#include <memory>

class QPrinter;

namespace cs {

class QPrinterDevice;
class QtPrintDialogs;
class SystemPrinter;
class TfrmPreview;
class TfrmPrint30;

class PrintWindows : public QObject {
    Q_OBJECT
public:
    // The preview prints through the program's print dialog and lays out the page of the
    // printer given (the one that dialog runs on); without one it keeps a printer of its own, and
    // where the desktop has no print dialog, a dialog of its own on that printer.
    explicit PrintWindows(TfrmPrint30& window);
    void setPrinter(SystemPrinter* printer) { printer_ = printer; }
    ~PrintWindows() override;

    TfrmPreview& preview();
    void openPreview();
    void openPrintPosition();

private:
    void makePreview();

    TfrmPrint30& window_;
    SystemPrinter* printer_ = nullptr;
    std::unique_ptr<QPrinter> ownPrinter_;
    std::unique_ptr<QPrinterDevice> device_;
    std::unique_ptr<QtPrintDialogs> dialogs_;
    std::unique_ptr<TfrmPreview> preview_;
};

} // namespace cs
