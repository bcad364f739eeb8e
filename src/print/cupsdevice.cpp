#include "cupsdevice.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <cups/cups.h>

namespace cs {
namespace {

QString lastCupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

const char* option(const cups_dest_t* dest, const char* name)
{
    return cupsGetOption(name, dest->num_options, dest->options);
}

// The queue's own resolution and A4 margins, where it states them.
QueueGeometry readGeometry(cups_dest_t* dest)
{
    QueueGeometry geometry;
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (!info)
        return geometry;
    if (ipp_attribute_t* resolution = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
        int x = 0;
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        x = ippGetResolution(resolution, 0, &y, &units);
        (void)x;
        if (units == IPP_RES_PER_CM)
            y = static_cast<int>(y * 2.54 + 0.5);
        if (y > 0)
            geometry.dpi = y;
    }
    cups_size_t size{};
    if (cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_A4, CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
        // Margins come in hundredths of a millimetre.
        geometry.marginsMm = QMarginsF(size.left / 100.0, size.top / 100.0, size.right / 100.0, size.bottom / 100.0);
    }
    cupsFreeDestInfo(info);
    return geometry;
}

} // namespace

bool listPrintQueues(QList<PrintQueue>& queues, QString* error)
{
    queues.clear();
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (error)
            *error = lastCupsError();
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& d = dests[i];
        if (d.instance)
            continue;
        PrintQueue queue;
        queue.name = QString::fromUtf8(d.name);
        queue.isDefault = d.is_default != 0;
        if (const char* info = option(&d, "printer-info"))
            queue.description = QString::fromUtf8(info);
        if (const char* accepting = option(&d, "printer-is-accepting-jobs"))
            queue.acceptingJobs = qstrcmp(accepting, "false") != 0;
        queues.append(queue);
    }
    cupsFreeDests(count, dests);
    return true;
}

CupsDevice::CupsDevice(const QString& queue) : requested_(queue) {}

CupsDevice::~CupsDevice() = default;

bool CupsDevice::open(QString* error)
{
    const QByteArray name = requested_.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, requested_.isEmpty() ? nullptr : name.constData(), nullptr);
    if (!dest) {
        if (error) {
            const QString reason = lastCupsError();
            *error = requested_.isEmpty() ? QStringLiteral("デフォルト プリンタが存在しません")
                                          : QStringLiteral("there is no printer named %1").arg(requested_);
            if (!reason.isEmpty() && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
                *error += QStringLiteral(" (%1)").arg(reason);
        }
        return false;
    }
    name_ = QString::fromUtf8(dest->name);
    geometry_ = readGeometry(dest);
    cupsFreeDests(1, dest);
    return true;
}

QPaintDevice* CupsDevice::beginJob(const QString& title, QString* error)
{
    if (name_.isEmpty() && !open(error))
        return nullptr;
    title_ = title;
    aborted_ = false;
    buffer_.close();
    buffer_.setData(QByteArray());
    buffer_.open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(&buffer_);
    writer_->setCreator(title);
    writer_->setTitle(title);
    writer_->setResolution(geometry_.dpi);
    // The PDF page is the whole sheet of paper; its paint origin is put where the printer's
    // printable area begins, which is where the drawing expects its origin.
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(geometry_.marginsMm.left(), geometry_.marginsMm.top(), 0, 0),
                                       QPageLayout::Millimeter));
    return writer_.get();
}

void CupsDevice::abortJob()
{
    aborted_ = true;
}

bool CupsDevice::endJob(QString* error)
{
    writer_.reset();
    buffer_.close();
    const QByteArray pdf = buffer_.data();
    buffer_.setData(QByteArray());
    if (aborted_)
        return true;
    return submit(pdf, error);
}

bool CupsDevice::submit(const QByteArray& pdf, QString* error)
{
    const QByteArray name = name_.toUtf8();
    const QByteArray title = title_.toUtf8();
    cups_option_t* options = nullptr;
    int count = 0;
    count = cupsAddOption("copies", QByteArray::number(copies_).constData(), count, &options);
    // The page is already the size of the paper: no filter may scale it.
    count = cupsAddOption("print-scaling", "none", count, &options);
    const auto refuse = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("printer %1 refused the job: %2").arg(name_, reason);
        return false;
    };
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), count, options);
    cupsFreeOptions(count, options);
    if (job <= 0)
        return refuse(lastCupsError());
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        const QString reason = lastCupsError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return refuse(reason);
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), static_cast<size_t>(pdf.size()))
        != HTTP_STATUS_CONTINUE) {
        const QString reason = lastCupsError();
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return refuse(reason);
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        const QString reason = lastCupsError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return refuse(reason);
    }
    jobIds_.append(job);
    return true;
}

} // namespace cs
