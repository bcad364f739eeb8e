// New, Open and Save as: the three commands on the whole sheet book, with their dialogs, questions
// and messages, and the window caption that names the file.
#pragma once

#include "clipboard.h"
#include "desktop/dialogs.h"
#include "document.h"

#include <QString>
#include <functional>

namespace cs {

// What the file commands ask of the editor session around them.
struct FileCommandHost {
    std::function<QString()> windowTitle;               // the title from the settings
    std::function<void(const QString&)> setCaption;     // the window's caption
    std::function<void()> showBlankPicture;             // the sheet picture back to the blank one
    std::function<void()> showWholeSheet;
    std::function<void()> bookChanged;                  // the book was replaced
    std::function<void()> bookClean;                    // ... and equals a file or the fresh book
};

class FileCommands {
public:
    FileCommands(EditorDocument& document, KeyClipboard& clipboard, const Desktop& desktop, FileCommandHost host)
        : doc_(document), clipboard_(clipboard), desktop_(desktop), host_(std::move(host))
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

    const QString& savePath() const { return savePath_; }

    static FileFilter filter();
    static QString defaultSuffix() { return QStringLiteral("tmr"); }
    // windowTitle + "＜" + the file's name without its folder + "＞"
    static QString captionWithFile(const QString& windowTitle, const QString& path);

private:
    void bringToCleanState();
    void call(const std::function<void()>& f) const
    {
        if (f)
            f();
    }

    EditorDocument& doc_;
    KeyClipboard& clipboard_;
    Desktop desktop_;
    FileCommandHost host_;
    QString openPath_;
    QString savePath_;
};

} // namespace cs
