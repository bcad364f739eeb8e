/*
 * Prints by drawing a job into a temporary PDF and then streaming that file to a CUPS queue. A job
 * runs from beginJob through newPage to endJob, which finishes the spool, submits it and frees it
 * whatever the outcome. Write failures are remembered by the spool file and come out at the next
 * page or at the end. Error texts are built from the status libcups keeps for its last request, so
 * they have to be made before another request replaces it.
 */
#include "cupsdevice.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <cups/cups.h>

#include <cerrno>

namespace cs {
namespace {

// The scheduler's own words stay on standard error: the user is told in Japanese.
void logCupsError(const char* what)
{
    qWarning("%s: %s (0x%04x)", what, cupsLastErrorString(), unsigned(cupsLastError()));
}

bool lastRequestFailed()
{
    // IPP success codes run up to this value; everything above it is an error or a redirection.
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
    // Any address family will do, and the attempt gives up after 5 seconds, so a silent server
    // cannot hang the command.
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
        // The return value is the resolution across the page; the one along it arrives in y, and
        // that is what verticalDpi reports.
        x = ippGetResolution(resolution, 0, &y, &units);
        (void)x;
        // Converted to dots per inch and rounded: 118 per cm gives 299.72, plus 0.5, cut to 300.
        if (units == IPP_RES_PER_CM)
            y = static_cast<int>(y * 2.54 + 0.5);
        if (y > 0)
            geometry.dpi = y;
    }
    cups_size_t size{};
    // If the queue has no A4 entry the margins stay zero.
    if (cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_A4, CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
        // Margins come in hundredths of a millimetre.
        geometry.marginsMm = QMarginsF(size.left / 100.0, size.top / 100.0, size.right / 100.0, size.bottom / 100.0);
    }
    cupsFreeDestInfo(info);
    return geometry;
}

// The temporary folder for the user: empty where $TMPDIR names none that exists.
QString spoolFolder()
{
    const QString folder = QDir::tempPath();
    return QDir::toNativeSeparators(folder.isEmpty() ? qEnvironmentVariable("TMPDIR") : folder);
}

QString spoolWriteFailure()
{
    return QStringLiteral("印刷データを一時フォルダ %1 に書き込めません。ディスクの空き容量を確かめてください。")
        .arg(spoolFolder());
}

} // namespace

// The spool file remembers a write that failed: the file clears its error at the next write,
// which may well succeed into its buffer, and the page would be lost without a word.
class PdfSpool::File : public QTemporaryFile {
public:
    using QTemporaryFile::QTemporaryFile;
    bool failed() const { return failed_; }

protected:
    // Sits beneath QFile's own write path, so it sees each write the PDF writer causes. A short
    // count is a failure too, and just the first one is logged.
    qint64 writeData(const char* data, qint64 size) override
    {
        const qint64 written = QTemporaryFile::writeData(data, size);
        if (written != size && !failed_) {
            failed_ = true;
            qWarning("print spool: %s", qPrintable(qt_error_string(errno)));
        }
        return written;
    }

private:
    bool failed_ = false;
};

PdfSpool::PdfSpool() = default;

PdfSpool::~PdfSpool()
{
    discard();
}

void PdfSpool::discard()
{
    // The writer holds a bare pointer to the file, so it has to go first.
    writer_.reset();
    file_.reset();
}

// The file is owned here and the returned writer too; both last until discard, finish or the next
// start.
QPdfWriter* PdfSpool::start(const QString& title, int dpi, const QPageLayout& layout, QString* error)
{
    discard();
    const QString folder = QDir::tempPath();
    auto file = std::make_unique<File>(folder + QStringLiteral("/cardscriber-XXXXXX.pdf"));
    if (folder.isEmpty() || !file->open()) {
        qWarning("print spool: %s", folder.isEmpty() ? "no temporary folder" : qPrintable(file->errorString()));
        if (error)
            *error = QStringLiteral("印刷データの一時ファイルを一時フォルダ %1 に作れません。").arg(spoolFolder());
        return nullptr;
    }
    // The open file is all the job needs; without a name it goes with the last handle.
    QFile::remove(file->fileName());
    // The name is already gone. Left on, auto-removal could delete another file that has since
    // taken the same name.
    file->setAutoRemove(false);
    file_ = std::move(file);
    writer_ = std::make_unique<QPdfWriter>(file_.get());
    writer_->setCreator(title);
    writer_->setTitle(title);
    writer_->setResolution(dpi);
    writer_->setPageLayout(layout);
    return writer_.get();
}

bool PdfSpool::intact(QString* error) const
{
    // With no file at all, before start or after discard, the answer is also false.
    if (file_ && !file_->failed())
        return true;
    if (error)
        *error = spoolWriteFailure();
    return false;
}

QIODevice* PdfSpool::finish(QString* error)
{
    // Destroying the writer comes before the flush, so nothing it still has to write can miss the
    // file. Any QPainter on it must have ended by now.
    writer_.reset();
    if (!file_)
        return nullptr;
    const bool flushed = file_->flush();
    if (!flushed)
        qWarning("print spool: %s", qPrintable(file_->errorString()));
    // A good flush is not enough, since an earlier write may have been lost. The seek lets the
    // reader begin at the first byte; the device returned still belongs to the spool.
    if (!flushed || file_->failed() || !file_->seek(0)) {
        if (error)
            *error = spoolWriteFailure();
        discard();
        return nullptr;
    }
    return file_.get();
}

