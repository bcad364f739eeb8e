#include "previewwindow.h"

#include "desktop/printdialogs.h"
#include "model/cp932.h"
#include "printcommand.h"
#include "printjobs.h"
#include "desktop/widgetplacement.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace cs {
namespace {

constexpr int ToolPanelHeight = 41;
constexpr int PaperMargin = 8;
// A paint gives up after this long rather than freeze the window while a print draws.
constexpr int PaintLockWait = 100;
// How often a page left blank by a busy renderer looks whether it can be drawn.
constexpr int RepaintRetryInterval = 250;

// The printable area: the sheet is drawn here at the zoom's resolution.
class PaintBox : public QWidget {
public:
    PaintBox(TfrmPreview& preview, QWidget* parent) : QWidget(parent), preview_(preview) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        preview_.paintSheet(painter);
    }

private:
    TfrmPreview& preview_;
};

// A magnifying glass with a plus or a minus, drawn here so that it needs no icon theme.
QIcon magnifier(bool plus)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 6, 6);
    p.setPen(QPen(QColor(60, 60, 60), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 12.5), QPointF(17.5, 17.5));
    p.setPen(QPen(QColor(40, 100, 190), 2));
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
    if (plus)
        p.drawLine(QPointF(8, 5), QPointF(8, 11));
    p.end();
    return QIcon(pixmap);
}

QToolButton* zoomButton(const char* name, bool plus, const QString& hint, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(magnifier(plus));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(hint);
    return b;
}

} // namespace

TfrmPreview::TfrmPreview(PreviewSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)), lock_(setup_.lockPath)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(defaultCaption(SettingsWindow::Preview));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    buildControls();
    repaintRetry_.setSingleShot(true);
    repaintRetry_.setInterval(RepaintRetryInterval);
    connect(&repaintRetry_, &QTimer::timeout, this, &TfrmPreview::retryPaint);
    WidgetPlacement placement(*this);
    readWindowSettings(setup_.workDir, SettingsWindow::Preview, primaryScreenSize(), placement);
}

void TfrmPreview::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolPanel = new QFrame(this);
    toolPanel->setObjectName(QStringLiteral("Panel1"));
    toolPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    toolPanel->setFixedHeight(ToolPanelHeight);
    auto* tools = new QHBoxLayout(toolPanel);
    tools->setContentsMargins(8, 4, 8, 4);
    tools->setSpacing(6);

    btnPrint_ = new QPushButton(QStringLiteral("印刷(&P)"), toolPanel);
    btnPrint_->setObjectName(QStringLiteral("btnPrint"));
    btnBasePrint_ = new QPushButton(QStringLiteral("基準点の印刷"), toolPanel);
    btnBasePrint_->setObjectName(QStringLiteral("btnBasePrint"));
    zoomIn_ = zoomButton("SpeedButton1", true, QStringLiteral("拡大"), toolPanel);
    zoomOut_ = zoomButton("SpeedButton2", false, QStringLiteral("縮小"), toolPanel);
    zoomLabel_ = new QLabel(QStringLiteral("x100%"), toolPanel);
    zoomLabel_->setObjectName(QStringLiteral("Label1"));
    zoomLabel_->setMinimumWidth(zoomLabel_->fontMetrics().horizontalAdvance(QStringLiteral("x150%")) + 4);
    btnClose_ = new QPushButton(QStringLiteral("閉じる(&C)"), toolPanel);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    btnPrevSheet_ = new QPushButton(QStringLiteral("◀"), toolPanel);
    btnPrevSheet_->setObjectName(QStringLiteral("btnPrevSheet"));
    btnPrevSheet_->setToolTip(QStringLiteral("前のシート"));
    btnNextSheet_ = new QPushButton(QStringLiteral("▶"), toolPanel);
    btnNextSheet_->setObjectName(QStringLiteral("btnNextSheet"));
    btnNextSheet_->setToolTip(QStringLiteral("次のシート"));
    for (QPushButton* b : {btnPrevSheet_, btnNextSheet_})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("▶")) + 16);
    sheetLabel_ = new QLabel(toolPanel);
    sheetLabel_->setObjectName(QStringLiteral("SheetLabel"));
    for (QPushButton* b : {btnPrint_, btnBasePrint_, btnClose_, btnPrevSheet_, btnNextSheet_})
        b->setAutoDefault(false);
    tools->addWidget(btnPrint_);
    tools->addWidget(btnBasePrint_);
    tools->addSpacing(12);
    tools->addWidget(zoomIn_);
    tools->addWidget(zoomOut_);
    tools->addWidget(zoomLabel_);
    tools->addSpacing(12);
    tools->addWidget(btnPrevSheet_);
    tools->addWidget(sheetLabel_);
    tools->addWidget(btnNextSheet_);
    tools->addSpacing(12);
    tools->addWidget(btnClose_);
    tools->addStretch();
    layout->addWidget(toolPanel);

    pageScroll_ = new QScrollArea(this);
    pageScroll_->setObjectName(QStringLiteral("ScrollBox1"));
    pageScroll_->setWidgetResizable(false);
    // A darker surround, so that the edges of the paper show.
    QPalette surround = pageScroll_->palette();
    surround.setColor(QPalette::Window, surround.color(QPalette::Mid));
    pageScroll_->viewport()->setPalette(surround);
    pageScroll_->viewport()->setAutoFillBackground(true);
    pageHolder_ = new QWidget;
    paper_ = new QWidget(pageHolder_);
    paper_->setObjectName(QStringLiteral("Panel2"));
    paper_->move(PaperMargin, PaperMargin);
    paper_->setAutoFillBackground(true);
    QPalette face = paper_->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    paper_->setPalette(face);
    printableArea_ = new PaintBox(*this, paper_);
    printableArea_->setObjectName(QStringLiteral("PaintBox1"));
    pageScroll_->setWidget(pageHolder_);
    layout->addWidget(pageScroll_, 1);

    connect(zoomIn_, &QToolButton::clicked, this, [this] { setPreviewZoom(previewZoom_ + ZoomStep); });
    connect(zoomOut_, &QToolButton::clicked, this, [this] { setPreviewZoom(previewZoom_ - ZoomStep); });
    connect(btnPrint_, &QPushButton::clicked, this, &TfrmPreview::printSheet);
    connect(btnBasePrint_, &QPushButton::clicked, this, &TfrmPreview::printCalibration);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrevSheet_, &QPushButton::clicked, this, [this] { showSheet(source_.currentSheet - 1); });
    connect(btnNextSheet_, &QPushButton::clicked, this, [this] { showSheet(source_.currentSheet + 1); });
}

