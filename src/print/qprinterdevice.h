// The program's printer as a print device: a QPrinter in its native format, so each job goes to
// the CUPS queue chosen in the print dialog (or to the PDF file the dialog can also print to).
#pragma once

#include "desktop/printdevice.h"

class QPrinter;

namespace cs {

class QPrinterDevice : public PrintDevice {
public:
    explicit QPrinterDevice(QPrinter& printer);

    // A4 portrait with the driver's own margins; stays in force for every later job.
    static void prepareA4Portrait(QPrinter& printer);

    QPrinter& printer() { return printer_; }
    int verticalDpi() const override;
    QPaintDevice* beginJob(const QString& title, QString* error) override;
    bool endJob(QString* error) override;
    void abortJob() override;
    void setJobCopies(int copies) override;

private:
    QPrinter& printer_;
};

} // namespace cs
