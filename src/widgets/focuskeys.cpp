/*
 * focusStep() turns a key into a direction, and the filter passes it to focusNextPrevChild(), so a
 * dialog that overrides that method sets the order of the walk. Only widgets on which the dialog
 * was installed as event filter take part.
 */
#include "focuskeys.h"

#include <QKeyEvent>

namespace cs {

FocusStep focusStep(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Up:
        return FocusStep::Previous;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return FocusStep::Next;
    default:
        return FocusStep::None;
    }
}

} // namespace cs

namespace cs {

bool FocusStepDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        if (const FocusStep step = focusStep(*static_cast<QKeyEvent*>(event)); step != FocusStep::None) {
            focusNextPrevChild(step == FocusStep::Next);
            return true;
        }
    return QDialog::eventFilter(watched, event);
}

} // namespace cs
