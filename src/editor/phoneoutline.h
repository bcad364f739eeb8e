// The line drawings of the telephone front laid over the sheet picture, one for each phone type.
// Pure white is transparent so the sheet picture shows through.
#pragma once

#include "model/sheetbook.h"

#include <QImage>

namespace cs {

constexpr int OutlineWidth = 460;
constexpr int OutlineHeight = 880;

QImage phoneOutlinePicture(PhoneType type);

} // namespace cs