bool listPrintQueues(QList<PrintQueue>& queues, QString* error)
{
    queues.clear();
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // Zero queues is a valid answer as well as the sign of a failure; the last status tells them
    // apart.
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
        // Instances are saved option sets of a queue that is listed anyway, so skipping them keeps
        // one entry per queue.
        if (d.instance)
            continue;
        PrintQueue queue;
        queue.name = QString::fromUtf8(d.name);
        queue.isDefault = d.is_default != 0;
        if (const char* info = option(&d, "printer-info"))
            queue.description = QString::fromUtf8(info);
        // A queue that does not state this keeps the default, accepting; nothing but the word
        // "false" clears it.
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
    // A null name asks CUPS for the default queue.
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
    // The name CUPS resolved is kept, so later jobs stay on this queue even if the default changes
    // meanwhile.
    name_ = QString::fromUtf8(dest->name);
    geometry_ = readGeometry(dest);
    cupsFreeDests(1, dest);
    return true;
}

QPaintDevice* CupsDevice::beginJob(const QString& title, QString* error)
{
    // Opens the queue on first use, so calling open beforehand is optional.
    if (name_.isEmpty() && !open(error))
        return nullptr;
    title_ = title;
    aborted_ = false;
    // The PDF page is the whole sheet of paper; its paint origin is put where the printer's
    // printable area begins, which is where the drawing expects its origin.
    return spool_.start(title, geometry_.dpi,
                        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(geometry_.marginsMm.left(), geometry_.marginsMm.top(), 0, 0),
                                    QPageLayout::Millimeter),
                        error);
}

bool CupsDevice::newPage(QString* error)
{
    // Checked before the page is added, so a full disk stops a long job here with its own message.
    if (!spool_.intact(error))
        return false;
    if (spool_.writer() && spool_.writer()->newPage())
        return true;
    if (error)
        *error = QStringLiteral("印刷データの次のページを始められません。");
    return false;
}

void CupsDevice::abortJob()
{
    // Just a mark: the spool stays alive because a painter may still be drawing on it, and endJob
    // drops it.
    aborted_ = true;
}

bool CupsDevice::endJob(QString* error)
{
    // An aborted job counts as ended successfully; nothing was sent, so there is nothing to
    // cancel.
    if (aborted_) {
        spool_.discard();
        return true;
    }
    QIODevice* pdf = spool_.finish(error);
    // When finish fails, submit is skipped and the error finish set is left standing.
    const bool submitted = pdf && submit(*pdf, error);
    spool_.discard();
    return submitted;
}

bool CupsDevice::submit(QIODevice& pdf, QString* error)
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
        // This one is a full sentence, which callers show alone; the other reasons are phrases
        // made to fit inside a longer message.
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
        // Four hex digits padded with zeros: status 1280 shows as 0x0500.
        return QStringLiteral("印刷サービスのエラー 0x%1").arg(unsigned(status), 4, 16, QLatin1Char('0'));
    }
}

// Creates the job, opens its one document, streams the data and closes it. Once the job exists,
// every failure path cancels it, so no half-sent job stays in the queue.
int submitPdfJob(const QString& queue, const QString& title, QIODevice& pdf, const JobOptions& jobOptions,
                 QString* error)
{
    const QByteArray name = queue.toUtf8();
    const QByteArray documentTitle = title.toUtf8();
    cups_option_t* options = nullptr;
    int count = 0;
    // cupsAddOption copies the strings and returns the new count; a repeated name replaces the
    // earlier value.
    for (const auto& [option, value] : jobOptions)
        count = cupsAddOption(option.constData(), value.constData(), count, &options);
    // Must run before any cancel or finish call, as those overwrite the status it reports.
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
    // The final 1 marks this as the job's last document. CONTINUE means the server is ready for
    // the data.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, documentTitle.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        refuse("cupsStartDocument");
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return 0;
    }
    // The document request is still open here, so it is finished first to free the connection for
    // the cancel.
    const auto withdraw = [&] {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return 0;
    };
    constexpr qint64 PieceSize = 64 * 1024;
    QByteArray piece(PieceSize, Qt::Uninitialized);
    for (;;) {
        // A PDF of 150000 bytes goes out as 65536, 65536 and 18928; the next read returns 0 and
        // ends the loop.
        const qint64 read = pdf.read(piece.data(), PieceSize);
        if (read < 0) {
            qWarning("print spool: %s", qPrintable(pdf.errorString()));
            // Reading the spool failed, not the printer, so the message names the folder and no
            // CUPS status is consulted.
            if (error)
                *error = QStringLiteral("印刷データを一時フォルダ %1 から読み込めません。").arg(spoolFolder());
            return withdraw();
        }
        if (read == 0)
            break;
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, piece.constData(), static_cast<size_t>(read))
            != HTTP_STATUS_CONTINUE) {
            refuse("cupsWriteRequestData");
            return withdraw();
        }
    }
    // The scheduler's verdict on the whole document arrives here, so a job can still be refused
    // after all its data was taken. The document is closed already, which leaves just the cancel.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        refuse("cupsFinishDocument");
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return 0;
    }
    return job;
}

} // namespace cs
