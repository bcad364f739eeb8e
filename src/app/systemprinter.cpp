#include "systemprinter.h"

#include "desktop/qtprintdialogs.h"
#include "print/qprinterdevice.h"

#include <QPrinter>

namespace cs {

SystemPrinter::SystemPrinter() = default;

// The dialogs refer to the device, and the device to the printer: they go in that order.
SystemPrinter::~SystemPrinter()
{
    dialogs_.reset();
    device_.reset();
    printer_.reset();
}

QPrinter& SystemPrinter::printer()
{
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPrinterDevice::prepareA4Portrait(*printer_);
    }
    return *printer_;
}

QtPrintDialogs& SystemPrinter::dialogs()
{
    if (!dialogs_) {
        device_ = std::make_unique<QPrinterDevice>(printer());
        dialogs_ = std::make_unique<QtPrintDialogs>(*printer_, *device_);
    }
    return *dialogs_;
}

bool SystemPrinter::hasPrinter()
{
    return dialogs().hasPrinter();
}

std::optional<PrintChoice> SystemPrinter::choosePrinter(int copies, const PageRange& pages)
{
    return dialogs().choosePrinter(copies, pages);
}

} // namespace cs
