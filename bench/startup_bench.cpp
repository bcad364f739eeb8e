// Start-up time: from process start to the main window shown, against a bare Qt window of the
// same size started the same way in the same run. Prints the medians and their ratio, and how
// each splits at main(): before it the loader maps and links the same libraries for both.
#include "app/application.h"
#include "app/mainwindow.h"
#include "app/printwindows.h"
#include "app/systemprinter.h"
#include "desktop/qtdialogs.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int Runs = 16;

// The monotonic clock, the same in every process of the machine.
long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long long mainEntered = 0;

// Waits for the window's first exposure, painted, and notices it as soon as it comes: Qt's test
// helper looks only every 10 ms between passes of the event loop, which on a display server
// rounds each start up to its next 10 ms.
bool waitUntilExposed(QWidget& window)
{
    QWindow* handle = window.windowHandle();
    // Its timeout wakes the loop; it goes with this function, so nothing fires after it returns.
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(30000);
    while (handle && !handle->isExposed() && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return handle && handle->isExposed();
}

int showAndLeave(QWidget& window)
{
    window.show();
    if (!waitUntilExposed(window))
        return 1;
    std::printf("shown %lld\n", mainEntered);
    std::fflush(stdout);
    // Only the way in is measured.
    _exit(0);
}

struct Start {
    double total = -1; // ms from starting the process to the window shown
    double toMain = -1; // ms of it before main() was entered
};

Start startOnce(const QString& program, const QString& mode, const QString& folder)
{
    QProcess child;
    child.setWorkingDirectory(folder);
    QElapsedTimer timer;
    const long long started = nowNs();
    timer.start();
    child.start(program, {mode});
    while (!child.canReadLine())
        if (!child.waitForReadyRead(30000))
            return {};
    Start start;
    start.total = timer.nsecsElapsed() / 1e6;
    const QList<QByteArray> words = child.readLine().trimmed().split(' ');
    child.waitForFinished();
    // A start that did not say when it entered main() counts as failed, not as one with no loader.
    if (words.size() != 2 || words.at(0) != "shown")
        return {};
    start.toMain = (words.at(1).toLongLong() - started) / 1e6;
    return start;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    mainEntered = nowNs();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("bare")) {
        QApplication app(argc, argv);
        QWidget window;
        window.resize(751, 572);
        return showAndLeave(window);
    }
    if (mode == QLatin1String("main")) {
        cs::CardScriberApplication app(argc, argv);
        cs::QtDesktop desktop;
        // What the program makes before its window shows, the printer service included.
        cs::SystemPrinter printer;
        cs::Desktop services = desktop.desktop();
        services.printDialogs = &printer;
        cs::TfrmPrint30 window(services);
        window.printWindows().setPrinter(&printer);
        return showAndLeave(window);
    }

    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    std::vector<Start> bare, main;
    // Each window goes first in half of the pairs: on a machine whose cores differ, the first
    // start of a pair was seen to land on the slower one more often.
    for (int i = 0; i < Runs; ++i) {
        const auto start = [&](bool mainWindow) {
            (mainWindow ? main : bare)
                .push_back(startOnce(app.applicationFilePath(), mainWindow ? QStringLiteral("main") : QStringLiteral("bare"),
                                     folder.path()));
        };
        start(i % 2 == 1);
        start(i % 2 == 0);
    }
    const auto failed = [](const Start& s) { return s.total < 0; };
    if (std::any_of(bare.begin(), bare.end(), failed) || std::any_of(main.begin(), main.end(), failed)) {
        std::puts("a start did not show its window");
        return 1;
    }
    const auto medians = [](const std::vector<Start>& starts) {
        std::vector<double> total, toMain, after;
        for (const Start& s : starts) {
            total.push_back(s.total);
            toMain.push_back(s.toMain);
            after.push_back(s.total - s.toMain);
        }
        return std::array<double, 3>{median(total), median(toMain), median(after)};
    };
    const auto b = medians(bare);
    const auto m = medians(main);
    // Each pair's two starts ran one after the other on the same machine state; how far their
    // ratios spread says how much one run's ratio can be trusted.
    std::vector<double> pairs;
    for (size_t i = 0; i < bare.size(); ++i)
        pairs.push_back(main[i].total / bare[i].total);
    std::sort(pairs.begin(), pairs.end());
    std::printf("start-up to window shown, median of %d runs\n", Runs);
    std::printf("                   %8s %12s %16s\n", "total", "to main()", "main() to shown");
    std::printf("  bare Qt window : %5.1f ms %9.1f ms %13.1f ms\n", b[0], b[1], b[2]);
    std::printf("  main window    : %5.1f ms %9.1f ms %13.1f ms\n", m[0], m[1], m[2]);
    std::printf("  ratio          : %8.2f (goal <= 1.50)\n", m[0] / b[0]);
    std::printf("  pairs' ratios  : %8.2f to %.2f, the middle half (%.2f to %.2f in all)\n", pairs[pairs.size() / 4],
                pairs[pairs.size() * 3 / 4], pairs.front(), pairs.back());
    return 0;
}
