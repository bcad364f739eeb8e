// New, Open and Save as: the three commands on the whole sheet book, with their dialogs, questions
// and messages, and the window caption that names the file.
#pragma once

#include "clipboard.h"
#include "desktop/dialogs.h"
#include "document.h"
#include "sessionevents.h"

#include <QString>

namespace cs {

inline const QString UnsavedQuestion = QStringLiteral("変更が保存されていません。保存しますか？");

class FileCommands {
public:
    // `windowTitle` is the title from the settings, read whenever a caption is made.
    FileCommands(EditorDocument& document, KeyClipboard& clipboard, const Desktop& desktop, const QString& windowTitle,
                 SessionEvents& events)
        : doc_(document), clipboard_(clipboard), desktop_(desktop), windowTitle_(windowTitle), events_(events)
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
    // Save once the file is chosen: the overwrite question where asked for, the writing and its messages.
    bool writeBook(const QString& path, bool askOverwrite);

    EditorDocument& doc_;
    KeyClipboard& clipboard_;
    Desktop desktop_;
    const QString& windowTitle_;
    SessionEvents& events_;
    QString openPath_;
    QString savePath_;
    QString bookFile_;
};

} // namespace cs
