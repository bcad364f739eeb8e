// The print commands: the main window's print and the preview's print and calibration print go
// the same way, from the question about a missing picture through the print dialog to what the
// user is told. Widget-free, so that they run in a headless test with a scripted desktop.
#pragma once

#include "desktop/dialogs.h"
#include "printjobs.h"

namespace cs {

inline const QString NoBackgroundQuestion = QStringLiteral("背景画像が有りませんが印刷しますか？");
inline const QString NoPrinterMessage = QStringLiteral("デフォルト プリンタが存在しません");
inline const QString RendererBusyQuestion = RendererBusyMessage + QStringLiteral("\nもう一度試しますか？");

struct PrintRequest {
    enum class What { Sheet, Calibration };
    What what = What::Sheet;
    SheetSource source;  // the sheet to print
    PrintCalibrations calibrations;  // every printer's; the jobs take the one of the printer chosen
    // The preview prints one job per copy; the main window one job, whose copies the print
    // service makes.
    bool jobPerCopy = false;
    RendererLock* lock = nullptr;  // held while drawing, where a preview paints with the renderer
    int* colorIndex = nullptr;     // the calibration cross's next colour, advanced per copy
};

// Asks before printing a sheet without a background picture, runs the print dialog (one copy,
// pages 1 to 1), tells how many keys will not fit on that printer's paper and asks whether to
// print them so, and prints. While another print holds the renderer the user is asked whether to
// try again; a printer that refuses the job is reported in an error box naming the printer and
// the reason, an error while drawing in the general error box, both after the pointer is back to
// normal. Returns what happened (ok and no job when the user cancelled).
PrintOutcome runPrintCommand(const PrintRequest& request, const Desktop& desktop);

// The main window's print: the current sheet once.
PrintOutcome printSheet(const SheetSource& source, const PrintCalibrations& calibrations, const Desktop& desktop);

} // namespace cs
