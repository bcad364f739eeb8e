// The main window's print command: the current sheet, once, on the printer chosen in the print
// dialog. Widget-free, so that it runs in a headless test with a scripted desktop.
#pragma once

#include "desktop/dialogs.h"
#include "printjobs.h"

namespace cs {

inline const QString NoBackgroundQuestion = QStringLiteral("背景画像が有りませんが印刷しますか？");
inline const QString NoPrinterMessage = QStringLiteral("デフォルト プリンタが存在しません");

// Asks before printing a sheet without a background picture, runs the print dialog (one copy,
// pages 1 to 1) and prints one job; the copies chosen in the dialog are the print service's to
// make. A failure is reported through the desktop's general error box after the pointer is back
// to normal. Returns what happened (ok and no job when the user cancelled).
PrintOutcome printSheet(const SheetSource& source, const PrintOffset& offset, const Desktop& desktop);

} // namespace cs
