// カードスクライバ: start one editor per user and run it until its main window closes.
#include "application.h"
#include "desktop/qtdialogs.h"
#include "desktop/qtprintdialogs.h"
#include "mainwindow.h"
#include "print/qprinterdevice.h"
#include "singleinstance.h"

#include <QPrinter>

int main(int argc, char** argv)
{
    cs::CardScriberApplication app(argc, argv);
    if (cs::raiseRunningInstance())
        return 0;
    cs::QtDesktop desktop;
    app.setPrompts(&desktop.prompts);
    // One printer for the whole run, so its settings (A4, portrait, the dialog's choices) persist.
    QPrinter printer(QPrinter::HighResolution);
    cs::QPrinterDevice::prepareA4Portrait(printer);
    cs::QPrinterDevice printerDevice(printer);
    cs::QtPrintDialogs printDialogs(printer, printerDevice);
    cs::Desktop services = desktop.desktop();
    services.printDialogs = &printDialogs;
    cs::TfrmPrint30 frmPrint30(services);
    cs::InstanceServer server(&frmPrint30);
    frmPrint30.show();
    return app.exec();
}
