// One sheet of a fresh book to print, with or without a composed picture of one colour, for the
// tests of the print jobs on a recording device.
#pragma once

#include "model/sheetbook.h"
#include "print/printjobs.h"

#include <QImage>

namespace printtest {

const QRgb PictureColour = qRgb(0x20, 0xA0, 0x60);

struct OneSheetFixture {
    cs::SheetBook book;
    cs::SheetSource source;
    OneSheetFixture(const QByteArray& backgroundFile, bool withPicture)
    {
        cs::DocumentState state;
        cs::resetBook(book, state);
        book.sheets[1].backgroundImageFile = backgroundFile;
        source.book = &book;
        source.currentSheet = 1;
        source.keyNumberOffset = cs::keyNumberOffsetFor(book.sheets[1].phoneType);
        if (withPicture) {
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(PictureColour);
            source.sheetPicture = picture;
        }
    }
};

} // namespace printtest
