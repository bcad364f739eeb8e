// The application object: Qt's Japanese texts, the program's look, and the general error box
// for faults that no command handles itself.
#pragma once

#include <QApplication>

namespace cs {

class Prompts;

class CardScriberApplication : public QApplication {
public:
    CardScriberApplication(int& argc, char** argv);
    void setPrompts(Prompts* prompts) { prompts_ = prompts; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    Prompts* prompts_ = nullptr;
};

// Japanese user-interface font, icon theme fallback, Japanese faces for the fonts books name.
void applyApplicationLook();

} // namespace cs
