// Print jobs: a page per sheet of a range, or the calibration cross, on whatever device the caller
// hands in (the printer chosen in the program's dialog, or a CUPS queue for the command line).
#pragma once

#include "desktop/printdevice.h"  // PrintDevice, the interface every job goes through
#include "render/renderer.h"
#include "settings/windowsettings.h"

#include <QList>
#include <QString>
#include <functional>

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
    Cancelled,     // the user cancelled; nothing of the job was handed over
};

struct PrintOutcome {
    bool ok = true;
    QString error;
    int jobsDone = 0;
    PrintFailure failure = PrintFailure::None;
};

// A range of sheets in one job, a page per sheet in the order given.
struct SheetJob {
    QList<int> sheets;
    // The sheet to draw with its own picture and phone type, asked for just before its page is
    // drawn, so that one picture at a time is held however long the job.
    std::function<SheetSource(int sheet)> source;
    PrintCalibration calibration;
};

// Called before page `page` (0-based) of a job is drawn; false cancels the job.
using PageStep = std::function<bool(int page)>;

// Sheet `sheet` of the book as it prints: its own phone type's key numbering and its picture
// composed from its file (the blank picture when the file is missing or unreadable; *problem then
// says why).
SheetSource printedSheet(const SheetBook& book, int sheet, const QString& bookFolder, QString* problem = nullptr);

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

// One job of a page per sheet, leaving the device's copies per job as they are. A cancel at a
// step abandons the job before anything of it reaches the print service.
PrintOutcome printSheetsJob(PrintDevice& device, const SheetJob& job, RendererLock* lock, const PageStep& step = {});

// One such job per copy; `step` counts the pages of all copies.
PrintOutcome printSheetsCopies(PrintDevice& device, const SheetJob& job, int copies, RendererLock* lock,
                               const PageStep& step = {});

} // namespace cs
