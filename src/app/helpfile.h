// The help command's lookup: the guide named in the settings inside the working folder, or the
// guide installed with the program, handed to the desktop's viewer as it is.
#pragma once

#include <QString>
#include <optional>

namespace cs {

class DocumentOpener;
class Prompts;

inline const QString MissingHelpMessage = QStringLiteral("ヘルプファイルが有りません。");

// Where the desktop has no program for PDF files the guide stays unseen, so the user learns where
// it lies and can open it another way.
QString noPdfViewerMessage(const QString& guidePath);

// The folder the package installs the guide into, found from where the running program lies;
// empty when the program runs from its build folder.
QString installedGuideFolder();

// workDir + helpFileName when a file lies there. Otherwise, for a bare file name, the file of that
// name in installedFolder. A name with a folder part is never looked up elsewhere: whoever wrote
// it into the settings meant that place.
std::optional<QString> findHelpFile(const QString& workDir, const QString& helpFileName,
                                    const QString& installedFolder);

// Opens the guide in the desktop's viewer; says so when there is no guide, or no viewer for it.
void openHelpGuide(const QString& workDir, const QString& helpFileName, const QString& installedFolder,
                   Prompts& prompts, DocumentOpener& opener);

} // namespace cs
