// The preview window and the print position dialog on the main window's commands. The preview
// is made once, at start-up, and kept hidden between showings; the dialog is made for each use.
#pragma once

#include <QObject>
#include <memory>

class QPrinter;

namespace cs {

class QPrinterDevice;
class QtPrintDialogs;
class TfrmPreview;
class TfrmPrint30;

class PrintWindows : public QObject {
    Q_OBJECT
public:
    // printer: the program's printer, when the main window has one to share; otherwise the
    // preview keeps one of its own.
    explicit PrintWindows(TfrmPrint30& window, QPrinter* printer = nullptr);
    ~PrintWindows() override;

    TfrmPreview& preview() { return *preview_; }
    void openPrintPosition();

private:
    TfrmPrint30& window_;
    std::unique_ptr<QPrinter> ownPrinter_;
    std::unique_ptr<QPrinterDevice> device_;
    std::unique_ptr<QtPrintDialogs> dialogs_;
    TfrmPreview* preview_ = nullptr;
};

} // namespace cs
