#include "keyfitquestion.h"

namespace cs {

bool askToPrintKeysThatDoNotFit(const std::vector<SheetSource>& sheets, const PrintDevice& device,
                                const PrintCalibrations& calibrations, Prompts* prompts)
{
    if (!prompts)
        return true;
    const int count = countKeysThatDoNotFit(sheets, device.verticalDpi(), calibrations.forQueue(device.queueName()));
    if (count == 0)
        return true;
    return prompts->warningOkCancel(KeysDoNotFitQuestion.arg(count)) == Answer::Ok;
}

} // namespace cs
