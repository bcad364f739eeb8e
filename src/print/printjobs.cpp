#include "printjobs.h"

#include "rendererlock.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <exception>
#include <functional>

namespace cs {
namespace {

using DrawJob = std::function<QString(QPainter&, int dpi)>;

QColor buttonFace()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette().color(QPalette::Button)
                                                                          : QColor(0xF0, 0xF0, 0xF0);
}

// Holds the renderer lock while the jobs draw, and lets go however they end. The wait for it is
// bounded: the user-interface thread must never hang on another process's print.
class LockScope {
public:
    explicit LockScope(RendererLock* lock) : lock_(lock), held_(!lock || lock->tryLockFor(PrintLockWait)) {}
    ~LockScope()
    {
        if (lock_ && held_)
            lock_->unlock();
    }
    bool held() const { return held_; }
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

// One job of one page. A job whose drawing fails is abandoned before anything reaches the print
// service, so no half-drawn page is printed and the next job can begin.
PrintOutcome runJob(PrintDevice& device, const DrawJob& draw)
{
    QString error;
    QPaintDevice* target = device.beginJob(PrintJobTitle, &error);
    if (!target)
        return failed(PrintFailure::Device, error);
    QString failure;
    QPainter painter;
    if (!painter.begin(target)) {
        device.abortJob();
        return failed(PrintFailure::Device, QStringLiteral("印刷を開始できません。"));
    }
    try {
        failure = draw(painter, device.verticalDpi());
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
        if (failure.isEmpty())
            failure = QStringLiteral("印刷中にエラーが発生しました。");
    }
    if (!failure.isEmpty()) {
        device.abortJob();
        painter.end();
        return failed(PrintFailure::Drawing, failure);
    }
    const bool ended = painter.end();
    if (!device.endJob(&error) || !ended)
        return failed(PrintFailure::Device, error.isEmpty() ? QStringLiteral("印刷を完了できません。") : error);
    PrintOutcome outcome;
    outcome.jobsDone = 1;
    return outcome;
}

PrintOutcome runCopies(PrintDevice& device, int copies, RendererLock* lock, const DrawJob& draw)
{
    PrintOutcome total;
    if (copies <= 0)
        return total;
    const LockScope held(lock);
    if (!held.held())
        return rendererBusy();
    device.setJobCopies(1);
    for (int copy = 1; copy <= copies; ++copy) {
        const PrintOutcome one = runJob(device, draw);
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

DrawJob sheetDrawing(const SheetSource& source, const PrintCalibration& calibration)
{
    return [source, calibration](QPainter& painter, int dpi) {
        Subroutins units;
        RenderContext context;
        context.units = &units;
        context.setCalibration(calibration);
        context.renderTarget = RenderForPrinter;
        return renderSheet(painter, dpi, buttonFace(), source, context);
    };
}

} // namespace

PrintOutcome printSheetCopies(PrintDevice& device, const SheetSource& source, const PrintCalibration& calibration,
                              int copies, RendererLock* lock)
{
    return runCopies(device, copies, lock, sheetDrawing(source, calibration));
}

PrintOutcome printSheetJob(PrintDevice& device, const SheetSource& source, const PrintCalibration& calibration,
                           RendererLock* lock)
{
    const LockScope held(lock);
    if (!held.held())
        return rendererBusy();
    return runJob(device, sheetDrawing(source, calibration));
}

PrintOutcome printCalibrationCopies(PrintDevice& device, const PrintCalibration& calibration, int copies,
                                    int& colorIndex, RendererLock* lock)
{
    return runCopies(device, copies, lock, [&](QPainter& painter, int dpi) {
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
