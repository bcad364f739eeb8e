// The window a dialog or message box belongs to. A box without one is a free window: on Wayland it
// opens wherever the compositor likes and may fall behind the program, since there the program's
// window is often not the active one when a message comes (a book opened from the command line
// reports before the compositor has activated the window).
#pragma once

class QWidget;

namespace cs {

// The modal window in front, else the active window of the program, else its main window.
QWidget* dialogParent();

// The window that owns the boxes when no window of the program is active; it may be destroyed
// before the program ends.
void setMainDialogParent(QWidget* window);

} // namespace cs
