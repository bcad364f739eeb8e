/*
 * Draws a list of sheets into a PDF, one page each, and wraps that in the user's command.
 * exportPdf settles the sheets and the path, then hands writeSheetsPdf a job that supplies each
 * sheet on demand and a step callback that reports progress and can cancel. Errors come back in
 * the outcome, and exportPdf shows them once the writing is over.
 */
#include "pdfexport.h"

#include "model/cp932.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QSaveFile>

namespace cs {

PdfOutcome writeSheetsPdf(const QString& path, const SheetJob& job, const PageStep& step)
{
    PdfOutcome outcome;
    outcome.path = path;
    // Marks the shared outcome as failed and returns a copy, so that a failing branch can end in
    // one return.
    const auto fail = [&](const QString& why) {
        outcome.ok = false;
        outcome.error = why;
        return outcome;
    };
    const QString cannotWrite = QStringLiteral("%1 に書き込めませんでした。").arg(QDir::toNativeSeparators(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(cannotWrite);
    bool drawn = true;
    QString failure;
    {
        // The writer holds a pointer to the file, so this block ends both painter and writer
        // before the file is committed or cancelled.
        QPdfWriter writer(&file);
        writer.setCreator(PrintJobTitle);
        writer.setTitle(PrintJobTitle);
        writer.setResolution(PdfResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            drawn = false;
        // The palette needs a GUI application; under a plain core application a fixed light grey
        // stands in.
        const QColor face = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::palette().color(QPalette::Button)
                                : QColor(0xF0, 0xF0, 0xF0);
        for (qsizetype page = 0; drawn && page < job.sheets.size(); ++page) {
            // Asked before the page's sheet is fetched, so a cancel costs no further drawing.
            // Clearing drawn sends it down the same discarding path as a failure.
            if (step && !step(int(page))) {
                outcome.cancelled = true;
                drawn = false;
                break;
            }
            // Beginning the painter already opened the first page; a call for page 0 as well would
            // leave a blank page in front.
            if (page > 0 && !writer.newPage()) {
                drawn = false;
                break;
            }
            // Taken for this page alone: its picture goes when the page is drawn.
            const SheetSource source = job.source(job.sheets[page]);
            Subroutins units;
            RenderContext context;
            context.units = &units;
            context.setCalibration(job.calibration);
            context.renderTarget = RenderForPrinter;
            failure = renderSheet(painter, writer.resolution(), face, source, context);
            if (!failure.isEmpty())
                drawn = false;
        }
        // The painter is inactive when begin failed. Ending it completes the document, so a
        // failure here counts as a failed write.
        if (painter.isActive() && !painter.end())
            drawn = false;
    }
    if (!drawn) {
        file.cancelWriting();
        if (outcome.cancelled) {
            outcome.ok = false;
            return outcome;
        }
        // An empty failure text means the writer or painter failed rather than renderSheet, so the
        // general message is used.
        return fail(failure.isEmpty() ? cannotWrite : failure);
    }
    if (!file.commit())
        return fail(cannotWrite);
    return outcome;
}

PdfOutcome exportPdf(const PdfExportRequest& request, const Desktop& desktop)
{
    PdfOutcome outcome;
    const SheetSource& current = request.source;
    // Returning before anything is written leaves the outcome at its defaults, with ok true and
    // path empty; ok alone does not say that a file exists.
    if (!current.book || !current.book->sheets.contains(current.currentSheet) || !desktop.files)
        return outcome;
    QList<int> sheets{current.currentSheet};
    if (desktop.jobs) {
        const std::optional<QList<int>> chosen = desktop.jobs->chooseSheets(PdfExportTitle, current.currentSheet);
        if (!chosen)
            return outcome;
        sheets = *chosen;
    }
    const std::optional<QString> path =
        desktop.files->saveFile(request.startPath, FileFilter{QStringLiteral("PDFファイル"), QStringLiteral("*.pdf")},
                                QStringLiteral("pdf"));
    if (!path)
        return outcome;
    if (QFileInfo::exists(*path) && desktop.prompts
        && desktop.prompts->confirmOkCancel(QStringLiteral("既にファイルが存在します。上書きしますか？")) != Answer::Ok)
        return outcome;
    const SheetBook& book = *current.book;
    SheetJob job;
    job.sheets = sheets;
    // The current sheet keeps the source passed in, while the others are composed from the book.
    // The lambda captures by reference, so the job must not outlive this call.
    job.source = [&](int sheet) {
        return sheet == current.currentSheet ? current : printedSheet(book, sheet, request.bookFolder);
    };
    {
        BusyScope busy(desktop.busy);
        std::unique_ptr<JobProgress> progress =
            desktop.jobs ? desktop.jobs->startProgress(PdfExportTitle, int(sheets.size())) : nullptr;
        // The page is a zero-based position in the list, not a sheet number: with sheets 3, 4 and
        // 5, page 1 names sheet 4. Without a progress window the answer is always to go on.
        outcome = writeSheetsPdf(*path, job, [&](int page) {
            const int sheet = sheets[page];
            const QString name = cp932::toDisplay(book.sheets[sheet].name);
            return !progress
                   || progress->advance(page, name.isEmpty()
                                                  ? QStringLiteral("シート %1 を書き出しています…").arg(sheet)
                                                  : QStringLiteral("シート %1「%2」を書き出しています…").arg(sheet).arg(name));
        });
    }
    // By now the progress window and the busy scope have ended, so neither is in force while the
    // error box is open. A cancel shows no box.
    if (!outcome.ok && !outcome.cancelled && desktop.prompts)
        desktop.prompts->error(outcome.error);
    return outcome;
}

} // namespace cs
