/*
 * Starts, opens and saves sheet books. bookFile_ is the file the book belongs to, while openPath_
 * and savePath_ tell the file dialogs where to begin. New and both ways of loading go through
 * settleUnsavedChanges() before the book is replaced; adoptBook() does not ask. A book is tied to
 * a file, and the caption names that file, only after the read or write has succeeded.
 */
#include "filecommands.h"

#include "desktop/prompts.h"
#include "model/sheetbookfile.h"

#include <QFileInfo>
#include <memory>

namespace cs {

FileFilter FileCommands::filter()
{
    return FileFilter{QStringLiteral("示名条片ﾌｧｲﾙ"), QStringLiteral("*.tmr")};
}

QString FileCommands::captionWithFile(const QString& windowTitle, const QString& path)
{
    return windowTitle + QStringLiteral("＜") + QFileInfo(path).fileName() + QStringLiteral("＞");
}

// For title T and unsaved book b.tmr the result is T＜*b.tmr＞; with no file it is *T.
QString FileCommands::markedCaption(const QString& windowTitle, const QString& bookFile, bool unsaved)
{
    if (bookFile.isEmpty())
        return unsaved ? QStringLiteral("*") + windowTitle : windowTitle;
    return windowTitle + QStringLiteral("＜") + (unsaved ? QStringLiteral("*") : QString()) + QFileInfo(bookFile).fileName()
           + QStringLiteral("＞");
}

void FileCommands::bringToCleanState()
{
    events_.bookReplaced();
    resetBook(doc_.book, doc_.state);
    // This also empties the history, whose steps belong to the book being dropped.
    clipboard_.reset();
}

// True means the caller may replace the book: nothing was unsaved, it has been saved now, or the
// user chose No. Cancel, a dismissed file dialog, a declined overwrite or a failed write gives
// false, and the caller must stop.
bool FileCommands::settleUnsavedChanges()
{
    if (!events_.hasUnsavedChanges())
        return true;
    switch (desktop_.prompts->confirmYesNoCancel(UnsavedQuestion)) {
    case Answer::Yes:
        // The book's own file needs no dialog: the user only said to keep the changes.
        return bookFile_.isEmpty() ? saveSheetBook() : writeBook(bookFile_, false);
    case Answer::No: return true;
    default: return false;
    }
}

void FileCommands::newSheetBook()
{
    // The question about unsaved changes also serves as the confirmation, so the user never
    // answers two in a row about starting anew.
    if (events_.hasUnsavedChanges()) {
        if (!settleUnsavedChanges())
            return;
    } else if (desktop_.prompts->confirmOkCancel(QStringLiteral("新規作成しますか？")) != Answer::Ok) {
        return;
    }
    bookFile_.clear();
    events_.captionNamed(windowTitle_);
    bringToCleanState();
    events_.redrawWholeSheet();
    savePath_.clear();
    openPath_.clear();
    events_.bookWritten();
    events_.bookMatchesFile();
}

// The book arrives without a file of its own: bookFile_ stays empty, so saving asks for a name,
// starting from `originalPath`. The caller has to settle unsaved changes first.
void FileCommands::adoptBook(SheetBook book, const QString& originalPath)
{
    bookFile_.clear();
    events_.captionNamed(windowTitle_);
    bringToCleanState();
    // Must follow bringToCleanState(), which would otherwise reset the book just moved in.
    doc_.book = std::move(book);
    events_.redrawWholeSheet();
    savePath_ = originalPath;
    openPath_ = originalPath;
    events_.bookWritten();
}

void FileCommands::loadSheetBook()
{
    if (!settleUnsavedChanges())
        return;
    const auto chosen = desktop_.files->openFile(openPath_, filter(), defaultSuffix());
    if (chosen)
        readBook(*chosen);
}

void FileCommands::loadSheetBookFrom(const QString& path)
{
    if (settleUnsavedChanges())
        readBook(path);
}

void FileCommands::readBook(const QString& path)
{
    const QString previousOpenPath = openPath_;
    openPath_ = path;
    if (!QFileInfo::exists(openPath_)) {
        desktop_.prompts->error(QStringLiteral("ファイルが存在しません。"));
        return;
    }
    // Checked before reading, so that a file without the mark gets its own message instead of a
    // read error.
    const FormatCheck check = hasFormatMark(openPath_);
    if (check.error) {
        desktop_.prompts->applicationError(check.error->message);
        return;
    }
    if (!check.hasMark) {
        desktop_.prompts->plain(QStringLiteral("古い形式のファイルもしくは不明な形式です"));
        return;
    }
    // The file is read into a book of its own: a file that fails half-way must not leave the
    // user's work replaced by part of another book that the next Save would write over it.
    std::optional<FileError> error;
    int endedEarlyInSheet = 0;
    {
        // The inner block ends the busy state before any message box opens.
        BusyScope busy(desktop_.busy);
        auto loaded = std::make_unique<EditorDocument>();
        resetBook(loaded->book, loaded->state);
        error = readSheetBook(openPath_, loaded->book, &endedEarlyInSheet);
        if (!error) {
            bringToCleanState();
            doc_.book = std::move(loaded->book);
            // The book's folder is known before its first sheet is shown: pictures stored with
            // paths of another machine are looked for there.
            savePath_ = openPath_;
            bookFile_ = openPath_;
            events_.redrawWholeSheet();
            events_.captionNamed(captionWithFile(windowTitle_, openPath_));
            events_.bookWritten();
            events_.bookMatchesFile();
        }
    }
    if (error) {
        openPath_ = previousOpenPath;
        desktop_.prompts->applicationError(error->describe());
        return;
    }
    // A short file still loads, as it always has, but the user learns where it stopped.
    events_.bookFileUsed(openPath_);
    // Zero means the file did not end early.
    if (endedEarlyInSheet > 0)
        desktop_.prompts->warning(bookEndedEarlyText(endedEarlyInSheet));
    desktop_.prompts->information(QStringLiteral("読込が終了しました。"));
}

bool FileCommands::saveSheetBook()
{
    const auto chosen = desktop_.files->saveFile(savePath_, filter(), defaultSuffix());
    if (!chosen)
        return false;
    // Kept even if the overwrite is then declined, so the next dialog starts from this choice.
    savePath_ = *chosen;
    return writeBook(savePath_, true);
}

// `askOverwrite` is false when the book goes back to its own file, where replacing the old
// contents is expected.
bool FileCommands::writeBook(const QString& path, bool askOverwrite)
{
    if (askOverwrite && QFileInfo::exists(path)
        && desktop_.prompts->confirmOkCancel(QStringLiteral("既にファイルが存在します。上書きしますか？")) != Answer::Ok)
        return false;
    std::optional<FileError> error;
    {
        BusyScope busy(desktop_.busy);
        error = writeSheetBook(path, doc_.book);
        if (!error) {
            // Set only on success: after a failed save under a new name the book still belongs to
            // its former file.
            bookFile_ = path;
            events_.captionNamed(captionWithFile(windowTitle_, path));
            events_.bookMatchesFile();
        }
    }
    if (error) {
        desktop_.prompts->error(QStringLiteral("ファイルの保存に失敗しました。"));
        return false;
    }
    events_.bookFileUsed(path);
    desktop_.prompts->information(QStringLiteral("保存が終了しました。"));
    return true;
}

} // namespace cs
