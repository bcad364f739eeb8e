// The tool bar pictures: the desktop theme's icon where it has one, otherwise our own drawing,
// so that no button is ever blank.
#pragma once

#include <QIcon>

namespace cs {

QIcon toolIcon(int number);

} // namespace cs
