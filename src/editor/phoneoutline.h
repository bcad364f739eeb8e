// The line drawings of the telephone front laid over the sheet picture, one for each phone type.
// Only the lines are drawn, so the sheet picture shows through. They are kept as drawing commands
// and drawn where the canvas is painted: a picture of the whole canvas would be made for lines
// that are mostly scrolled out of view.
#pragma once

#include "model/sheetbook.h"

#include <QPicture>

namespace cs {

constexpr int OutlineWidth = 460;
constexpr int OutlineHeight = 880;

QPicture phoneOutlineDrawing(PhoneType type);

} // namespace cs
