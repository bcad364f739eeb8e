// Reading background picture files. A name ending in "bmp" (any letter case) is a Windows bitmap,
// anything else a JPEG. The result always holds 24-bit colour pixels (QImage::Format_RGB32),
// whatever depth or colour model the file stores.
#pragma once

#include <QImage>
#include <QString>

namespace cs {

// Far beyond any photograph; refused before any pixel memory is taken.
constexpr qint64 MaxPicturePixels = 100'000'000;

struct PictureFile {
    QImage image;   // null when reading failed
    QString error;  // a message for the user when it failed
};

PictureFile readPictureFile(const QString& path);

// The two readers on their own, for a file already known to be a regular file.
PictureFile readBmpFile(const QString& path);
PictureFile readJpegFile(const QString& path);
PictureFile decodeJpeg(const QByteArray& data);

bool isBmpPath(const QString& path);

} // namespace cs
