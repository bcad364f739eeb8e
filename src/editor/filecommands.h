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
    std::function<bool()> unsaved;                      // the book holds changes no file has
    std::function<void(const QString&)> fileUsed;       // a book was read from or written to this file
};

inline const QString UnsavedQuestion = QStringLiteral("変更が保存されていません。保存しますか？");

class FileCommands {
public:
    FileCommands(EditorDocument& document, KeyClipboard& clipboard, const Desktop& desktop, FileCommandHost host)
        : doc_(document), clipboard_(clipboard), desktop_(desktop), host_(std::move(host))
    {
    }

    // New and Open first ask about unsaved changes, where there are any (instead of New's own
    // question); an answer that stops them leaves everything as it was.
    void newSheetBook();
    void loadSheetBook();
    // Open without the dialog, for a book named on the command line, dropped or chosen from the
    // recent books: the same question, checks and messages.
    void loadSheetBookFrom(const QString& path);
    // True when the book was written.
    bool saveSheetBook();
    // With unsaved changes: "変更が保存されていません。保存しますか？". True when the command that
    // asks may go on: nothing unsaved, saved (to the book's file, or through the Save dialog for a
    // book without one), or the changes given up; false for Cancel and for a save that did not happen.
    bool settleUnsavedChanges();
    // A whole book from elsewhere (a recovery copy) as the current one, tied to no file; Save
    // proposes originalPath.
    void adoptBook(SheetBook book, const QString& originalPath);

    const QString& openPath() const { return openPath_; }
    const QString& savePath() const { return savePath_; }
    // The file the caption names: the book last opened or saved; empty for a new or restored book.
    const QString& bookFile() const { return bookFile_; }

    static FileFilter filter();
    static QString defaultSuffix() { return QStringLiteral("tmr"); }
    // windowTitle + "＜" + the file's name without its folder + "＞"
    static QString captionWithFile(const QString& windowTitle, const QString& path);
    // The caption as the window shows it: with "*" before the file's name while the book holds
    // unsaved changes, before the whole title for a book without a file.
    static QString markedCaption(const QString& windowTitle, const QString& bookFile, bool unsaved);

private:
    void bringToCleanState();
    void readBook(const QString& path);
    // Steps 2 to 6 of Save: the overwrite question where asked for, the writing and its messages.
    bool writeBook(const QString& path, bool askOverwrite);
    bool unsaved() const { return host_.unsaved && host_.unsaved(); }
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
    QString bookFile_;
};

} // namespace cs
