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

void FileCommands::bringToCleanState()
{
    events_.bookReplaced();
    resetBook(doc_.book, doc_.state);
    clipboard_.reset();
}

void FileCommands::newSheetBook()
{
    if (desktop_.prompts->confirmOkCancel(QStringLiteral("新規作成しますか？")) != Answer::Ok)
        return;
    events_.captionNamed(windowTitle_);
    bringToCleanState();
    events_.redrawWholeSheet();
    savePath_.clear();
    openPath_.clear();
    events_.bookWritten();
    events_.bookMatchesFile();
}

void FileCommands::adoptBook(SheetBook book, const QString& originalPath)
{
    events_.captionNamed(windowTitle_);
    bringToCleanState();
    doc_.book = std::move(book);
    events_.redrawWholeSheet();
    savePath_ = originalPath;
    openPath_ = originalPath;
    events_.bookWritten();
}

void FileCommands::loadSheetBook()
{
    const auto chosen = desktop_.files->openFile(openPath_, filter(), defaultSuffix());
    if (chosen)
        loadSheetBookFrom(*chosen);
}

void FileCommands::loadSheetBookFrom(const QString& path)
{
    const QString previousOpenPath = openPath_;
    openPath_ = path;
    if (!QFileInfo::exists(openPath_)) {
        desktop_.prompts->error(QStringLiteral("ファイルが存在しません。"));
        return;
    }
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
    if (endedEarlyInSheet > 0)
        desktop_.prompts->warning(bookEndedEarlyText(endedEarlyInSheet));
    desktop_.prompts->information(QStringLiteral("読込が終了しました。"));
}

void FileCommands::saveSheetBook()
{
    const auto chosen = desktop_.files->saveFile(savePath_, filter(), defaultSuffix());
    if (!chosen)
        return;
    savePath_ = *chosen;
    if (QFileInfo::exists(savePath_)
        && desktop_.prompts->confirmOkCancel(QStringLiteral("既にファイルが存在します。上書きしますか？")) != Answer::Ok)
        return;
    std::optional<FileError> error;
    {
        BusyScope busy(desktop_.busy);
        error = writeSheetBook(savePath_, doc_.book);
        if (!error) {
            events_.captionNamed(captionWithFile(windowTitle_, savePath_));
            events_.bookMatchesFile();
        }
    }
    if (error) {
        desktop_.prompts->error(QStringLiteral("ファイルの保存に失敗しました。"));
        return;
    }
    desktop_.prompts->information(QStringLiteral("保存が終了しました。"));
}

} // namespace cs
