/*
 * Turns sheets or the calibration cross into jobs on a PrintDevice. The public functions take the
 * renderer lock through LockScope and supply a DrawPage; runJob opens the device's job, draws page
 * by page and closes or abandons it, and runCopies repeats that for each copy under a single lock.
 * Drawing reports errors as text, where an empty string means success, and exceptions are turned
 * into the same form. Results travel back as a PrintOutcome whose jobsDone counts the completed
 * jobs.
 */
#include "printjobs.h"

#include "rendererlock.h"

#include "render/sheetpicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <exception>
#include <functional>

namespace cs {
namespace {

using DrawPage = std::function<QString(QPainter&, int dpi, int page)>;

// The palette needs a running QGuiApplication. Under a plain QCoreApplication, or with no
// application object, the cast gives null and a fixed light grey is used.
QColor buttonFace()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette().color(QPalette::Button)
                                                                          : QColor(0xF0, 0xF0, 0xF0);
}

// Holds the renderer lock while the jobs draw, and lets go however they end. The wait for it is
// bounded: the user-interface thread must never hang on another process's print.
class LockScope {
public:
    // A null lock counts as held: the caller has nothing to share the renderer with, and drawing
    // goes ahead without waiting.
    explicit LockScope(RendererLock* lock) : lock_(lock), held_(!lock || lock->tryLockFor(PrintLockWait)) {}
    ~LockScope()
    {
        // After a wait that timed out the lock belongs to another holder and must not be released
        // here.
        if (lock_ && held_)
            lock_->unlock();
    }
    bool held() const { return held_; }
    // A copy would unlock a second time.
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    RendererLock* lock_;
    bool held_;
};

PrintOutcome failed(PrintFailure failure, const QString& error)
{
    PrintOutcome outcome;
    outcome.ok = false;
    outcome.failure = failure;
    outcome.error = error;
    return outcome;
}

PrintOutcome rendererBusy()
{
    return failed(PrintFailure::RendererBusy, RendererBusyMessage);
}

// One job of `pages` pages. A job whose drawing fails, or that is cancelled, is abandoned before
// anything reaches the print service, so no half-drawn job is printed and the next job can begin.
PrintOutcome runJob(PrintDevice& device, int pages, const DrawPage& draw, const PageStep& step = {}, int firstStep = 0)
{
    QString error;
    QPaintDevice* target = device.beginJob(PrintJobTitle, &error);
    if (!target)
        return failed(PrintFailure::Device, error);
    QPainter painter;
    if (!painter.begin(target)) {
        // The device has already begun its job, so it must be told to drop it before the failure
        // is returned.
        device.abortJob();
        return failed(PrintFailure::Device, QStringLiteral("印刷を開始できません。"));
    }
    const auto abandon = [&](PrintFailure failure, const QString& why) {
        device.abortJob();
        painter.end();
        return failed(failure, why);
    };
    for (int page = 0; page < pages; ++page) {
        // Asked before the page is started, so a cancel costs no further drawing. firstStep shifts
        // the count for later copies: the second copy of a 3-page job reports 3, 4 and 5.
        if (step && !step(firstStep + page))
            return abandon(PrintFailure::Cancelled, QString());
        // beginJob already provides the first page; asking for one there would put a blank page in
        // front.
        if (page > 0 && !device.newPage(&error))
            return abandon(PrintFailure::Device, error);
        QString failure;
        try {
            failure = draw(painter, device.verticalDpi(), page);
        } catch (const std::exception& e) {
            // An exception without a text still needs one, because an empty failure would pass as
            // success below.
            failure = QString::fromLocal8Bit(e.what());
            if (failure.isEmpty())
                failure = QStringLiteral("印刷中にエラーが発生しました。");
        }
        if (!failure.isEmpty())
            return abandon(PrintFailure::Drawing, failure);
    }
    // The painter has to finish before the job is closed. endJob stands first in the condition, so
    // it is called even when the painter failed; in that case error may be empty and the general
    // text takes its place.
    const bool ended = painter.end();
    if (!device.endJob(&error) || !ended)
        return failed(PrintFailure::Device, error.isEmpty() ? QStringLiteral("印刷を完了できません。") : error);
    PrintOutcome outcome;
    outcome.jobsDone = 1;
    return outcome;
}

PrintOutcome runCopies(PrintDevice& device, int copies, int pages, RendererLock* lock, const DrawPage& draw,
                       const PageStep& step = {})
{
    PrintOutcome total;
    // No copies is a success with no job done, and the lock is not even tried.
    if (copies <= 0)
        return total;
    const LockScope held(lock);
    if (!held.held())
        return rendererBusy();
    // Each job here is one copy. A device still set to 3 copies would turn 3 jobs into 9 prints.
    device.setJobCopies(1);
    for (int copy = 0; copy < copies; ++copy) {
        const PrintOutcome one = runJob(device, pages, draw, step, copy * pages);
        // The first failure stops the rest, but finished copies stay counted: a failure in the
        // third of five gives ok false and jobsDone 2.
        total.jobsDone += one.jobsDone;
        if (!one.ok) {
            total.ok = false;
            total.error = one.error;
            total.failure = one.failure;
            break;
        }
    }
    return total;
}

QString drawSheet(QPainter& painter, int dpi, const SheetSource& source, const PrintCalibration& calibration)
{
    // The context only points to units, so both must live until renderSheet returns. They are made
    // anew for every page.
    Subroutins units;
    RenderContext context;
    context.units = &units;
    context.setCalibration(calibration);
    context.renderTarget = RenderForPrinter;
    return renderSheet(painter, dpi, buttonFace(), source, context);
}

DrawPage sheetDrawing(const SheetSource& source, const PrintCalibration& calibration)
{
    // Source and calibration are captured by value, so the function does not depend on the
    // caller's variables. The page number is ignored, as there is one page.
    return [source, calibration](QPainter& painter, int dpi, int) { return drawSheet(painter, dpi, source, calibration); };
}

DrawPage sheetsDrawing(const SheetJob& job)
{
    // The job is captured by reference and must outlive the returned function. page is an index
    // into job.sheets, not a sheet number: with sheets 4 and 9, page 1 draws sheet 9.
    return [&job](QPainter& painter, int dpi, int page) {
        // Taken for this page alone: its picture goes when the page is drawn.
        const SheetSource source = job.source(job.sheets[page]);
        return drawSheet(painter, dpi, source, job.calibration);
    };
}

} // namespace

