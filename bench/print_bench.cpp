// Printing a sheet with a 6000 x 4000 JPEG background at 600 dpi: from the print command to the job
// handed to CUPS, beside rendering the same sheet into a picture (the floor: the drawing itself).
// The queue is $CARDSCRIBER_BENCH_PRINTER or the default one; its jobs are cancelled afterwards.
// Without a scheduler or queue the print benchmark reports why and the ratio is not printed.
#include "printbenchsheets.h"

#include "model/sheetbook.h"
#include "print/printjobs.h"
#include "render/fontsubstitution.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

struct Fixture {
    QTemporaryDir dir;
    cs::SheetBook book;
    cs::SheetSource source;

    Fixture()
    {
        const QString jpeg = printbench::makePhoto(dir.path());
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
        benchmark::DoNotOptimize(printbench::renderToPicture(f.source));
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
    printbench::cancelJobs(device);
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
