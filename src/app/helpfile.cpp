#include "helpfile.h"

#include "desktop/dialogs.h"
#include "desktop/prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace cs {
namespace {

// A folder (an empty name leaves workDir alone) is no guide.
bool isFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool hasFolderPart(const QString& name)
{
    // Settings files written on another desktop may carry backslashes.
    return name.contains(u'/') || name.contains(u'\\');
}

} // namespace

QString noPdfViewerMessage(const QString& guidePath)
{
    return QStringLiteral("PDF ファイルを表示するプログラムが見つかりません。\nヘルプガイドはここにあります：\n%1")
        .arg(QDir::toNativeSeparators(guidePath));
}

QString installedGuideFolder()
{
    // The package puts the program in <prefix>/bin and the guide in <prefix>/share/cardscriber,
    // so a relocated prefix (make install DESTDIR=..., /usr/local) keeps working.
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString folder = QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/cardscriber")));
    return QFileInfo(folder).isDir() ? folder + u'/' : QString();
}

std::optional<QString> findHelpFile(const QString& workDir, const QString& helpFileName,
                                    const QString& installedFolder)
{
    const QString inWorkDir = workDir + helpFileName;
    if (isFile(inWorkDir))
        return inWorkDir;
    if (helpFileName.isEmpty() || hasFolderPart(helpFileName) || installedFolder.isEmpty())
        return std::nullopt;
    QString folder = installedFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString installed = folder + helpFileName;
    if (isFile(installed))
        return installed;
    return std::nullopt;
}

void openHelpGuide(const QString& workDir, const QString& helpFileName, const QString& installedFolder,
                   Prompts& prompts, DocumentOpener& opener)
{
    if (const auto path = findHelpFile(workDir, helpFileName, installedFolder))
        opener.openDocument(*path, [&prompts, guide = *path] { prompts.error(noPdfViewerMessage(guide)); });
    else
        prompts.error(MissingHelpMessage);
}

} // namespace cs
