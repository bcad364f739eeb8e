// カードスクライバ: start one editor per user and run it until its main window closes.
#include "application.h"
#include "desktop/qtdialogs.h"
#include "mainwindow.h"
#include "printwindows.h"
#include "editor/recoverycopy.h"
#include "editor/session.h"
#include "recoveryoffer.h"
#include "singleinstance.h"
#include "systemprinter.h"

#include <QTimer>

int main(int argc, char** argv)
{
    cs::CardScriberApplication app(argc, argv);
    if (cs::raiseRunningInstance())
        return 0;
    // Another instance showing a file does not come forward, but its work is its own to recover.
    const bool alone = !cs::instanceRunning();
    cs::enterWorkFolder(cs::runsInstalled());
    cs::QtDesktop desktop;
    app.setPrompts(&desktop.prompts);
    // One printer for the whole run, so its settings (A4, portrait, the dialog's choices) persist;
    // made when a print command first needs it.
    cs::SystemPrinter printer;
    cs::Desktop services = desktop.desktop();
    services.printDialogs = &printer;
    cs::TfrmPrint30 frmPrint30(services);
    frmPrint30.printWindows().setPrinter(&printer);
    const QString recoveryFolder = cs::recoveryFolder();
    cs::RecoveryCopy recovery(frmPrint30.session(), recoveryFolder);
    cs::InstanceServer server(&frmPrint30, cs::instanceSocketName(), [&] { return frmPrint30.session().caption(); });
    frmPrint30.show();
    if (alone)
        cs::offerRecovery(frmPrint30.session(), recovery, desktop.prompts, recoveryFolder);
    // A book named on the command line (a double click in the file manager) opens once the
    // window is up, so its messages have a window to stand over. Restored work is unsaved work:
    // the user is asked about it before the file replaces it.
    if (!app.bookToOpen().isEmpty())
        QTimer::singleShot(0, &frmPrint30, [&] { frmPrint30.session().openBookFile(app.bookToOpen()); });
    const int code = app.exec();
    // The window closes only through the quit question: an end the user chose, nothing to recover.
    recovery.discard();
    return code;
}
