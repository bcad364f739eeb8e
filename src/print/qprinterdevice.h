// The program's printer as a print device: the printer and copies chosen in the print dialog.
// A CUPS queue is handed each job through libcups, which says when the queue refuses it (QPrinter
// drops that answer); the PDF file the dialog can also print to is written by the QPrinter itself.
#pragma once

#include "cupsdevice.h"
#include "desktop/printdevice.h"

#include <QList>

class QPrinter;

namespace cs {

class QPrinterDevice : public PrintDevice {
public:
    explicit QPrinterDevice(QPrinter& printer);
    ~QPrinterDevice() override;

    // A4 portrait with the driver's own margins; stays in force for every later job.
    static void prepareA4Portrait(QPrinter& printer);

    QPrinter& printer() { return printer_; }
    // The job numbers the scheduler gave, in order.
    const QList<int>& jobIds() const { return jobIds_; }
    int verticalDpi() const override;
    QPaintDevice* beginJob(const QString& title, QString* error) override;
    bool newPage(QString* error) override;
    bool endJob(QString* error) override;
    void abortJob() override;
    void setJobCopies(int copies) override;
    QString queueName() const override;

private:
    // The options the dialog chose for the queue, as Qt's own CUPS printing would pass them.
    JobOptions jobOptions() const;

    QPrinter& printer_;
    QString title_;
    bool toQueue_ = false;
    bool aborted_ = false;
    PdfSpool spool_;
    QList<int> jobIds_;
};

} // namespace cs
