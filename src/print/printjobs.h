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

struct PrintOutcome {
    bool ok = true;
    QString error;
    int jobsDone = 0;
};

// One job of one page per copy, titled "カードスクライバ", renderSheet at the device's vertical dpi, no overlay.
PrintOutcome printSheetCopies(PrintDevice& device, const SheetSource& source, const PrintOffset& offset, int copies,
                              RendererLock* lock);

// One job per copy of the calibration cross; colorIndex cycles blue, lime green, red per copy and per use.
PrintOutcome printCalibrationCopies(PrintDevice& device, const PrintOffset& offset, int copies, int& colorIndex,
                                    RendererLock* lock);

// One job of the sheet, leaving the device's copies per job as they are (the main window's print).
PrintOutcome printSheetJob(PrintDevice& device, const SheetSource& source, const PrintOffset& offset,
                           RendererLock* lock);

} // namespace cs
