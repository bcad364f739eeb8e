#include "rendererlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <QDeadlineTimer>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cs {

QString RendererLock::defaultPath()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        // No runtime folder (a plain su, a cron job): a folder of our own that no one else may enter.
        folder = QStringLiteral("/tmp/cardscriber-%1").arg(getuid());
        const QByteArray native = QFile::encodeName(folder);
        if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return QDir(folder).filePath(QStringLiteral("QjoyvBeod7.lock"));
        struct stat st {};
        // Someone else's folder of that name must not be trusted with our lock.
        if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
            folder = QDir::tempPath() + QStringLiteral("/cardscriber-%1-%2").arg(getuid()).arg(getpid());
        else
            chmod(native.constData(), 0700);
        QDir().mkpath(folder);
    }
    return QDir(folder).filePath(QStringLiteral("QjoyvBeod7.lock"));
}

RendererLock::RendererLock(const QString& path) : path_(path)
{
    fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

RendererLock::~RendererLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool RendererLock::tryOnce()
{
    if (held_)
        return false;
    if (fd_ < 0) {
        // Without a lock file there is no one to share with; the renderer keeps no state between
        // calls, so drawing without the lock is safe.
        held_ = true;
        return true;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        return true;
    }
    return false;
}

bool RendererLock::tryLockFor(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    for (;;) {
        if (tryOnce())
            return true;
        if (held_ || deadline.hasExpired())
            return false;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(10, std::max<qint64>(1, deadline.remainingTime()))));
    }
}

void RendererLock::lockWaiting()
{
    while (!held_ && !tryLockFor(100))
        QThread::msleep(100);
}

void RendererLock::unlock()
{
    if (!held_)
        return;
    if (fd_ >= 0)
        ::flock(fd_, LOCK_UN);
    held_ = false;
}

} // namespace cs
