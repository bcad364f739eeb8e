/*
 * Carries out a print request from the printer choice to the final message. runPrintCommand checks
 * the sheet and the printer, opens the print dialog, asks about missing pictures and keys that do
 * not fit, then hands a SheetJob or the calibration cross to the functions of printjobs. A cancel
 * or refusal at these questions ends the command with an untouched outcome: ok, no job done. Only
 * a busy renderer leads back to another attempt. printSheet is the short way in, with the other
 * request fields at their defaults.
 */
#include "printcommand.h"

#include "keyfitquestion.h"
#include "model/cp932.h"
#include "model/sheetrange.h"

namespace cs {
namespace {

// The sheets the dialog's pages name.
QList<int> chosenSheets(const PrintChoice& choice, const PageRange& preset, const SheetBook& book)
{
    if (choice.allPages)
        return sheetsInUse(book);
    // A page number of 0 or less falls back to the preset, the current sheet: with sheet 7
    // current, from 3 and to 0 give sheets 3 to 7.
    return sheetSpan(choice.fromPage > 0 ? choice.fromPage : preset.from, choice.toPage > 0 ? choice.toPage : preset.to);
}

QString stepText(const SheetBook& book, int sheet)
{
    const QString name = cp932::toDisplay(book.sheets[sheet].name);
    // The name is filled in last, so a %1 or %2 inside it stays as it is.
    return name.isEmpty() ? QStringLiteral("シート %1 を印刷しています…").arg(sheet)
                          : QStringLiteral("シート %1「%2」を印刷しています…").arg(sheet).arg(name);
}

} // namespace

QString noBackgroundQuestion(int count, int sheets)
{
    if (sheets <= 1)
        return NoBackgroundQuestion;
    return QStringLiteral("%1 枚のシートのうち %2 枚に背景画像が有りませんが印刷しますか？").arg(sheets).arg(count);
}

PrintOutcome runPrintCommand(const PrintRequest& request, const Desktop& desktop)
{
    PrintOutcome outcome;
    const bool sheets = request.what == PrintRequest::What::Sheet;
    const SheetSource& current = request.source;
    if (sheets && (!current.book || !current.book->sheets.contains(current.currentSheet)))
        return outcome;
    if (!desktop.printDialogs || !desktop.printDialogs->hasPrinter()) {
        if (desktop.prompts)
            desktop.prompts->error(NoPrinterMessage);
        outcome.ok = false;
        outcome.failure = PrintFailure::Device;
        outcome.error = NoPrinterMessage;
        return outcome;
    }
    const PageRange pages = sheets ? PageRange{1, SheetCount, current.currentSheet, current.currentSheet} : PageRange{};
    const std::optional<PrintChoice> choice = desktop.printDialogs->choosePrinter(1, pages);
    if (!choice || !choice->device)
        return outcome;

    SheetJob job;
    // Calibrations are kept per queue, so the right one is known only once the printer is chosen.
    job.calibration = request.calibrations.forQueue(choice->device->queueName());
    if (sheets) {
        const SheetBook& book = *current.book;
        job.sheets = chosenSheets(*choice, pages, book);
        if (job.sheets.isEmpty()) {
            if (desktop.prompts)
                desktop.prompts->information(NothingToPrintMessage);
            return outcome;
        }
        int withoutPicture = 0;
        for (int n : job.sheets)
            withoutPicture += book.sheets[n].backgroundImageFile.isEmpty() ? 1 : 0;
        // Without prompts nobody can be asked, and the command goes on as if the answer were OK.
        if (withoutPicture > 0 && desktop.prompts
            && desktop.prompts->warningOkCancel(noBackgroundQuestion(withoutPicture, int(job.sheets.size())))
                   != Answer::Ok)
            return outcome;
        // The fit of the texts needs no pictures.
        if (!askToPrintKeysThatDoNotFit(book, job.sheets, *choice->device, request.calibrations, desktop.prompts))
            return outcome;
        // The current sheet prints the picture it shows; the others theirs from their files.
        job.source = [&](int sheet) {
            return sheet == current.currentSheet ? current : printedSheet(book, sheet, request.bookFolder);
        };
    }

    int ownColorIndex = 0;
    // Both arms are lvalues, so the reference binds to the caller's counter and its new value
    // outlives this call; without a counter the index starts at 0.
    int& colorIndex = request.colorIndex ? *request.colorIndex : ownColorIndex;
    const int copies = choice->copies;
    const int pagesPerJob = sheets ? int(job.sheets.size()) : 1;
    const bool perCopy = request.jobPerCopy || !sheets;
    // Three sheets in two copies make 6 steps with a job per copy, but 3 when one job leaves the
    // copies to the device.
    const int steps = pagesPerJob * (perCopy ? copies : 1);
    for (;;) {
        {
            // The busy state and the progress window end with this block, before the question
            // about trying again appears.
            BusyScope busy(desktop.busy);
            std::unique_ptr<JobProgress> progress =
                desktop.jobs && sheets ? desktop.jobs->startProgress(PrintJobTitle, steps) : nullptr;
            const PageStep step = [&](int page) {
                // The page number runs on over all copies: with 3 sheets, page 4 is the second
                // sheet of the second copy, and 4 % 3 gives its index 1.
                return !progress || progress->advance(page, stepText(*current.book, job.sheets[page % pagesPerJob]));
            };
            PrintDevice& device = *choice->device;
            if (!sheets) {
                outcome = printCalibrationCopies(device, job.calibration, copies, colorIndex, request.lock);
            } else if (perCopy) {
                outcome = printSheetsCopies(device, job, copies, request.lock, step);
            } else {
                device.setJobCopies(copies);
                outcome = printSheetsJob(device, job, request.lock, step);
            }
        }
        // Nothing was begun: the user may wait for the other print and try again.
        if (outcome.failure != PrintFailure::RendererBusy || !desktop.prompts
            || desktop.prompts->warningOkCancel(RendererBusyQuestion) != Answer::Ok)
            break;
    }
    // A cancelled print gets no box, and a busy renderer was already put to the user as a
    // question.
    if (desktop.prompts) {
        if (outcome.failure == PrintFailure::Device)
            desktop.prompts->error(outcome.error);
        else if (outcome.failure == PrintFailure::Drawing)
            desktop.prompts->applicationError(outcome.error);
    }
    return outcome;
}

PrintOutcome printSheet(const SheetSource& source, const PrintCalibrations& calibrations, const Desktop& desktop,
                        const QString& bookFolder)
{
    PrintRequest request;
    request.source = source;
    request.bookFolder = bookFolder;
    request.calibrations = calibrations;
    return runPrintCommand(request, desktop);
}

} // namespace cs
