// The program's icon, drawn from the one SVG picture that the desktop's icon theme also gets,
// so the version window, the window icon and the menu entry show the same artwork.
#pragma once

#include <QIcon>
#include <QImage>

namespace cs {

// The artwork at size × size pixels on a transparent background.
QImage programIconImage(int size);
// The artwork at the sizes a desktop asks a window icon for, each drawn when first asked for.
QIcon programIcon();

} // namespace cs
