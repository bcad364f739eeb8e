// A job of many sheets, each with a 6000 x 4000 JPEG background, at 600 dpi: the time until every
// page has been handed to CUPS, beside the same sheets rendered into pictures one by one (each
// composed from its file, as the job does), and the peak memory of each. Run with the number of
// sheets (default 40); run with several counts to see whether the peak grows with the job.
// The queue is $CARDSCRIBER_BENCH_PRINTER or the default one; the job is cancelled afterwards.
#include "printbenchsheets.h"

#include "model/sheetbook.h"
#include "print/printjobs.h"
#include "render/fontsubstitution.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// The process's peak resident memory so far, in MiB.
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Lets the peak be measured afresh for the next phase.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    cs::installJapaneseFontSubstitutes();
    const int count = argc > 1 ? std::max(1, std::min(cs::SheetCount, std::atoi(argv[1]))) : cs::SheetCount;
    QTemporaryDir dir;
    const QString jpeg = printbench::makePhoto(dir.path());
    cs::SheetBook book;
    cs::DocumentState state;
    cs::resetBook(book, state);
    cs::SheetJob job;
    for (int n = 1; n <= count; ++n) {
        book.sheets[n].phoneType = cs::PhoneType::Buttons30;
        book.sheets[n].backgroundImageFile = jpeg.toLocal8Bit();
        book.sheets[n].keys[1].line1 = QByteArray("Key ") + QByteArray::number(n);
        job.sheets << n;
    }
    job.source = [&](int sheet) { return cs::printedSheet(book, sheet, dir.path()); };

    resetPeak();
    const auto renderStart = std::chrono::steady_clock::now();
    for (int n : job.sheets) {
        printbench::renderToPicture(job.source(n));
    }
    const double renderSeconds = seconds(renderStart);
    const double renderPeak = peakMiB();
    std::printf("%d renders into pictures alone: %.2f s, peak %.0f MiB\n", count, renderSeconds, renderPeak);

    cs::CupsDevice device(qEnvironmentVariable("CARDSCRIBER_BENCH_PRINTER"));
    QString error;
    if (!device.open(&error)) {
        std::printf("no CUPS queue to print to: %s\n", qPrintable(error));
        return 0;
    }
    resetPeak();
    const auto printStart = std::chrono::steady_clock::now();
    const cs::PrintOutcome outcome = cs::printSheetsJob(device, job, nullptr);
    const double printSeconds = seconds(printStart);
    const double printPeak = peakMiB();
    printbench::cancelJobs(device);
    if (!outcome.ok) {
        std::printf("the job failed: %s\n", qPrintable(outcome.error));
        return 1;
    }
    std::printf("one job of %d pages to %s at %d dpi: %.2f s, peak %.0f MiB\n", count, qPrintable(device.queueName()),
                device.verticalDpi(), printSeconds, printPeak);
    std::printf("job / renders alone: %.2f\n", printSeconds / renderSeconds);
    return 0;
}
