// The application object: Qt's Japanese texts, the program's look, and the general error box
// for faults that no command handles itself.
#pragma once

#include "earlystart.h"

#include <QApplication>

namespace cs {

class Prompts;

// EarlyStart comes first among the bases, so its work starts before Qt's own.
class CardScriberApplication : private EarlyStart, public QApplication {
public:
    CardScriberApplication(int& argc, char** argv);
    // Waits for the early start's second part, which uses what Qt's object holds.
    ~CardScriberApplication() override;
    void setPrompts(Prompts* prompts) { prompts_ = prompts; }
    // The sheet book named on the command line, as an absolute path taken in the folder the program
    // was started in (it may move to another folder before the main window exists); empty when none.
    const QString& bookToOpen() const { return bookToOpen_; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    Prompts* prompts_ = nullptr;
    QString bookToOpen_;
};

// Whether this program runs from an installation (its share folder beside its bin folder) rather
// than from the folder it was built in.
bool runsInstalled();

// The folder the settings files and the help guide are looked up in, made the current folder: the
// current folder when it already holds a settings file or the program runs from its build folder,
// otherwise the user's configuration folder (~/.config/cardscriber, created when missing). Started
// from a desktop menu, the current folder is the home folder or wherever the launcher was, and
// settings files left there would be lost among the user's own files.
QString enterWorkFolder(bool installed);

// Japanese user-interface font, icon theme fallback, Japanese faces for the fonts books name.
void applyApplicationLook();

// Where the interface font's face is not installed, takes the first installed alternative. Asks
// the font database, so it waits until fontconfig is read (finishEarlyStart()).
void settleInterfaceFont();

} // namespace cs
