// The lock between the preview's painting and the preview's printing. It is an flock on a file in
// the user's runtime folder, so the system drops it when its holder dies: a crash mid-print can
// never leave printing blocked for good.
#pragma once

#include <QString>

namespace cs {

class RendererLock {
public:
    // The default file is named after "QjoyvBeod7" in $XDG_RUNTIME_DIR, else in a per-user folder
    // of /tmp that only the user may enter.
    static QString defaultPath();

    explicit RendererLock(const QString& path = defaultPath());
    ~RendererLock();
    RendererLock(const RendererLock&) = delete;
    RendererLock& operator=(const RendererLock&) = delete;

    // Painting: waits at most about `milliseconds` and gives up.
    bool tryLockFor(int milliseconds);
    // Printing: waits in 100 ms steps until the lock is free.
    void lockWaiting();
    void unlock();
    bool isHeld() const { return held_; }

private:
    bool tryOnce();

    QString path_;
    int fd_ = -1;
    bool held_ = false;
};

} // namespace cs
