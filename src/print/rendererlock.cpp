#include "rendererlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <QDeadlineTimer>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cs {

QString RendererLock::defaultPath()
{
    const QString name = QStringLiteral("QjoyvBeod7.lock");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(name);
    // No runtime folder (a plain su, a cron job): a folder of our own in /tmp that no one else may
    // enter. One that someone else made under that name is not trusted with the lock.
    QString folder = QStringLiteral("/tmp/cardscriber-renderer-%1").arg(getuid());
    QByteArray native = QFile::encodeName(folder);
    mkdir(native.constData(), 0700);
    struct stat st {};
    if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        folder = QStringLiteral("/tmp/cardscriber-renderer-%1-%2").arg(getuid()).arg(getpid());
        native = QFile::encodeName(folder);
        mkdir(native.constData(), 0700);
    } else {
        chmod(native.constData(), 0700);
    }
    return QDir(folder).filePath(name);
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

void RendererLock::unlock()
{
    if (!held_)
        return;
    if (fd_ >= 0)
        ::flock(fd_, LOCK_UN);
    held_ = false;
}

} // namespace cs
