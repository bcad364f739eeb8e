// Saves a picture of the main window as it first appears: cardscriber-snapshot OUT.png
#include "app/application.h"
#include "desktop/qtdialogs.h"
#include "app/mainwindow.h"

#include <QTest>

int main(int argc, char** argv)
{
    cs::CardScriberApplication app(argc, argv);
    if (argc < 2)
        return 2;
    cs::QtDesktop desktop;
    cs::TfrmPrint30 window(desktop.desktop());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::qWait(300);
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
