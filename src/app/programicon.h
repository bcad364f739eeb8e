// The program's icon, drawn from the one SVG picture that the desktop's icon theme also gets,
// so the version window, the window icon and the menu entry show the same artwork.
#pragma once

#include <QIcon>
#include <QImage>

namespace cs {

// The artwork at size × size pixels on a transparent background.
QImage programIconImage(int size);
// The artwork as a window icon: it offers the sizes of title bars and task switchers (16 to 64)
// and draws any other size asked for.
QIcon programIcon();

} // namespace cs
