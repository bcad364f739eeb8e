// This instance's recovery copy: the book written to the user's state folder a few seconds after
// it changes, removed again once the book equals a file or the program ends through its question.
#pragma once

#include "recoveryfiles.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <atomic>

namespace cs {

class EditorSession;

class RecoveryCopy : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultDelayMs = 3000;
    // However often the book keeps changing, a copy is at most this old.
    static constexpr int DefaultMaxWaitMs = 10000;

    RecoveryCopy(EditorSession& session, const QString& folder, int delayMs = DefaultDelayMs,
                 int maxWaitMs = DefaultMaxWaitMs);
    ~RecoveryCopy() override;

    const QString& id() const { return id_; }
    const RecoveryFiles& files() const { return files_; }
    bool pending() const { return timer_.isActive(); }

    // The copy written at once, the waiting one cancelled. False (and a line on standard error)
    // when it could not be written.
    bool writeNow();
    // No copy is needed any more: the waiting one cancelled and the files removed.
    void discard();

private:
    static inline std::atomic<int> instancesMade_{0};
    void schedule();
    bool holdLock();

    EditorSession& session_;
    QString folder_;
    QString id_;
    RecoveryFiles files_;
    QTimer timer_;
    QElapsedTimer waitingSince_;
    int delayMs_;
    int maxWaitMs_;
    int lockFd_ = -1;
};

} // namespace cs
