#include "qprinterdevice.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace cs {

QPrinterDevice::QPrinterDevice(QPrinter& printer) : printer_(printer) {}

void QPrinterDevice::prepareA4Portrait(QPrinter& printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}

int QPrinterDevice::verticalDpi() const
{
    // The printer's own vertical resolution; the horizontal one is not consulted.
    return printer_.logicalDpiY();
}

QPaintDevice* QPrinterDevice::beginJob(const QString& title, QString* error)
{
    if (!printer_.isValid()) {
        if (error)
            *error = QStringLiteral("デフォルト プリンタが存在しません");
        return nullptr;
    }
    // The canvas origin is the corner of the printable area, where the drawing expects it: the
    // printer's own minimum margins, not the default ones Qt lays around a page.
    printer_.setFullPage(false);
    const QPageLayout layout = printer_.pageLayout();
    printer_.setPageMargins(layout.minimumMargins(), layout.units());
    printer_.setDocName(title);
    return &printer_;
}

bool QPrinterDevice::endJob(QString* error)
{
    if (printer_.printerState() == QPrinter::Error) {
        if (error)
            *error = QStringLiteral("プリンタ %1 が印刷を受け付けませんでした。").arg(printer_.printerName());
        return false;
    }
    return true;
}

void QPrinterDevice::abortJob()
{
    printer_.abort();
}

void QPrinterDevice::setJobCopies(int copies)
{
    printer_.setCopyCount(copies);
}

} // namespace cs
