// Recovery copies left behind by instances that are gone: found (never one whose writer still
// runs), read whole or refused whole, then removed or set aside.
#pragma once

#include "model/sheetbook.h"
#include "recoveryfiles.h"

#include <QString>
#include <optional>
#include <vector>

namespace cs {

// Holds the copy's lock while it is offered, so two starting instances never both take it.
class LeftoverCopy {
public:
    LeftoverCopy(RecoveryFiles files, int lockFd) : files_(std::move(files)), lockFd_(lockFd) {}
    LeftoverCopy(LeftoverCopy&& other) noexcept;
    LeftoverCopy& operator=(LeftoverCopy&&) = delete;
    ~LeftoverCopy();

    const RecoveryFiles& files() const { return files_; }
    QString originalPath() const;
    // The whole book into `book`, or why the copy cannot be used; `book` is then left as it was.
    std::optional<QString> read(SheetBook& book) const;
    void remove();
    // Renamed so it is offered no more but stays for a look; the new name, empty when that failed.
    QString setAside();

private:
    RecoveryFiles files_;
    int lockFd_;
};

// The copies in `folder` whose writers have ended, newest first; ownId's copy is never among them.
std::vector<LeftoverCopy> findLeftoverCopies(const QString& folder, const QString& ownId);

} // namespace cs
