// The last few composed sheet pictures, so that showing a sheet again does not decode its photo
// again. A file is taken as unchanged while its size and modification time are, so a replaced or
// removed file is still noticed at the next showing.
#pragma once

#include "sheetpicture.h"

#include <QDateTime>
#include <deque>

namespace cs {

class SheetPictureCache {
public:
    // As composeSheetPicture, from the cache when the file is unchanged.
    SheetPicture compose(const Sheet& sheet, const QString& bookFolder, PictureUse use);
    void clear() { entries_.clear(); }

private:
    struct Entry {
        QString path;
        qint64 size = 0;
        QDateTime modified;
        ImagePlacement placement = ImagePlacement::Stretch;
        PictureUse use = PictureUse::Screen;
        QImage image;
    };
    // Enough for flipping between a few sheets and printing the one shown.
    static constexpr std::size_t Capacity = 6;
    std::deque<Entry> entries_;  // the most recent first
};

} // namespace cs
