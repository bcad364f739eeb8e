#include "printcommand.h"

#include "keyfitquestion.h"

namespace cs {
namespace {

PrintOutcome printOn(PrintDevice& device, int copies, const PrintRequest& request, int& colorIndex)
{
    const PrintCalibration calibration = request.calibrations.forQueue(device.queueName());
    if (request.what == PrintRequest::What::Calibration)
        return printCalibrationCopies(device, calibration, copies, colorIndex, request.lock);
    if (request.jobPerCopy)
        return printSheetCopies(device, request.source, calibration, copies, request.lock);
    device.setJobCopies(copies);
    return printSheetJob(device, request.source, calibration, request.lock);
}

} // namespace

PrintOutcome runPrintCommand(const PrintRequest& request, const Desktop& desktop)
{
    PrintOutcome outcome;
    if (request.what == PrintRequest::What::Sheet) {
        const SheetSource& source = request.source;
        if (!source.book || !source.book->sheets.contains(source.currentSheet))
            return outcome;
        const Sheet& sheet = source.book->sheets[source.currentSheet];
        if (sheet.backgroundImageFile.isEmpty() && desktop.prompts
            && desktop.prompts->warningOkCancel(NoBackgroundQuestion) != Answer::Ok)
            return outcome;
    }
    if (!desktop.printDialogs || !desktop.printDialogs->hasPrinter()) {
        if (desktop.prompts)
            desktop.prompts->error(NoPrinterMessage);
        outcome.ok = false;
        outcome.failure = PrintFailure::Device;
        outcome.error = NoPrinterMessage;
        return outcome;
    }
    const std::optional<PrintChoice> choice = desktop.printDialogs->choosePrinter(1);
    if (!choice || !choice->device)
        return outcome;
    if (request.what == PrintRequest::What::Sheet
        && !askToPrintKeysThatDoNotFit({request.source}, *choice->device, request.calibrations, desktop.prompts))
        return outcome;
    int ownColorIndex = 0;
    int& colorIndex = request.colorIndex ? *request.colorIndex : ownColorIndex;
    for (;;) {
        {
            BusyScope busy(desktop.busy);
            outcome = printOn(*choice->device, choice->copies, request, colorIndex);
        }
        // Nothing was begun: the user may wait for the other print and try again.
        if (outcome.failure != PrintFailure::RendererBusy || !desktop.prompts
            || desktop.prompts->warningOkCancel(RendererBusyQuestion) != Answer::Ok)
            break;
    }
    if (desktop.prompts) {
        if (outcome.failure == PrintFailure::Device)
            desktop.prompts->error(outcome.error);
        else if (outcome.failure == PrintFailure::Drawing)
            desktop.prompts->applicationError(outcome.error);
    }
    return outcome;
}

PrintOutcome printSheet(const SheetSource& source, const PrintCalibrations& calibrations, const Desktop& desktop)
{
    PrintRequest request;
    request.source = source;
    request.calibrations = calibrations;
    return runPrintCommand(request, desktop);
}

} // namespace cs
