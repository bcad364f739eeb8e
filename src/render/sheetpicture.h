// The sheet picture: the background a sheet shows on screen and prints, composed from the sheet's
// picture file and placement. The renderer stretches it over the printed picture area.
#pragma once

#include "model/sheetbook.h"

#include <QImage>
#include <QString>

namespace cs {

constexpr int BlankPictureWidth = 458;
constexpr int BlankPictureHeight = 880;

// The built-in base of every sheet picture: 458 x 880, white.
QImage blankSheetPicture();

// Why a sheet shows the blank picture instead of its file's.
enum class PictureProblem { None, MissingFile, UnreadableFile };

struct SheetPicture {
    QImage image;
    PictureProblem problem = PictureProblem::None;
    QString message;  // empty when all went well; otherwise what to tell the user
};

// The file a stored picture path names. A book made on Windows keeps paths such as
// C:\Users\...\phone.jpg, which name nothing here: when the stored path does not exist, a file of
// the same name in the book's folder stands in for it. Empty when neither exists.
QString resolvePicturePath(const QString& stored, const QString& bookFolder);

// Stretch: the file's own picture at its own size. Tile: the blank size filled with copies of the
// file's picture from the top-left corner. No file, a missing file or an unreadable one: the blank
// picture (with a message for the last two). Any other stored placement leaves nothing composed,
// which here is the blank picture as well.
// What a composed picture is for. The screen's canvas shows a stretched picture at 458 x 880, so
// it gets no more pixels than that; printing gets the file's own.
enum class PictureUse { Print, Screen };

// `bookFolder` is the folder of the book the sheet belongs to (empty for a book never saved).
SheetPicture composeSheetPicture(const Sheet& sheet, const QString& bookFolder = {}, PictureUse use = PictureUse::Print);

// The composition for a file known to exist, placed Stretch or Tile.
SheetPicture composePictureFile(const QString& path, ImagePlacement placement, PictureUse use);

// "The picture file does not exist", as a sheet is shown.
QString missingPictureMessage();

// The tiling on its own: pixel (x, y) of the result is picture(x mod w, y mod h).
QImage tilePicture(const QImage& picture, int width = BlankPictureWidth, int height = BlankPictureHeight);

} // namespace cs
