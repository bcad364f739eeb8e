// The sheet books last opened or saved, newest first, for the File menu. They are kept in
// Cardscriber2.ini in a section of their own, as code page 932 paths, one key a book.
#pragma once

#include <QString>
#include <QStringList>

namespace cs {

inline const QString RecentBooksSection = QStringLiteral("RecentFiles");
constexpr int RecentBooksMax = 8;

// The list as kept in the settings folder; empty values and paths listed twice are passed over.
QStringList readRecentBooks(const QString& workDir);
// Writes the list, File1 the newest; keys of books no longer listed are taken out, and every other
// line of the file stays as it was.
void writeRecentBooks(const QString& workDir, const QStringList& paths);
// The list with `path` first and once, at most eight long. A path that code page 932 cannot hold
// cannot be kept in the settings and is not listed.
QStringList withRecentBook(QStringList paths, const QString& path);

} // namespace cs
