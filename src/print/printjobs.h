// Print jobs: one page per job, the sheet or the calibration cross, on whatever device the caller
// hands in (the printer chosen in the program's dialog, or a CUPS queue for the command line).
#pragma once

#include "desktop/printdevice.h"  // PrintDevice, the interface every job goes through
#include "render/renderer.h"
#include "settings/windowsettings.h"

#include <QString>

namespace cs {

class RendererLock;

inline const QString PrintJobTitle = QStringLiteral("カードスクライバ");
inline const QString RendererBusyMessage = QStringLiteral("ほかの印刷が終わっていないため、印刷できませんでした。");

// How long printing waits for the renderer while a paint or another print holds it. The wait
// runs on the user-interface thread, so it is short; the user is then asked to try again.
constexpr int PrintLockWait = 2000;

enum class PrintFailure {
    None,
    Device,        // the printer could not start or refused the job
    Drawing,       // the drawing raised an error
    RendererBusy,  // another print held the renderer longer than PrintLockWait
};

struct PrintOutcome {
    bool ok = true;
    QString error;
    int jobsDone = 0;
    PrintFailure failure = PrintFailure::None;
};

// Every job prints with the calibration given: the one of the queue the device prints on.
// The lock, where one is given, is held from the first job's start to the last one's end; when it
// stays busy for PrintLockWait, nothing is begun and the outcome says RendererBusy.

// One job of one page per copy, titled "カードスクライバ", renderSheet at the device's vertical dpi, no overlay.
PrintOutcome printSheetCopies(PrintDevice& device, const SheetSource& source, const PrintCalibration& calibration,
                              int copies, RendererLock* lock);

// One job per copy of the calibration cross; colorIndex cycles blue, lime green, red per copy and per use.
PrintOutcome printCalibrationCopies(PrintDevice& device, const PrintCalibration& calibration, int copies,
                                    int& colorIndex, RendererLock* lock);

// One job of the sheet, leaving the device's copies per job as they are (the main window's print).
PrintOutcome printSheetJob(PrintDevice& device, const SheetSource& source, const PrintCalibration& calibration,
                           RendererLock* lock);

} // namespace cs
