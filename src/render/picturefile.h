// Reading background picture files. A name ending in "bmp" (any letter case) is a Windows bitmap,
// anything else a JPEG. The result always holds 24-bit colour pixels (QImage::Format_RGB32),
// whatever depth or colour model the file stores.
#pragma once

#include <QImage>
#include <QString>

namespace cs {

// The picture is stretched over the 114 x 218.3 mm picture area, which at 1200 dpi (more than any
// inkjet resolves) takes 5386 x 10314 pixels. A side may be as long as the area's longer side at
// 2400 dpi (20627) and the whole as large as the area at 1200 dpi with room for the largest camera
// photographs; anything beyond cannot be seen on a sheet and is refused before any pixel memory is
// taken, whatever the file's kind.
constexpr qint64 MaxPictureSide = 20'000;
constexpr qint64 MaxPicturePixels = 64'000'000;

bool pictureSizeAcceptable(qint64 width, qint64 height);

struct PictureFile {
    QImage image;   // null when reading failed
    QString error;  // a message for the user when it failed
};

// `cover` is the least size the picture is wanted at: a JPEG is then decoded at the smallest of
// libjpeg's reductions (1/2, 1/4, 1/8) that still covers it both ways, which for a photograph
// shown on the 458 x 880 canvas saves most of the decoding. An empty size reads every pixel.
PictureFile readPictureFile(const QString& path, QSize cover = {});

// The two readers on their own, for a file already known to be a regular file.
PictureFile readBmpFile(const QString& path);
PictureFile readJpegFile(const QString& path, QSize cover = {});
PictureFile decodeJpeg(const QByteArray& data, QSize cover = {});

// The reduction (1, 2, 4 or 8) a picture of the given size is decoded at for `cover`.
int jpegReductionFor(QSize picture, QSize cover);

bool isBmpPath(const QString& path);

} // namespace cs
