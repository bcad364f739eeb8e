// The system print dialog as Qt's QPrintDialog, run on the one printer the program prints on.
#pragma once

#include "printdialogs.h"

class QPrinter;

namespace cs {

class QtPrintDialogs : public PrintDialogs {
public:
    // `device` is the print device that prints on `printer`.
    QtPrintDialogs(QPrinter& printer, PrintDevice& device) : printer_(printer), device_(device) {}
    // The printer the dialog runs on, so the preview lays out the page this printer prints.
    QPrinter& printer() const { return printer_; }
    bool hasPrinter() override;
    std::optional<PrintChoice> choosePrinter(int copies, const PageRange& pages) override;

private:
    QPrinter& printer_;
    PrintDevice& device_;
};

} // namespace cs
