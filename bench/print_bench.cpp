// Printing a sheet with a 6000 x 4000 JPEG background at 600 dpi: from the print command to the job
// handed to CUPS, beside rendering the same sheet into a picture (the floor: the drawing itself).
// The queue is $CARDSCRIBER_BENCH_PRINTER or the default one; its jobs are cancelled afterwards.
// Without a scheduler or queue the print benchmark reports why and the ratio is not printed.
#include "model/sheetbook.h"
#include "print/cupsdevice.h"
#include "print/printjobs.h"
#include "render/fontsubstitution.h"
#include "render/renderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int Dpi = 600;

struct Fixture {
    QTemporaryDir dir;
    cs::SheetBook book;
    cs::SheetSource source;

    Fixture()
    {
        // A photograph-like picture (a gradient with noise) so the JPEG and the PDF are of a real size.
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
        const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
        photo.save(jpeg, "JPG", 90);
        cs::DocumentState state;
        cs::resetBook(book, state);
        book.sheets[1].phoneType = cs::PhoneType::Buttons30;
        book.sheets[1].backgroundImageFile = jpeg.toLocal8Bit();
        source.book = &book;
        source.currentSheet = 1;
        source.keyNumberOffset = cs::keyNumberOffsetFor(cs::PhoneType::Buttons30);
        // As the sheet view holds it: the decoded picture.
        source.sheetPicture = QImage(jpeg);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

double renderSeconds = 0;
double printSeconds = 0;

void BM_RenderToImage(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QImage page(qRound(210.0 / 25.4 * Dpi), qRound(297.0 / 25.4 * Dpi), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        cs::Subroutins units;
        cs::RenderContext context;
        context.units = &units;
        benchmark::DoNotOptimize(cs::renderSheet(painter, Dpi, QColor(0xF0, 0xF0, 0xF0), f.source, context));
        painter.end();
        renderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}

void BM_PrintToCups(benchmark::State& state)
{
    Fixture& f = fixture();
    cs::CupsDevice device(qEnvironmentVariable("CARDSCRIBER_BENCH_PRINTER"));
    QString error;
    if (!device.open(&error)) {
        state.SkipWithError(qPrintable(QStringLiteral("no CUPS queue to print to: %1").arg(error)));
        return;
    }
    state.SetLabel(qPrintable(QStringLiteral("%1 at %2 dpi").arg(device.queueName()).arg(device.verticalDpi())));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const cs::PrintOutcome outcome = cs::printSheetCopies(device, f.source, cs::PrintOffset{}, 1, nullptr);
        printSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!outcome.ok) {
            state.SkipWithError(qPrintable(outcome.error));
            break;
        }
    }
    for (int job : device.jobIds())
        QProcess::execute(QStringLiteral("cancel"), {QStringLiteral("%1-%2").arg(device.queueName()).arg(job)});
}

BENCHMARK(BM_RenderToImage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrintToCups)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    cs::installJapaneseFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (renderSeconds > 0 && printSeconds > 0)
        std::printf("print to CUPS / render to a picture (last iteration): %.2f\n", printSeconds / renderSeconds);
    return 0;
}
