/*
 * Serves composed pictures from a short list and composes on a miss. Only stretched and tiled
 * pictures with a file name go through the list; the rest go straight to composeSheetPicture. A
 * hit must match in path, size, modification time, placement and use, and moves to the front, so
 * the entry dropped beyond Capacity is the one unused longest.
 */
#include "picturecache.h"

#include "model/cp932.h"

#include <QFileInfo>

namespace cs {

SheetPicture SheetPictureCache::compose(const Sheet& sheet, const QString& bookFolder, PictureUse use)
{
    if (sheet.backgroundImageFile.isEmpty()
        || (sheet.imagePlacement != ImagePlacement::Stretch && sheet.imagePlacement != ImagePlacement::Tile))
        return composeSheetPicture(sheet, bookFolder, use);
    const QString path = resolvePicturePath(cp932::toDisplay(sheet.backgroundImageFile), bookFolder);
    if (path.isEmpty())
        return SheetPicture{blankSheetPicture(), PictureProblem::MissingFile, missingPictureMessage()};
    // Read before decoding: if the file changes meanwhile, the entry holds the old values and the
    // next showing decodes again.
    const QFileInfo info(path);
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->path == path && it->size == size && it->modified == modified && it->placement == sheet.imagePlacement
            && it->use == use) {
            // Moved out first because erase destroys the entry; it also invalidates the iterator,
            // so the loop must end here.
            Entry found = std::move(*it);
            entries_.erase(it);
            entries_.push_front(std::move(found));
            return SheetPicture{entries_.front().image, PictureProblem::None, QString()};
        }
    }
    SheetPicture picture = composePictureFile(path, sheet.imagePlacement, use);
    // Failures are not kept: the message must come again at every showing.
    if (picture.problem == PictureProblem::None) {
        // A photo kept whole for paper takes a hundred megabytes: only the latest one is kept.
        if (use == PictureUse::Print)
            std::erase_if(entries_, [](const Entry& e) { return e.use == PictureUse::Print; });
        entries_.push_front(Entry{path, size, modified, sheet.imagePlacement, use, picture.image});
        if (entries_.size() > Capacity)
            entries_.pop_back();
    }
    return picture;
}

} // namespace cs
