// Decoding Windows and OS/2 bitmap files ourselves, every header and colour layout the format has,
// because a picture must come out in its true colours or be refused with the reason: a decoder
// that guesses (a mask it cannot scale, a palette of the wrong length) shows wrong colours
// without a word. A damaged file fails whole; the time and memory a file costs follow what its
// data can hold, checked before any pixel memory is taken.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace cs {

struct BmpDecoding {
    QImage image;           // Format_RGB32; null when the file was refused
    QString reason;         // why it was refused, for the user
    bool tooLarge = false;  // refused for its declared size alone (width and height below)
    qint64 width = 0;
    qint64 height = 0;
};

BmpDecoding decodeBmp(QByteArrayView data);

} // namespace cs
