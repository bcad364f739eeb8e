// The preview's page read from a QPrinter, or the A4 page without margins where the system has
// no printer.
#pragma once

#include "previewpage.h"

class QPrinter;

namespace cs {

class QtPreviewPage : public PreviewPageSource {
public:
    // printer: the program's printer, so that the A4 portrait paper also holds for its prints.
    explicit QtPreviewPage(QPrinter& printer) : printer_(printer) {}
    PrinterPage preparePage() override;
    QString queueName() const override;

private:
    QPrinter& printer_;
};

} // namespace cs
