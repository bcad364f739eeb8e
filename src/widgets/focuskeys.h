// The keys that walk a window's controls as Tab and Shift+Tab do, in every dialog of the program
// and the main window alike: Down, Return and Enter to the next control, Up to the previous one.
#pragma once

#include <QDialog>

class QKeyEvent;

namespace cs {

enum class FocusStep { None, Previous, Next };

FocusStep focusStep(const QKeyEvent& key);

// A dialog that takes these keys for its controls: each control it filters moves the focus with
// them, and the key ends there (a push button would otherwise move the focus a second time, and
// an entry field of one line has nothing to do with them).
class FocusStepDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace cs
