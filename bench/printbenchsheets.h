// What the print benchmarks share: the photograph they print, the floor they are held against (the
// sheet rendered into a picture), and the clean-up of the jobs they queued.
#pragma once

#include "print/cupsdevice.h"
#include "render/renderer.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>

namespace printbench {

constexpr int Dpi = 600;

// A photograph-like JPEG of 6000 x 4000 (a gradient with noise, so that the JPEG and the PDF are
// of a real size) written into the folder; its path.
inline QString makePhoto(const QString& folder)
{
    QImage photo(6000, 4000, QImage::Format_RGB32);
    {
        QPainter p(&photo);
        QLinearGradient g(0, 0, 6000, 4000);
        g.setColorAt(0, QColor(30, 90, 160));
        g.setColorAt(1, QColor(220, 180, 60));
        p.fillRect(photo.rect(), g);
    }
    quint32 seed = 12345;
    for (int y = 0; y < photo.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); x += 3) {
            seed = seed * 1664525u + 1013904223u;
            const int n = int(seed >> 28) - 8;
            const QRgb c = row[x];
            row[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    const QString jpeg = folder + QStringLiteral("/photo.jpg");
    photo.save(jpeg, "JPG", 90);
    return jpeg;
}

// The sheet drawn for the printer on a white A4 page at 600 dpi in a picture; the renderer's error,
// if any.
inline QString renderToPicture(const cs::SheetSource& sheet)
{
    QImage page(qRound(210.0 / 25.4 * Dpi), qRound(297.0 / 25.4 * Dpi), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    cs::Subroutins units;
    cs::RenderContext context;
    context.units = &units;
    context.renderTarget = cs::RenderForPrinter;
    return cs::renderSheet(painter, Dpi, QColor(0xF0, 0xF0, 0xF0), sheet, context);
}

// The jobs the device queued are cancelled, so that a benchmark prints nothing.
inline void cancelJobs(const cs::CupsDevice& device)
{
    for (int job : device.jobIds())
        QProcess::execute(QStringLiteral("cancel"), {QStringLiteral("%1-%2").arg(device.queueName()).arg(job)});
}

} // namespace printbench
