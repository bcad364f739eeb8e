// A CUPS queue as a print device, for the command line: each job is drawn into a PDF at the
// queue's resolution and handed to the scheduler with libcups, so no Qt print support is needed.
#pragma once

#include "desktop/printdevice.h"

#include <QList>
#include <QMarginsF>
#include <QString>
#include <memory>
#include <utility>

class QIODevice;
class QPageLayout;
class QPdfWriter;

namespace cs {

struct PrintQueue {
    QString name;
    QString description;  // printer-info, may be empty
    bool isDefault = false;
    bool acceptingJobs = true;
};

// The queues the scheduler knows; false with *error when it cannot be asked.
bool listPrintQueues(QList<PrintQueue>& queues, QString* error);

// Options of a job as CUPS names them ("copies", "media", a driver's own option...).
using JobOptions = QList<std::pair<QByteArray, QByteArray>>;

// A job's PDF on its way to the scheduler. The pages go into a file in the temporary folder as
// they are drawn, so a job of many sheets with large pictures takes no more memory than one sheet,
// and nothing reaches the scheduler before the last page is drawn. The file has no name in the
// folder while it is written, so not even a crash leaves it behind.
class PdfSpool {
public:
    PdfSpool();
    ~PdfSpool();
    PdfSpool(const PdfSpool&) = delete;
    PdfSpool& operator=(const PdfSpool&) = delete;

    // Drops the previous job and starts a PDF in a fresh file, titled and laid out as given; the
    // writer is the page the job is drawn on. nullptr with *error when no file can be made.
    QPdfWriter* start(const QString& title, int dpi, const QPageLayout& layout, QString* error);
    QPdfWriter* writer() const { return writer_.get(); }
    // Whether everything drawn so far reached the file; false with *error when not (a full disk).
    bool intact(QString* error) const;
    // Ends the PDF. The whole of it to read from its start, or nullptr with *error when it could
    // not be written whole.
    QIODevice* finish(QString* error);
    // Frees the file and what it holds on the disk.
    void discard();

private:
    class File;
    std::unique_ptr<File> file_;
    std::unique_ptr<QPdfWriter> writer_;
};

// Hands a PDF to a CUPS queue as one job, read from where the device stands in pieces, so that a
// large job needs no more memory than a piece. The job number, or 0 with *error naming the printer
// and why it refused (in Japanese; the scheduler's own words go to standard error).
int submitPdfJob(const QString& queue, const QString& title, QIODevice& pdf, const JobOptions& options,
                 QString* error);

// Why the last request to the print service failed, in words for the user.
QString cupsFailureReason();
// True when the last request failed because no print service answered.
bool serviceUnreachable();

// What the command line knows of a queue before printing: where the printable area begins on A4
// and the resolution. Both come from the queue's own attributes (printer-resolution-default, and
// the A4 entry of its media with margins); a queue that does not say gets 600 dpi and no margin.
struct QueueGeometry {
    int dpi = 600;
    QMarginsF marginsMm;  // left, top, right, bottom of the printable area on A4 portrait
};

class CupsDevice : public PrintDevice {
public:
    // An empty name is the default queue.
    explicit CupsDevice(const QString& queue = {});
    ~CupsDevice() override;

    // Finds the queue and reads its geometry; false with *error when there is no such queue (or
    // no default one, or no scheduler).
    bool open(QString* error);
    QString queueName() const override { return name_; }
    const QueueGeometry& geometry() const { return geometry_; }
    // The job numbers the scheduler gave, in order.
    const QList<int>& jobIds() const { return jobIds_; }

    int verticalDpi() const override { return geometry_.dpi; }
    QPaintDevice* beginJob(const QString& title, QString* error) override;
    bool newPage(QString* error) override;
    bool endJob(QString* error) override;
    void abortJob() override;
    void setJobCopies(int copies) override { copies_ = copies; }

private:
    bool submit(QIODevice& pdf, QString* error);

    QString requested_;
    QString name_;
    QString title_;
    QueueGeometry geometry_;
    int copies_ = 1;
    bool aborted_ = false;
    PdfSpool spool_;
    QList<int> jobIds_;
};

} // namespace cs
