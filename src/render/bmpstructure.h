// The structure of a Windows bitmap file, checked before any pixel is decoded, and the decoding of
// the run-length compressed kinds. A damaged file must fail whole: a decoder that stops at the end
// of the data leaves the rest of the picture as whatever the memory held.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace cs {

struct BmpCheck {
    QString damage;             // empty when the pixel data the header promises is all there
    bool runLength = false;     // RLE4 or RLE8: decode with decodeRunLengthBmp
    qint64 width = 0;           // as the header declares them; 0 when it could not be read
    qint64 height = 0;
};

// Reads the headers of the file's bytes and checks that the pixel data lies wholly inside them.
BmpCheck checkBmpStructure(const QByteArrayView data);

// Decodes an RLE4 or RLE8 bitmap that checkBmpStructure accepted and whose declared size the
// caller has found acceptable. Pixels the runs skip (with a
// jump, an early end of line or of picture) take palette entry 0. A run past the picture's edge or
// data that ends before the end-of-picture mark is damage: a null image and the reason.
QImage decodeRunLengthBmp(const QByteArrayView data, QString& damage);

} // namespace cs
