// The sheet renderer: draws a sheet of the book, or the calibration cross alone, on any canvas at a
// given resolution. The printed appearance of a sheet is decided here and nowhere else.
#pragma once

#include "convert/qtcolor.h"
#include "model/sheetbook.h"
#include "settings/windowsettings.h"
#include "subroutins.h"

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;

namespace cs {

constexpr int RenderForPrinter = 0;
constexpr int RenderForPreview = 1;

// What a drawing reads besides the canvas. The conversion state is overwritten by every drawing.
struct RenderContext {
    Subroutins* units = nullptr;
    PrintOffset printOffset;
    int renderTarget = RenderForPrinter;  // only RenderForPreview draws the telephone outline
    // The scale correction of the printer drawn for, in 0.01 % (PrintCalibration).
    std::int32_t scaleX = NoPrintScale;
    std::int32_t scaleY = NoPrintScale;

    void setCalibration(const PrintCalibration& calibration)
    {
        printOffset = calibration.offset;
        scaleX = calibration.scaleX;
        scaleY = calibration.scaleY;
    }
    PrintCalibration calibration() const { return {printOffset, scaleX, scaleY}; }
};

struct SheetSource {
    const SheetBook* book = nullptr;
    int currentSheet = 1;
    int keyNumberOffset = 0;
    QImage sheetPicture;  // as composed for the sheet view; null means "not a bitmap yet"
};

// Draws the sheet. backColor fills the preview's separator band. Returns an empty string, or the
// message of a background file that could not be read (the drawing then stops there).
QString renderSheet(QPainter& canvas, int dpi, const QColor& backColor, const SheetSource& source,
                    RenderContext& context);

// Draws the calibration cross in the colour of basePointColorIndex (blue, lime green, red) and
// moves the index on to the next colour.
void renderCalibrationMark(QPainter& canvas, int dpi, RenderContext& context, int& basePointColorIndex);

void drawStretchedBitmap(QPainter& canvas, int left, int top, int width, int height, const QImage& bitmap);

// The device text box of a key position, and where its one or two lines go.
struct KeyTextBox {
    DevicePx left;
    DevicePx right;
    DevicePx top;
    DevicePx bottomLine;
    DevicePx boxWidth;
    DevicePx boxHeight;
};
KeyTextBox keyTextBoxOnDevice(const Subroutins& units, int position);

struct KeyTextPlacement {
    DevicePx x1, y1;  // line 1
    DevicePx x2, y2;  // line 2; unused for a single line
    bool twoLines;
};
// tw/th: measured width and height of each line.
KeyTextPlacement placeKeyText(const KeyTextBox& box, TextAlignment alignment, TextLayout layout, bool line1Empty,
                              bool line2Empty, DevicePx tw1, DevicePx th1, DevicePx tw2, DevicePx th2);

// The device rectangle of a key position's background: the key's cell on paper.
QRect keyBackgroundOnDevice(const Subroutins& units, int position);

// A key's lines where the renderer draws them: the canvas gets the key's font, and each line's
// top-left corner is placed in the text box of the position; a line's baseline lies `ascent`
// below its top.
struct KeyTextLayout {
    QString line1;
    QString line2;
    KeyTextPlacement at{};
    DevicePx ascent;
};
KeyTextLayout layoutKeyText(QPainter& canvas, const Subroutins& units, int position, const KeyCell& key);

} // namespace cs
