// Whether a key's text fits its cell on paper: measured with the renderer's own font, metrics and
// placement at the printer's resolution, not in the small cell of the screen.
#pragma once

#include "model/sheetbook.h"
#include "printcalibration.h"
#include "renderer.h"

#include <QList>
#include <QString>
#include <vector>

namespace cs {

struct KeyFit {
    bool line1TooWide = false;  // ink of the line beyond the cell's left or right edge
    bool line2TooWide = false;
    bool tooTall = false;       // ink above or below the cell
    bool twoLines = false;      // the key has a second line
    bool fits() const { return !line1TooWide && !line2TooWide && !tooTall; }
};

// The key as the renderer prints it at key position `position` (1..30) at `dpi`, with the printer's
// calibration (its scale changes the cell, not the letters).
KeyFit checkKeyFit(const KeyCell& key, int position, int dpi, const PrintCalibration& calibration = {});

// What the sheet view's tool tip says of a key that does not fit; empty for one that fits.
QString keyFitToolTip(const KeyFit& fit);

// How many printed keys of the sheets will not fit (every drawn position of each sheet's phone
// type), at the printer's resolution and calibration.
int countKeysThatDoNotFit(const std::vector<SheetSource>& sheets, int dpi, const PrintCalibration& calibration = {});
// The same for sheets of a book by number, each as its keys number on its own phone type: a
// print job's sheets before their pictures are read.
int countKeysThatDoNotFit(const SheetBook& book, const QList<int>& sheets, int dpi, const PrintCalibration& calibration = {});

} // namespace cs
