#include "sheetpicture.h"

#include "model/cp932.h"
#include "picturefile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace cs {

QImage blankSheetPicture()
{
    // Made once and shared: every sheet without a picture shows it, and a view can tell by its
    // cache key that nothing changed.
    static const QImage blank = [] {
        QImage image(BlankPictureWidth, BlankPictureHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }();
    return blank;
}

QImage tilePicture(const QImage& picture, int width, int height)
{
    QImage result(width, height, QImage::Format_RGB32);
    result.fill(Qt::white);
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const int w = source.width();
    const int h = source.height();
    if (w <= 0 || h <= 0)
        return result;
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y % h));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = in[x % w];
    }
    return result;
}

QString resolvePicturePath(const QString& stored, const QString& bookFolder)
{
    if (stored.isEmpty())
        return {};
    if (QFileInfo::exists(stored))
        return stored;
    if (bookFolder.isEmpty())
        return {};
    const qsizetype cut = std::max(stored.lastIndexOf(QLatin1Char('\\')), stored.lastIndexOf(QLatin1Char('/')));
    const QString name = stored.mid(cut + 1);
    if (name.isEmpty())
        return {};
    const QString beside = QDir(bookFolder).filePath(name);
    return QFileInfo::exists(beside) ? beside : QString();
}

SheetPicture composePictureFile(const QString& path, ImagePlacement placement, PictureUse use)
{
    SheetPicture result{blankSheetPicture(), PictureProblem::None, QString()};
    const bool stretch = placement == ImagePlacement::Stretch;
    const QSize canvas(BlankPictureWidth, BlankPictureHeight);
    // A tiled picture is laid at one pixel per canvas pixel, so only a stretched one may be read
    // reduced.
    PictureFile file = readPictureFile(path, stretch && use == PictureUse::Screen ? canvas : QSize());
    if (file.image.isNull()) {
        result.problem = PictureProblem::UnreadableFile;
        result.message = file.error;
        return result;
    }
    if (!stretch)
        result.image = tilePicture(file.image);
    else if (use == PictureUse::Screen && (file.image.width() > canvas.width() || file.image.height() > canvas.height()))
        // The canvas shows it at 458 x 880 whatever its size: a larger one is brought down once
        // here rather than kept whole and scaled at each paint.
        result.image = file.image.scaled(canvas, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else
        result.image = file.image;
    return result;
}

SheetPicture composeSheetPicture(const Sheet& sheet, const QString& bookFolder, PictureUse use)
{
    SheetPicture result{blankSheetPicture(), PictureProblem::None, QString()};
    if (sheet.backgroundImageFile.isEmpty())
        return result;
    if (sheet.imagePlacement != ImagePlacement::Stretch && sheet.imagePlacement != ImagePlacement::Tile)
        return result;
    const QString path = resolvePicturePath(cp932::toDisplay(sheet.backgroundImageFile), bookFolder);
    if (path.isEmpty()) {
        result.problem = PictureProblem::MissingFile;
        result.message = missingPictureMessage();
        return result;
    }
    return composePictureFile(path, sheet.imagePlacement, use);
}

QString missingPictureMessage()
{
    return QStringLiteral("画像ファイルが存在しません。");
}

} // namespace cs
