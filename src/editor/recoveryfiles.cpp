/*
 * Builds the recovery folder's path and the names in it; one id is the common stem of a copy, its
 * origin and its lock, and idOf gets it back from a copy's name.
 */
#include "recoveryfiles.h"

#include <QDir>
#include <QRegularExpression>

namespace cs {

QString recoveryFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG state folders must be absolute: a relative value is ignored.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/cardscriber");
}

RecoveryFiles::RecoveryFiles(const QString& folder, const QString& id)
    : copy(folder + QLatin1Char('/') + id + copySuffix()),
      origin(folder + QLatin1Char('/') + id + QStringLiteral(".origin")),
      lock(folder + QLatin1Char('/') + id + QStringLiteral(".lock"))
{
}

QString RecoveryFiles::idOf(const QString& copyFileName)
{
    // Two or three numbers joined by hyphens: 812-1000-0.tmr gives 812-1000-0, while book.tmr and
    // 812-1000-0.tmr.damaged give an empty string.
    static const QRegularExpression name(QStringLiteral("^(\\d+-\\d+(?:-\\d+)?)\\.tmr$"));
    const QRegularExpressionMatch match = name.match(copyFileName);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace cs
