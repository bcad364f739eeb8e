// "PDFファイルに出力…": the current sheet or a range of sheets as a PDF file, a page per sheet at
// the paper's true size, for a sheet sent to another office or printed elsewhere. The texts stay
// texts (they can be searched and selected) and the pictures keep their own pixels.
#pragma once

#include "desktop/dialogs.h"
#include "printjobs.h"

namespace cs {

inline const QString PdfExportTitle = QStringLiteral("PDFファイルに出力");

// The resolution the PDF's measures are given in; the pictures keep their own.
constexpr int PdfResolution = 600;

struct PdfExportRequest {
    SheetSource source;  // the current sheet, with the picture it shows
    QString bookFolder;  // where the other sheets' pictures are found
    QString startPath;   // preselected in the save dialog
};

struct PdfOutcome {
    bool ok = true;
    bool cancelled = false;
    QString path;   // the file written
    QString error;  // what went wrong, for the user
};

// Writes the sheets as one PDF, each page A4 portrait with the page corner as the sheet's origin
// (no printer's margin or calibration). The file appears whole or not at all: it is written beside
// its place and moved there once complete, so a cancel or a failure leaves any earlier file as it
// was. `step` is asked before each page; false cancels.
PdfOutcome writeSheetsPdf(const QString& path, const SheetJob& job, const PageStep& step = {});

// The command: the sheets chosen (current or a range), the file chosen (asking before replacing
// one), the file written with a progress window over a long job; a failure in an error box.
PdfOutcome exportPdf(const PdfExportRequest& request, const Desktop& desktop);

} // namespace cs
