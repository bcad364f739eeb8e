// The print preview: the current sheet on the printer's paper, with the telephone's outline drawn
// over it, at 50 to 150 %, and the preview's own print and calibration print commands.
#pragma once

#include "desktop/dialogs.h"
#include "previewpage.h"
#include "printcommand.h"
#include "render/renderer.h"
#include "rendererlock.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace cs {

struct PreviewSetup {
    Desktop desktop;
    std::unique_ptr<PreviewPageSource> page;
    // The sheet to show and print, taken each time the window is shown.
    std::function<SheetSource()> sheet;
    // Where the book's pictures are found, for the other sheets the window steps to and prints.
    std::function<QString()> bookFolder;
    const PrintCalibrations* calibrations = nullptr;  // the program's calibrations, read at each drawing
    QString workDir;
    QString lockPath = RendererLock::defaultPath();
};

class TfrmPreview : public QDialog {
    Q_OBJECT
public:
    static constexpr int MinimumZoom = 50;
    static constexpr int MaximumZoom = 150;
    static constexpr int ZoomStep = 25;

    // Reads the window's settings once; the window then lives, hidden between showings, until
    // the program ends.
    explicit TfrmPreview(PreviewSetup setup, QWidget* parent = nullptr);

    // Shows the window modally with the telephone outline drawn, and returns when it closes.
    void openPreview();

    int previewZoom() const { return previewZoom_; }
    // Nothing happens for the zoom it has already or outside 50..150.
    void setPreviewZoom(int zoom);
    // The paper and its printable area at the screen's resolution times the zoom.
    void layoutPreviewPage();

    // The sheet shown, 1..40; stepping to another leaves the window open. Nothing happens
    // outside 1..40 or without a book.
    int shownSheet() const { return source_.currentSheet; }
    void showSheet(int sheet);

    // "印刷(&P)": the sheet, one print job per copy.
    void printSheet();
    // "基準点の印刷": the calibration cross, one job per copy, each in the next colour.
    void printCalibration();

    // Draws the sheet on the paint box's painter; false when the renderer stayed busy elsewhere
    // and nothing was drawn, in which case the page is painted again once the renderer is free.
    bool paintSheet(QPainter& painter);

    int basePointColorIndex() const { return basePointColorIndex_; }
    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void showZoom();
    int screenDpi() const;
    PrintRequest printRequest(PrintRequest::What what);
    void runPrint(PrintRequest::What what);
    void retryPaint();
    void showSheetCaption();

    PreviewSetup setup_;
    RendererLock lock_;
    Subroutins units_;
    SheetSource source_;
    int mainSheet_ = 0;  // the main window's current sheet, shown with the picture it shows
    QString pictureProblem_;  // why the sheet shown has the blank picture, if it has
    int renderTarget_ = RenderForPreview;
    int previewZoom_ = 0;
    bool previewShown_ = false;
    int basePointColorIndex_ = 0;
    PrinterPage page_;
    QTimer repaintRetry_;

    QPushButton* btnPrint_ = nullptr;
    QPushButton* btnBasePrint_ = nullptr;
    QToolButton* zoomIn_ = nullptr;
    QToolButton* zoomOut_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QPushButton* btnPrevSheet_ = nullptr;
    QPushButton* btnNextSheet_ = nullptr;
    QLabel* sheetLabel_ = nullptr;
    QScrollArea* pageScroll_ = nullptr;
    QWidget* pageHolder_ = nullptr;     // the paper and the margin round it, in the scroll area
    QWidget* paper_ = nullptr;          // the printer's whole page, in the colour of the separator band
    QWidget* printableArea_ = nullptr;  // where the sheet is drawn
};

} // namespace cs