void TfrmPreview::openPreview()
{
    renderTarget_ = RenderForPreview;
    exec();
}

int TfrmPreview::screenDpi() const
{
    return logicalDpiY();
}

void TfrmPreview::setPreviewZoom(int zoom)
{
    if (zoom == previewZoom_ || zoom < MinimumZoom || zoom > MaximumZoom)
        return;
    previewZoom_ = zoom;
    layoutPreviewPage();
    showZoom();
}

void TfrmPreview::showZoom()
{
    zoomIn_->setEnabled(previewZoom_ < MaximumZoom);
    zoomOut_->setEnabled(previewZoom_ > MinimumZoom);
    zoomLabel_->setText(QStringLiteral("x%1%").arg(previewZoom_));
}

void TfrmPreview::layoutPreviewPage()
{
    page_ = setup_.page ? setup_.page->preparePage() : noPrinterPage();
    if (page_.dpi <= 0 || page_.physical.isEmpty())
        page_ = noPrinterPage();
    const double scale = static_cast<double>(screenDpi()) / page_.dpi * previewZoom_ / 100.0;
    const auto scaled = [scale](int v) { return (DevicePx(v) * scale).value(); };
    paper_->resize(scaled(page_.physical.width()), scaled(page_.physical.height()));
    printableArea_->setGeometry(scaled(page_.offset.x()), scaled(page_.offset.y()), scaled(page_.printable.width()),
                            scaled(page_.printable.height()));
    pageHolder_->resize(paper_->width() + 2 * PaperMargin, paper_->height() + 2 * PaperMargin);
    update();
    printableArea_->update();
}

