// The page the preview lays out: the printer's paper in its device pixels. The program reads it
// from its printer; tests pass a page of their own.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

namespace cs {

struct PrinterPage {
    QSize physical;   // the whole sheet of paper
    QPoint offset;    // where the printable area begins on it
    QSize printable;
    int dpi = 600;    // vertical resolution
};

// A4 at 600 dpi with no margins: what the preview shows where there is no printer, so that a
// sheet can still be checked.
PrinterPage noPrinterPage();

class PreviewPageSource {
public:
    virtual ~PreviewPageSource() = default;
    // Puts A4 portrait paper in the printer (it stays so for the rest of the run) and reports
    // the page.
    virtual PrinterPage preparePage() = 0;
    // The CUPS queue of the printer, whose calibration the preview shows; empty for none.
    virtual QString queueName() const { return {}; }
};

} // namespace cs
