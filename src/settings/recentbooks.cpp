/*
 * Maps a list of paths to the numbered keys File1 to File8 and back through IniFile, and puts a
 * newly used path at the head of that list.
 */
#include "recentbooks.h"

#include "inifile.h"
#include "model/cp932.h"
#include "windowsettings.h"

namespace cs {
namespace {

QString keyName(int n)
{
    return QStringLiteral("File%1").arg(n);
}

} // namespace

QStringList readRecentBooks(const QString& workDir)
{
    const IniFile ini = IniFile::load(workDir + SheetListSettingsFile);
    QStringList paths;
    // A gap in the numbering does not end the reading: with File2 missing, File3 becomes the
    // second entry.
    for (int n = 1; n <= RecentBooksMax; ++n) {
        const QString path = ini.readString(RecentBooksSection, keyName(n), QString());
        if (!path.isEmpty() && !paths.contains(path))
            paths << path;
    }
    return paths;
}

void writeRecentBooks(const QString& workDir, const QStringList& paths)
{
    const QString file = workDir + SheetListSettingsFile;
    IniFile ini = IniFile::load(file);
    // With three paths, File1 to File3 are set and File4 to File8 removed, so no entry of a longer
    // earlier list remains.
    for (int n = 1; n <= RecentBooksMax; ++n) {
        if (n <= paths.size())
            ini.setValue(RecentBooksSection, keyName(n), paths.at(n - 1));
        else
            ini.removeKey(RecentBooksSection, keyName(n));
    }
    ini.save(file); // a settings write that fails is ignored
}

QStringList withRecentBook(QStringList paths, const QString& path)
{
    if (path.isEmpty() || !cp932::encode(path))
        return paths;
    paths.removeAll(path);
    paths.prepend(path);
    while (paths.size() > RecentBooksMax)
        paths.removeLast();
    return paths;
}

} // namespace cs
