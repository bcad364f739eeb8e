/*
 * Decides whether a print goes ahead: without a prompts object or with a count of zero it says yes
 * unasked, otherwise only an OK answer does.
 */
#include "keyfitquestion.h"

namespace cs {

bool askToPrintKeysThatDoNotFit(const SheetBook& book, const QList<int>& sheets, const PrintDevice& device,
                                const PrintCalibrations& calibrations, Prompts* prompts)
{
    if (!prompts)
        return true;
    const int count = countKeysThatDoNotFit(book, sheets, device.verticalDpi(), calibrations.forQueue(device.queueName()));
    if (count == 0)
        return true;
    return prompts->warningOkCancel(KeysDoNotFitQuestion.arg(count)) == Answer::Ok;
}

} // namespace cs
