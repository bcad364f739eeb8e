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
