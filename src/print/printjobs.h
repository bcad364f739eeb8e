// Print jobs: one page per job, the sheet or the calibration cross, on whatever device the caller
// hands in (the printer chosen in the program's dialog, or a CUPS queue for the command line).
#pragma once

#include "render/renderer.h"
#include "settings/windowsettings.h"

#include <QString>

class QPaintDevice;

namespace cs {

class RendererLock;

inline const QString PrintJobTitle = QStringLiteral("カードスクライバ");

// Where print jobs go: the printer the user chose (QPrinter in the program) or a CUPS queue (the CLI).
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    virtual int verticalDpi() const = 0;
    // Starts a one-page job titled `title`; the device to paint on, or nullptr with *error set.
    virtual QPaintDevice* beginJob(const QString& title, QString* error) = 0;
    // Ends the job and hands it to the print service; false with *error when it was refused.
    virtual bool endJob(QString* error) = 0;
    // Abandons a job after an error while drawing (it never stays open).
    virtual void abortJob() = 0;
};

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

} // namespace cs
