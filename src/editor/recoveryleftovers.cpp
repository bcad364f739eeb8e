/*
 * Finds the recovery copies whose writers have ended and lets the caller read, remove or set them
 * aside. Getting a copy's lock is the proof that its writer is gone. The LeftoverCopy then owns
 * that descriptor until it is destroyed, so other starting instances pass the copy over while it
 * is being dealt with.
 */
#include "recoveryleftovers.h"

#include "model/sheetbookfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace cs {
namespace {

// The writer's lock taken over, or -1 while the writer runs.
int takeLock(const QString& path)
{
    // O_CREAT lets a copy be claimed even when its lock file is missing.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

LeftoverCopy::LeftoverCopy(LeftoverCopy&& other) noexcept : files_(std::move(other.files_)), lockFd_(other.lockFd_)
{
    // The moved-from object gives up the descriptor; otherwise its destructor would close it and
    // drop the lock the new owner relies on.
    other.lockFd_ = -1;
}

LeftoverCopy::~LeftoverCopy()
{
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

QString LeftoverCopy::originalPath() const
{
    // An origin that cannot be opened gives the same empty path as a book never saved.
    QFile origin(files_.origin);
    return origin.open(QIODevice::ReadOnly) ? QString::fromUtf8(origin.readAll()) : QString();
}

std::optional<QString> LeftoverCopy::read(SheetBook& book) const
{
    const FormatCheck check = hasFormatMark(files_.copy);
    if (check.error)
        return check.error->message;
    if (!check.hasMark)
        return QStringLiteral("示名条片ﾌｧｲﾙではありません。");
    // Reading goes into a separate book, so the caller's book stays as it was on every error
    // return.
    SheetBook loaded;
    DocumentState state;
    resetBook(loaded, state);
    int endedEarlyInSheet = 0;
    if (const auto error = readSheetBook(files_.copy, loaded, &endedEarlyInSheet))
        return error->describe();
    // The program always writes the whole book; a short copy was cut off, and half a book
    // restored would look like the user's work.
    if (endedEarlyInSheet > 0)
        return bookEndedEarlyText(endedEarlyInSheet);
    book = std::move(loaded);
    return std::nullopt;
}

void LeftoverCopy::remove()
{
    QFile::remove(files_.copy);
    QFile::remove(files_.origin);
    QFile::remove(files_.lock);
}

QString LeftoverCopy::setAside()
{
    const QString aside = files_.copy + QStringLiteral(".damaged");
    // QFile::rename does not overwrite, so an older file set aside under this name has to go
    // first.
    QFile::remove(aside);
    // When the rename fails, the origin and lock stay with the copy, and a later start can find it
    // again.
    if (!QFile::rename(files_.copy, aside))
        return {};
    QFile::remove(files_.origin);
    QFile::remove(files_.lock);
    return aside;
}

std::vector<LeftoverCopy> findLeftoverCopies(const QString& folder, const QString& ownId)
{
    std::vector<LeftoverCopy> found;
    const QDir dir(folder);
    // QDir::Time sorts by modification time, so the result lists the newest copy first.
    const QFileInfoList copies =
        dir.entryInfoList({QStringLiteral("*") + RecoveryFiles::copySuffix()}, QDir::Files, QDir::Time);
    for (const QFileInfo& info : copies) {
        const QString id = RecoveryFiles::idOf(info.fileName());
        if (id.isEmpty() || id == ownId)
            continue;
        RecoveryFiles files(folder, id);
        const int fd = takeLock(files.lock);
        if (fd < 0)
            continue;
        // Another starting instance may have dealt with it between the listing and the lock.
        if (!QFileInfo::exists(files.copy)) {
            // takeLock may have just created this file, and without a copy nothing else needs it.
            QFile::remove(files.lock);
            ::close(fd);
            continue;
        }
        found.emplace_back(std::move(files), fd);
    }
    // Locks of instances that ended before writing anything.
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.lock")}, QDir::Files)) {
        const RecoveryFiles files(folder, info.completeBaseName());
        // A lock whose copy exists was handled by the loop above, and may now be held by an entry
        // in found.
        if (info.completeBaseName() == ownId || QFileInfo::exists(files.copy))
            continue;
        // A running writer that has not written its copy yet still holds its lock, so its files
        // are left alone.
        if (const int fd = takeLock(files.lock); fd >= 0) {
            QFile::remove(files.origin);
            QFile::remove(files.lock);
            ::close(fd);
        }
    }
    return found;
}

} // namespace cs
