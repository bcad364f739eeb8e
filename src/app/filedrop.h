// What a file dragged over the main window is to it: a sheet book to open, a picture for the
// sheet's background, or nothing it takes.
#pragma once

#include <QString>

class QMimeData;

namespace cs {

struct DroppedFile {
    enum Kind { None, Book, Picture } kind = None;
    QString path;
};

// One local file, judged by its extension as the file dialogs do: ".tmr" a book, ".bmp", ".jpg"
// and ".jpeg" a picture (in any letter case). Several files, or anything else, is None.
DroppedFile droppedFile(const QMimeData* data);

} // namespace cs
