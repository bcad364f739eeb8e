#include "qprinterdevice.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>

namespace cs {
namespace {

// The engine property where the print dialog leaves the queue's own options (its driver's
// settings, pages per sheet, banners...) as name, value pairs. Qt has used this key since Qt 4.
constexpr auto CupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

} // namespace

QPrinterDevice::QPrinterDevice(QPrinter& printer) : printer_(printer) {}

QPrinterDevice::~QPrinterDevice() = default;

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
    title_ = title;
    aborted_ = false;
    toQueue_ = printer_.outputFormat() == QPrinter::NativeFormat;
    if (!toQueue_)
        return &printer_;
    // The same page as the printer's own: its paper, margins and resolution.
    return spool_.start(title, printer_.resolution(), printer_.pageLayout(), error);
}

bool QPrinterDevice::newPage(QString* error)
{
    if (toQueue_ && !spool_.intact(error))
        return false;
    const bool started = toQueue_ ? spool_.writer() && spool_.writer()->newPage() : printer_.newPage();
    if (!started && error)
        *error = QStringLiteral("印刷データの次のページを始められません。");
    return started;
}

JobOptions QPrinterDevice::jobOptions() const
{
    JobOptions options;
    options.emplaceBack("media", printer_.pageLayout().pageSize().key().toUtf8());
    options.emplaceBack("copies", QByteArray::number(std::max(1, printer_.copyCount())));
    if (printer_.copyCount() > 1 && printer_.collateCopies())
        options.emplaceBack("Collate", "True");
    switch (printer_.duplex()) {
    case QPrinter::DuplexNone:
        options.emplaceBack("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
    case QPrinter::DuplexLongSide:
        options.emplaceBack("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplaceBack("sides", "two-sided-short-edge");
        break;
    }
    // The page is already the size of the paper: no filter may scale it.
    options.emplaceBack("print-scaling", "none");
    const QStringList chosen = printer_.printEngine()->property(CupsOptionsProperty).toStringList();
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        options.emplaceBack(chosen[i].toUtf8(), chosen[i + 1].toUtf8());
    return options;
}

bool QPrinterDevice::endJob(QString* error)
{
    if (!toQueue_) {
        if (printer_.printerState() == QPrinter::Error) {
            if (error)
                *error = QStringLiteral("%1 に書き込めませんでした。").arg(printer_.outputFileName());
            return false;
        }
        return true;
    }
    if (aborted_) {
        spool_.discard();
        return true;
    }
    QIODevice* pdf = spool_.finish(error);
    if (!pdf)
        return false;
    // A printer name may carry an instance ("queue/instance"); the queue takes the job.
    const QString queue = printer_.printerName().section(QLatin1Char('/'), 0, 0);
    const int job = submitPdfJob(queue, title_, *pdf, jobOptions(), error);
    spool_.discard();
    if (job <= 0)
        return false;
    jobIds_.append(job);
    return true;
}

void QPrinterDevice::abortJob()
{
    aborted_ = true;
    if (!toQueue_)
        printer_.abort();
}

QString QPrinterDevice::queueName() const
{
    if (printer_.outputFormat() != QPrinter::NativeFormat)
        return {};
    return printer_.printerName().section(QLatin1Char('/'), 0, 0);
}

void QPrinterDevice::setJobCopies(int copies)
{
    printer_.setCopyCount(copies);
}

} // namespace cs
