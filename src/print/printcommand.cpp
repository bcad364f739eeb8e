#include "printcommand.h"

namespace cs {

PrintOutcome printSheet(const SheetSource& source, const PrintOffset& offset, const Desktop& desktop)
{
    PrintOutcome outcome;
    if (!source.book || !source.book->sheets.contains(source.currentSheet))
        return outcome;
    const Sheet& sheet = source.book->sheets[source.currentSheet];
    if (sheet.backgroundImageFile.isEmpty() && desktop.prompts
        && desktop.prompts->warningOkCancel(NoBackgroundQuestion) != Answer::Ok)
        return outcome;
    if (!desktop.printDialogs || !desktop.printDialogs->hasPrinter()) {
        if (desktop.prompts)
            desktop.prompts->error(NoPrinterMessage);
        outcome.ok = false;
        outcome.error = NoPrinterMessage;
        return outcome;
    }
    const std::optional<PrintChoice> choice = desktop.printDialogs->choosePrinter(1);
    if (!choice || !choice->device)
        return outcome;
    {
        BusyScope busy(desktop.busy);
        choice->device->setJobCopies(choice->copies);
        outcome = printSheetJob(*choice->device, source, offset, nullptr);
    }
    if (!outcome.ok && desktop.prompts)
        desktop.prompts->applicationError(outcome.error);
    return outcome;
}

} // namespace cs
