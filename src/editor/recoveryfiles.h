// Where recovery copies live and how one copy's files are named: the book, the path of the file
// it came from, and the lock its writer holds for as long as it runs.
#pragma once

#include <QString>

namespace cs {

// $XDG_STATE_HOME/cardscriber, or ~/.local/state/cardscriber: the user's, not the work folder's.
QString recoveryFolder();

struct RecoveryFiles {
    QString copy;    // the book, as Save writes it
    QString origin;  // the path of the book's own file, UTF-8, empty for a book never saved
    QString lock;    // flock'ed by the writer; the system lets go of it when the writer dies

    RecoveryFiles() = default;
    RecoveryFiles(const QString& folder, const QString& id);
    // The id a copy's name carries, or an empty string for a file that is no copy.
    static QString idOf(const QString& copyFileName);
    static QString copySuffix() { return QStringLiteral(".tmr"); }
};

} // namespace cs
