// カードスクライバ: start one editor per user and run it until its main window closes.
#include "application.h"
#include "desktop/qtdialogs.h"
#include "desktop/qtprintdialogs.h"
#include "editor/session.h"
#include "mainwindow.h"
#include "print/qprinterdevice.h"
#include "singleinstance.h"

#include <QPrinter>
#include <QTimer>

int main(int argc, char** argv)
{
    cs::CardScriberApplication app(argc, argv);
    if (cs::raiseRunningInstance())
        return 0;
    cs::enterWorkFolder(cs::runsInstalled());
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
    // A book named on the command line (a double click in the file manager) opens once the
    // window is up, so its messages have a window to stand over.
    if (!app.bookToOpen().isEmpty())
        QTimer::singleShot(0, &frmPrint30, [&] { frmPrint30.session().openBookFile(app.bookToOpen()); });
    return app.exec();
}
