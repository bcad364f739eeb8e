// The one printer of the whole run and the system print dialog on it, made when a command first
// needs them rather than before the main window shows: making a printer asks the print service
// for its queues, which can take longer than everything else the start-up does.
#pragma once

#include "desktop/printdialogs.h"

#include <memory>

class QPrinter;

namespace cs {

class QPrinterDevice;
class QtPrintDialogs;

class SystemPrinter : public PrintDialogs {
public:
    SystemPrinter();
    ~SystemPrinter() override;

    // A4, portrait; its settings (and the dialog's choices) persist for the run.
    QPrinter& printer();
    bool made() const { return printer_ != nullptr; }

    bool hasPrinter() override;
    std::optional<PrintChoice> choosePrinter(int copies, const PageRange& pages) override;

private:
    QtPrintDialogs& dialogs();

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPrinterDevice> device_;
    std::unique_ptr<QtPrintDialogs> dialogs_;
};

} // namespace cs
