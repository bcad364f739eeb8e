// The tool bar pictures: the desktop theme's icon where it has one, otherwise a ready-made picture
// (16 pixels and double size, each with its disabled look), so that no font is loaded to draw them.
#pragma once

#include <QIcon>

namespace cs {

// The picture of tool button `number` (the digits after "ToolButton").
QIcon toolIcon(int number);

} // namespace cs