bool TfrmPreview::paintSheet(QPainter& painter)
{
    if (!lock_.tryLockFor(PaintLockWait)) {
        // The page would stay blank until something else repaints it: look again shortly.
        repaintRetry_.start();
        return false;
    }
    // The renderer knows no screen: the busy pointer is the window's to show.
    BusyScope busy(setup_.desktop.busy);
    RenderContext context;
    context.units = &units_;
    // The page is the one of the preview's printer, and so is the calibration.
    const QString queue = setup_.page ? setup_.page->queueName() : QString();
    context.setCalibration(setup_.calibrations ? setup_.calibrations->forQueue(queue) : PrintCalibration{});
    context.renderTarget = renderTarget_;
    // The sheet's picture is the one the sheet view composed, so no file is read here and
    // nothing can fail that a paint would have to report.
    renderSheet(painter, mulDiv(screenDpi(), previewZoom_, 100), paper_->palette().color(QPalette::Window), source_,
                context);
    lock_.unlock();
    return true;
}

PrintRequest TfrmPreview::printRequest(PrintRequest::What what)
{
    PrintRequest request;
    request.what = what;
    request.source = source_;
    request.bookFolder = setup_.bookFolder ? setup_.bookFolder() : QString();
    request.calibrations = setup_.calibrations ? *setup_.calibrations : PrintCalibrations{};
    request.jobPerCopy = true;
    request.lock = &lock_;
    request.colorIndex = &basePointColorIndex_;
    return request;
}

void TfrmPreview::runPrint(PrintRequest::What what)
{
    if (what == PrintRequest::What::Sheet && !source_.book)
        return;
    renderTarget_ = RenderForPrinter;
    runPrintCommand(printRequest(what), setup_.desktop);
    renderTarget_ = RenderForPreview;
    printableArea_->update();
}

void TfrmPreview::printSheet()
{
    runPrint(PrintRequest::What::Sheet);
}

void TfrmPreview::printCalibration()
{
    runPrint(PrintRequest::What::Calibration);
}

void TfrmPreview::showSheet(int sheet)
{
    if (!source_.book || sheet < 1 || sheet > SheetCount || sheet == source_.currentSheet)
        return;
    // The main window's sheet keeps the picture it shows; another is composed from its file,
    // and a file that cannot be shown is said beside the sheet's name.
    pictureProblem_.clear();
    if (sheet == mainSheet_ && setup_.sheet)
        source_ = setup_.sheet();
    else
        source_ = printedSheet(*source_.book, sheet, setup_.bookFolder ? setup_.bookFolder() : QString(), &pictureProblem_);
    showSheetCaption();
    printableArea_->update();
}

void TfrmPreview::showSheetCaption()
{
    const int sheet = source_.currentSheet;
    const bool known = source_.book && source_.book->sheets.contains(sheet);
    btnPrevSheet_->setEnabled(known && sheet > 1);
    btnNextSheet_->setEnabled(known && sheet < SheetCount);
    if (!known) {
        sheetLabel_->clear();
        return;
    }
    const QString name = cp932::toDisplay(source_.book->sheets[sheet].name);
    QString caption = name.isEmpty() ? QStringLiteral("シート %1").arg(sheet) : QStringLiteral("シート %1  %2").arg(sheet).arg(name);
    if (!pictureProblem_.isEmpty())
        caption += QStringLiteral("（%1）").arg(pictureProblem_);
    sheetLabel_->setText(caption);
}

void TfrmPreview::retryPaint()
{
    if (!isVisible())
        return;
    // Looked at without waiting, so that the window stays responsive while the lock is held; the
    // paint itself waits its 100 ms only when the lock has just come free.
    if (!lock_.tryLockFor(0)) {
        repaintRetry_.start();
        return;
    }
    lock_.unlock();
    printableArea_->update();
}

void TfrmPreview::showEvent(QShowEvent* event)
{
    if (setup_.sheet)
        source_ = setup_.sheet();
    mainSheet_ = source_.currentSheet;
    pictureProblem_.clear();
    showSheetCaption();
    QDialog::showEvent(event);
    if (!previewShown_) {
        previewShown_ = true;
        setPreviewZoom(100);
        return;
    }
    // A showing is an activation as well, but a window shown again does not always hear of it.
    if (previewZoom_ == 100)
        layoutPreviewPage();
    else
        setPreviewZoom(100);
}

bool TfrmPreview::event(QEvent* event)
{
    // Every return to the window, from the print dialog or a message box too, starts again at 100 %.
    if (event->type() == QEvent::WindowActivate)
        setPreviewZoom(100);
    return QDialog::event(event);
}

void TfrmPreview::done(int result)
{
    writeWindowSettings(setup_.workDir, SettingsWindow::Preview, windowValuesOf(*this));
    QDialog::done(result);
}

} // namespace cs
