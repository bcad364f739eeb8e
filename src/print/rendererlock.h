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

    // Waits at most about `milliseconds` and gives up: nobody waits on the user-interface thread
    // for as long as another process likes to hold the lock.
    bool tryLockFor(int milliseconds);
    void unlock();
    bool isHeld() const { return held_; }

private:
    bool tryOnce();

    QString path_;
    int fd_ = -1;
    bool held_ = false;
};

} // namespace cs