SheetSource printedSheet(const SheetBook& book, int sheet, const QString& bookFolder, QString* problem)
{
    SheetSource source;
    // Only a pointer is kept, so the book must outlive the returned source.
    source.book = &book;
    source.currentSheet = sheet;
    source.keyNumberOffset = keyNumberOffsetFor(book.sheets[sheet].phoneType);
    SheetPicture picture = composeSheetPicture(book.sheets[sheet], bookFolder);
    source.sheetPicture = std::move(picture.image);
    if (problem)
        *problem = picture.message;
    return source;
}

PrintOutcome printSheetCopies(PrintDevice& device, const SheetSource& source, const PrintCalibration& calibration,
                              int copies, RendererLock* lock)
{
    return runCopies(device, copies, 1, lock, sheetDrawing(source, calibration));
}

PrintOutcome printSheetsJob(PrintDevice& device, const SheetJob& job, RendererLock* lock, const PageStep& step)
{
    // Leaves before a job is begun, which would otherwise be closed without any page drawn.
    if (job.sheets.isEmpty())
        return {};
    const LockScope held(lock);
    if (!held.held())
        return rendererBusy();
    return runJob(device, static_cast<int>(job.sheets.size()), sheetsDrawing(job), step);
}

PrintOutcome printSheetsCopies(PrintDevice& device, const SheetJob& job, int copies, RendererLock* lock,
                               const PageStep& step)
{
    if (job.sheets.isEmpty())
        return {};
    return runCopies(device, copies, static_cast<int>(job.sheets.size()), lock, sheetsDrawing(job), step);
}

PrintOutcome printSheetJob(PrintDevice& device, const SheetSource& source, const PrintCalibration& calibration,
                           RendererLock* lock)
{
    const LockScope held(lock);
    if (!held.held())
        return rendererBusy();
    // Goes to runJob directly, because runCopies would reset the device's copies to 1.
    return runJob(device, 1, sheetDrawing(source, calibration));
}

PrintOutcome printCalibrationCopies(PrintDevice& device, const PrintCalibration& calibration, int copies,
                                    int& colorIndex, RendererLock* lock)
{
    // The caller's colorIndex is captured by reference, so the next copy and the next print carry
    // on from where this one stopped. The mark returns no error text; only an exception can make
    // its drawing fail.
    return runCopies(device, copies, 1, lock, [&](QPainter& painter, int dpi, int) {
        Subroutins units;
        RenderContext context;
        context.units = &units;
        context.setCalibration(calibration);
        context.renderTarget = RenderForPrinter;
        renderCalibrationMark(painter, dpi, context, colorIndex);
        return QString();
    });
}

} // namespace cs
