/*
 * Judges a drag by the name of its one local file, without opening it, so Sheet.TMR is a book;
 * null data, several URLs or a remote one give None with an empty path.
 */
#include "filedrop.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace cs {

DroppedFile droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    const QString path = urls.front().toLocalFile();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("tmr"))
        return {DroppedFile::Book, path};
    if (suffix == QLatin1String("bmp") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return {DroppedFile::Picture, path};
    return {};
}

} // namespace cs
