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

// Holds the renderer lock for the drawing of one job, and lets go however the drawing ends.
class LockScope {
public:
    explicit LockScope(RendererLock* lock) : lock_(lock)
    {
        if (lock_)
            lock_->lockWaiting();
    }
    ~LockScope()
    {
        if (lock_)
            lock_->unlock();
    }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    RendererLock* lock_;
};

// One job of one page. A job whose drawing fails is abandoned before anything reaches the print
// service, so no half-drawn page is printed and the next job can begin.
PrintOutcome runJob(PrintDevice& device, RendererLock* lock, const DrawJob& draw)
{
    PrintOutcome outcome;
    QString error;
    QPaintDevice* target = device.beginJob(PrintJobTitle, &error);
    if (!target) {
        outcome.ok = false;
        outcome.error = error;
        return outcome;
    }
    QString failure;
    QPainter painter;
    if (!painter.begin(target)) {
        device.abortJob();
        outcome.ok = false;
        outcome.error = QStringLiteral("印刷を開始できません。");
        return outcome;
    }
    {
        LockScope held(lock);
        try {
            failure = draw(painter, device.verticalDpi());
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
            if (failure.isEmpty())
                failure = QStringLiteral("印刷中にエラーが発生しました。");
        }
    }
    if (!failure.isEmpty()) {
        device.abortJob();
        painter.end();
        outcome.ok = false;
        outcome.error = failure;
        return outcome;
    }
    const bool ended = painter.end();
    if (!device.endJob(&error) || !ended) {
        outcome.ok = false;
        outcome.error = error.isEmpty() ? QStringLiteral("印刷を完了できません。") : error;
        return outcome;
    }
    outcome.jobsDone = 1;
    return outcome;
}

PrintOutcome runCopies(PrintDevice& device, int copies, RendererLock* lock, const DrawJob& draw)
{
    PrintOutcome total;
    device.setJobCopies(1);
    for (int copy = 1; copy <= copies; ++copy) {
        const PrintOutcome one = runJob(device, lock, draw);
        total.jobsDone += one.jobsDone;
        if (!one.ok) {
            total.ok = false;
            total.error = one.error;
            break;
        }
    }
    return total;
}

DrawJob sheetDrawing(const SheetSource& source, const PrintOffset& offset)
{
    return [source, offset](QPainter& painter, int dpi) {
        Subroutins units;
        RenderContext context;
        context.units = &units;
        context.printOffset = offset;
        context.renderTarget = RenderForPrinter;
        return renderSheet(painter, dpi, buttonFace(), source, context);
    };
}

} // namespace

PrintOutcome printSheetCopies(PrintDevice& device, const SheetSource& source, const PrintOffset& offset, int copies,
                              RendererLock* lock)
{
    return runCopies(device, copies, lock, sheetDrawing(source, offset));
}

PrintOutcome printSheetJob(PrintDevice& device, const SheetSource& source, const PrintOffset& offset,
                           RendererLock* lock)
{
    return runJob(device, lock, sheetDrawing(source, offset));
}

PrintOutcome printCalibrationCopies(PrintDevice& device, const PrintOffset& offset, int copies, int& colorIndex,
                                    RendererLock* lock)
{
    return runCopies(device, copies, lock, [&](QPainter& painter, int dpi) {
        Subroutins units;
        RenderContext context;
        context.units = &units;
        context.printOffset = offset;
        context.renderTarget = RenderForPrinter;
        renderCalibrationMark(painter, dpi, context, colorIndex);
        return QString();
    });
}

} // namespace cs
