// The tool bar pictures, ready made: a 16-pixel picture and its double-size one for each button,
// each with its own disabled look, so that showing the tool bar loads no icon theme and no font.
#pragma once

#include <QIcon>

namespace cs {

// The picture of tool button `number` (the digits after "ToolButton").
QIcon toolIcon(int number);

} // namespace cs
