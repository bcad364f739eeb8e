#include "qtpreviewpage.h"

#include "qprinterdevice.h"
#include "render/subroutins.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace cs {

PrinterPage noPrinterPage()
{
    constexpr int Dpi = 600;
    const QSize a4(toDevicePx(A4Width, Dpi).value(), toDevicePx(A4Height, Dpi).value());
    return PrinterPage{a4, QPoint(0, 0), a4, Dpi};
}

QString QtPreviewPage::queueName() const
{
    return QPrinterDevice(printer_).queueName();
}

PrinterPage QtPreviewPage::preparePage()
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return noPrinterPage();
    // Choosing the printer again drops what an earlier dialog set, so the driver's defaults
    // apply before the paper is set. A PDF file chosen in the dialog stays chosen.
    if (printer_.outputFormat() == QPrinter::NativeFormat && !printer_.printerName().isEmpty())
        printer_.setPrinterName(printer_.printerName());
    QPrinterDevice::prepareA4Portrait(printer_);
    printer_.setFullPage(false);
    const QRect paper = printer_.paperRect(QPrinter::DevicePixel).toRect();
    const QRect printable = printer_.pageRect(QPrinter::DevicePixel).toRect();
    return PrinterPage{paper.size(), printable.topLeft() - paper.topLeft(), printable.size(), printer_.resolution()};
}

} // namespace cs
