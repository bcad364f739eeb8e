// Start-up time: from process start to the main window shown, against a bare Qt window of the
// same size started the same way in the same run. Prints the medians and their ratio.
#include "app/application.h"
#include "app/mainwindow.h"
#include "app/printwindows.h"
#include "app/systemprinter.h"
#include "desktop/qtdialogs.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int Runs = 15;

int showAndLeave(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    std::puts("shown");
    std::fflush(stdout);
    // Only the way in is measured.
    _exit(0);
}

double startOnce(const QString& program, const QString& mode, const QString& folder)
{
    QProcess child;
    child.setWorkingDirectory(folder);
    QElapsedTimer timer;
    timer.start();
    child.start(program, {mode});
    while (!child.canReadLine())
        if (!child.waitForReadyRead(30000))
            return -1;
    const double ms = timer.nsecsElapsed() / 1e6;
    child.waitForFinished();
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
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
    std::vector<double> bare, main;
    for (int i = 0; i < Runs; ++i) {
        bare.push_back(startOnce(app.applicationFilePath(), QStringLiteral("bare"), folder.path()));
        main.push_back(startOnce(app.applicationFilePath(), QStringLiteral("main"), folder.path()));
    }
    if (std::count(bare.begin(), bare.end(), -1.0) || std::count(main.begin(), main.end(), -1.0)) {
        std::puts("a start did not show its window");
        return 1;
    }
    const double b = median(bare);
    const double m = median(main);
    std::printf("start-up to window shown, median of %d runs\n", Runs);
    std::printf("  bare Qt window : %8.1f ms\n", b);
    std::printf("  main window    : %8.1f ms\n", m);
    std::printf("  ratio          : %8.2f (goal <= 1.50)\n", m / b);
    return 0;
}
