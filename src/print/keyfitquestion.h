// Before a print: how many keys of the job will not fit their cells on the chosen printer's paper,
// and whether to print them so.
#pragma once

#include "desktop/printdevice.h"
#include "desktop/prompts.h"
#include "render/keyfit.h"

namespace cs {

// %1 is the number of keys. The count alone is for a print that cannot ask (the command line
// warns with it); the window asks it as a question.
inline const QString KeysDoNotFitWarning = QStringLiteral("文字がキーに収まらないキーが %1 個あります。");
inline const QString KeysDoNotFitQuestion = KeysDoNotFitWarning + QStringLiteral("\nこのまま印刷しますか？");

// Counts the keys of the sheets that will not fit at the device's resolution and with its queue's
// calibration; when there are any, asks (警告, OK / キャンセル). True to print.
bool askToPrintKeysThatDoNotFit(const SheetBook& book, const QList<int>& sheets, const PrintDevice& device,
                                const PrintCalibrations& calibrations, Prompts* prompts);

} // namespace cs
