#include "cupsdevice.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <cups/cups.h>

namespace cs {
namespace {

// The scheduler's own words stay on standard error: the user is told in Japanese.
void logCupsError(const char* what)
{
    qWarning("%s: %s (0x%04x)", what, cupsLastErrorString(), unsigned(cupsLastError()));
}

bool lastRequestFailed()
{
    return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}

QString unreachableMessage()
{
    return QStringLiteral("印刷サービス（%1）に接続できません。").arg(QString::fromUtf8(cupsServer()));
}

// Whether the scheduler takes a connection at all. Looking a printer up reports a scheduler that
// is not there as a printer that does not exist, so that answer is checked here.
bool printServiceAnswers()
{
    constexpr int ConnectTimeoutMs = 5000;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ConnectTimeoutMs,
                                nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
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
    if (count == 0 && lastRequestFailed()) {
        logCupsError("cupsGetDests2");
        if (error) {
            *error = serviceUnreachable() ? cupsFailureReason()
                                          : QStringLiteral("プリンタの一覧を得られません（%1）。").arg(cupsFailureReason());
        }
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
        // Without a scheduler no printer can be found: say so, not that the printer is missing.
        const bool unreachable = serviceUnreachable() || !printServiceAnswers();
        if (!unreachable && lastRequestFailed())
            logCupsError("cupsGetNamedDest");
        if (error) {
            if (unreachable)
                *error = unreachableMessage();
            else if (requested_.isEmpty())
                *error = QStringLiteral("デフォルト プリンタが存在しません");
            else
                *error = QStringLiteral("プリンタ %1 が見つかりません。").arg(requested_);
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
    // The PDF page is the whole sheet of paper; its paint origin is put where the printer's
    // printable area begins, which is where the drawing expects its origin.
    return &startPdfJob(buffer_, writer_, title, geometry_.dpi,
                        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(geometry_.marginsMm.left(), geometry_.marginsMm.top(), 0, 0),
                                    QPageLayout::Millimeter));
}

QPdfWriter& startPdfJob(QBuffer& buffer, std::unique_ptr<QPdfWriter>& writer, const QString& title, int dpi,
                        const QPageLayout& layout)
{
    writer.reset();
    buffer.close();
    buffer.setData(QByteArray());
    buffer.open(QIODevice::WriteOnly);
    writer = std::make_unique<QPdfWriter>(&buffer);
    writer->setCreator(title);
    writer->setTitle(title);
    writer->setResolution(dpi);
    writer->setPageLayout(layout);
    return *writer;
}

bool CupsDevice::newPage(QString* error)
{
    if (writer_ && writer_->newPage())
        return true;
    if (error)
        *error = QStringLiteral("印刷データの次のページを始められません。");
    return false;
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
    // The page is already the size of the paper: no filter may scale it.
    const int job = submitPdfJob(name_, title_, pdf,
                                 {{"copies", QByteArray::number(copies_)}, {"print-scaling", "none"}}, error);
    if (job <= 0)
        return false;
    jobIds_.append(job);
    return true;
}

bool serviceUnreachable()
{
    return cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

QString cupsFailureReason()
{
    const ipp_status_t status = cupsLastError();
    switch (status) {
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return unreachableMessage();
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("印刷の受け付けが停止されています");
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE:
        return QStringLiteral("そのプリンタは登録されていません");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return QStringLiteral("このプリンタで印刷する権限がありません");
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
        return QStringLiteral("プリンタが使用停止になっています");
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
    case IPP_STATUS_ERROR_TEMPORARY:
        return QStringLiteral("プリンタが混み合っています。しばらくしてからもう一度印刷してください");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return QStringLiteral("このプリンタは PDF の印刷データを受け付けません");
    case IPP_STATUS_ERROR_REQUEST_ENTITY:
        return QStringLiteral("印刷データが大きすぎます");
    case IPP_STATUS_ERROR_DEVICE:
        return QStringLiteral("プリンタの装置エラーです");
    default:
        return QStringLiteral("印刷サービスのエラー 0x%1").arg(unsigned(status), 4, 16, QLatin1Char('0'));
    }
}

int submitPdfJob(const QString& queue, const QString& title, const QByteArray& pdf, const JobOptions& jobOptions,
                 QString* error)
{
    const QByteArray name = queue.toUtf8();
    const QByteArray documentTitle = title.toUtf8();
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [option, value] : jobOptions)
        count = cupsAddOption(option.constData(), value.constData(), count, &options);
    const auto refuse = [&](const char* step) {
        logCupsError(step);
        if (error) {
            // Without a scheduler there is no printer to refuse anything.
            *error = serviceUnreachable()
                         ? cupsFailureReason()
                         : QStringLiteral("プリンタ %1 が印刷を受け付けませんでした（%2）。").arg(queue, cupsFailureReason());
        }
        return 0;
    };
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), documentTitle.constData(), count, options);
    cupsFreeOptions(count, options);
    if (job <= 0)
        return refuse("cupsCreateJob");
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, documentTitle.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        refuse("cupsStartDocument");
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return 0;
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), static_cast<size_t>(pdf.size()))
        != HTTP_STATUS_CONTINUE) {
        refuse("cupsWriteRequestData");
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return 0;
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        refuse("cupsFinishDocument");
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return 0;
    }
    return job;
}

} // namespace cs
