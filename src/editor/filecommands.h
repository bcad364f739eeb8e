// New, Open and Save as: the three commands on the whole sheet book, with their dialogs, questions
// and messages, and the window caption that names the file.
#pragma once

#include "clipboard.h"
#include "desktop/dialogs.h"
#include "document.h"
#include "sessionevents.h"

#include <QString>

namespace cs {

class FileCommands {
public:
    // `windowTitle` is the title from the settings, read whenever a caption is made.
    FileCommands(EditorDocument& document, KeyClipboard& clipboard, const Desktop& desktop, const QString& windowTitle,
                 SessionEvents& events)
        : doc_(document), clipboard_(clipboard), desktop_(desktop), windowTitle_(windowTitle), events_(events)
    {
    }

    void newSheetBook();
    void loadSheetBook();
    // Open without the dialog, for a book named on the command line: the same checks and messages.
    void loadSheetBookFrom(const QString& path);
    void saveSheetBook();
    // A whole book from elsewhere (a recovery copy) as the current one, tied to no file; Save
    // proposes originalPath.
    void adoptBook(SheetBook book, const QString& originalPath);

    const QString& openPath() const { return openPath_; }
    const QString& savePath() const { return savePath_; }

    static FileFilter filter();
    static QString defaultSuffix() { return QStringLiteral("tmr"); }
    // windowTitle + "＜" + the file's name without its folder + "＞"
    static QString captionWithFile(const QString& windowTitle, const QString& path);

private:
    void bringToCleanState();

    EditorDocument& doc_;
    KeyClipboard& clipboard_;
    Desktop desktop_;
    const QString& windowTitle_;
    SessionEvents& events_;
    QString openPath_;
    QString savePath_;
};

} // namespace cs
