// カードスクライバ: start one editor per user and run it until its main window closes.
#include "application.h"
#include "desktop/qtdialogs.h"
#include "mainwindow.h"
#include "singleinstance.h"

int main(int argc, char** argv)
{
    cs::CardScriberApplication app(argc, argv);
    if (cs::raiseRunningInstance())
        return 0;
    cs::enterWorkFolder(cs::runsInstalled());
    cs::QtDesktop desktop;
    app.setPrompts(&desktop.prompts);
    cs::TfrmPrint30 frmPrint30(desktop.desktop());
    cs::InstanceServer server(&frmPrint30);
    frmPrint30.show();
    return app.exec();
}
