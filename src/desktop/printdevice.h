// The printer as the program sees it: a device that takes one-page jobs. The program's own printer
// is a QPrinter, the command line's a CUPS queue, a test's whatever it likes.
#pragma once

#include <QString>

class QPaintDevice;

namespace cs {

// Where print jobs go: the printer the user chose (QPrinter in the program) or a CUPS queue (the CLI).
// A job has one page or, for a range of sheets, one page per sheet.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    virtual int verticalDpi() const = 0;
    // Starts a job titled `title` on its first page; the device to paint on, or nullptr with *error set.
    virtual QPaintDevice* beginJob(const QString& title, QString* error) = 0;
    // Ends the page drawn so far and starts the next one of the same job, on the same device.
    virtual bool newPage(QString* error) = 0;
    // Ends the job and hands it to the print service; false with *error when it was refused.
    // Called after the painter on the job's device has ended.
    virtual bool endJob(QString* error) = 0;
    // Abandons a job after an error while drawing (it never stays open). Called while the
    // painter is still active, so a printer can drop what was drawn before it is sent.
    virtual void abortJob() = 0;
    // How many copies the print service makes of each job. The program's loops of one job per
    // copy set 1; the main window's print passes on what the dialog chose.
    virtual void setJobCopies(int copies) { (void)copies; }
    // The CUPS queue the jobs go to, whose calibration they print with; empty where they go to no
    // queue (a PDF file).
    virtual QString queueName() const { return {}; }
};

} // namespace cs
