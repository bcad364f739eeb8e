/*
 * Turns the session's change signals into delayed writes of a recovery copy. bookChanged starts or
 * extends the timer, the timer runs writeNow, and bookClean discards the waiting write and the
 * files. The lock is taken at the first write and kept across later ones, which tells other
 * instances that this writer still runs.
 */
#include "recoverycopy.h"

#include "model/sheetbookfile.h"
#include "session.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace cs {

RecoveryCopy::RecoveryCopy(EditorSession& session, const QString& folder, int delayMs, int maxWaitMs)
    : session_(session), folder_(folder),
      // The process id alone could repeat after a reboot and overwrite a copy not offered yet; the
      // count keeps two copies made in the same millisecond by one process apart.
      id_(QStringLiteral("%1-%2-%3")
              .arg(QCoreApplication::applicationPid())
              .arg(QDateTime::currentMSecsSinceEpoch())
              .arg(instancesMade_.fetch_add(1))),
      files_(folder, id_), delayMs_(delayMs), maxWaitMs_(maxWaitMs)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &RecoveryCopy::writeNow);
    connect(&session_, &EditorSession::bookChanged, this, &RecoveryCopy::schedule);
    connect(&session_, &EditorSession::bookClean, this, &RecoveryCopy::discard);
}

RecoveryCopy::~RecoveryCopy()
{
    // Only the lock is let go: without an earlier discard the files stay behind for a later start
    // to find.
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

void RecoveryCopy::schedule()
{
    // Each change pushes the write back, but not past maxWaitMs_ from the first one. With 3000 and
    // 10000, a change at 7000 ms still restarts the timer, to fire at 10000; one at 7001 leaves
    // the running timer alone.
    if (!timer_.isActive())
        waitingSince_.start();
    else if (waitingSince_.elapsed() + delayMs_ > maxWaitMs_)
        return;
    timer_.start(delayMs_);
}

bool RecoveryCopy::holdLock()
{
    if (lockFd_ >= 0)
        return true;
    // Close-on-exec: a document viewer started from here must not keep the lock after we die.
    const int fd = ::open(QFile::encodeName(files_.lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    return true;
}

bool RecoveryCopy::writeNow()
{
    timer_.stop();
    auto fail = [this](const QString& why) {
        qWarning("cardscriber: the recovery copy %s was not written: %s", qPrintable(files_.copy), qPrintable(why));
        return false;
    };
    if (!QDir().mkpath(folder_))
        return fail(QStringLiteral("the folder cannot be made"));
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The lock comes before the files, so another instance that lists the folder cannot claim a
    // copy still being written.
    if (!holdLock())
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // The origin is written before the copy, so a crash between the two cannot leave a first copy
    // without its origin.
    QSaveFile origin(files_.origin);
    if (!origin.open(QIODevice::WriteOnly) || origin.write(session_.savePath().toUtf8()) < 0 || !origin.commit())
        return fail(origin.errorString());
    if (const auto error = writeSheetBook(files_.copy, session_.document().book))
        return fail(error->describe());
    return true;
}

void RecoveryCopy::discard()
{
    timer_.stop();
    QFile::remove(files_.copy);
    QFile::remove(files_.origin);
    if (lockFd_ >= 0) {
        // The name is removed while the lock is still held; after closing, another instance could
        // lock the file and then have it deleted under it.
        QFile::remove(files_.lock);
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

} // namespace cs
