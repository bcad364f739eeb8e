// The print commands: the main window's print and the preview's print and calibration print go
// the same way, through the print dialog and the question about missing pictures to what the
// user is told. Widget-free, so that they run in a headless test with a scripted desktop.
#pragma once

#include "desktop/dialogs.h"
#include "printjobs.h"

namespace cs {

inline const QString NoBackgroundQuestion = QStringLiteral("背景画像が有りませんが印刷しますか？");
inline const QString NoPrinterMessage = QStringLiteral("デフォルト プリンタが存在しません");
inline const QString RendererBusyQuestion = RendererBusyMessage + QStringLiteral("\nもう一度試しますか？");
inline const QString NothingToPrintMessage = QStringLiteral("名前かキーの文字が有るシートがありません。");

// Asked once for a job of several sheets of which `count` have no background picture.
QString noBackgroundQuestion(int count, int sheets);

struct PrintRequest {
    enum class What { Sheet, Calibration };
    What what = What::Sheet;
    // The current sheet, with the picture it shows: the print dialog presets it, and it prints
    // with that picture.
    SheetSource source;
    // Where the book's pictures are found, for the other sheets of a range.
    QString bookFolder;
    PrintCalibrations calibrations;  // every printer's; the jobs take the one of the printer chosen
    // The preview prints one job per copy; the main window one job, whose copies the print
    // service makes.
    bool jobPerCopy = false;
    RendererLock* lock = nullptr;  // held while drawing, where a preview paints with the renderer
    int* colorIndex = nullptr;     // the calibration cross's next colour, advanced per copy
};

// Runs the print dialog (its pages the sheet numbers 1..40, the current sheet preset; "all" the
// sheets in use), asks once before printing sheets without a background picture, tells how many keys
// will not fit on that printer's paper and asks whether to print them so, and prints the sheets as
// one job of a page per sheet, a progress window with a cancel button over a long job.
// While another print holds the renderer the user is asked whether to try again; a printer that
// refuses the job is reported in an error box naming the printer and the reason, an error while
// drawing in the general error box, both after the pointer is back to normal. Returns what
// happened (ok and no job when the user cancelled before printing).
PrintOutcome runPrintCommand(const PrintRequest& request, const Desktop& desktop);

// The main window's print: the current sheet, or the range chosen in the dialog, once.
// `bookFolder` is where the other sheets' pictures of a range are found.
PrintOutcome printSheet(const SheetSource& source, const PrintCalibrations& calibrations, const Desktop& desktop,
                        const QString& bookFolder = {});

} // namespace cs
