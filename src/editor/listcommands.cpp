// The sheet list through a spreadsheet: names, phone types and key lines read from a CSV file
// into the whole book in one undoable step, and written to one for the spreadsheet.
#include "session.h"

#include "desktop/prompts.h"
#include "exchange/sheetlistcsv.h"
#include "model/fileerror.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace cs {
namespace {

FileFilter listFilter() { return FileFilter{QStringLiteral("CSVファイル"), QStringLiteral("*.csv")}; }
const QString ListSuffix = QStringLiteral("csv");
const QString CannotRead = QStringLiteral("CSVファイルを読み込めませんでした。\n%1");

// The file's bytes, or the reason it could not be read.
std::optional<QString> readListFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return systemErrorText(errno ? errno : EACCES);
    if (file.size() > MaxSheetListBytes)
        return sheetListTooLargeText(file.size());
    errno = 0;
    bytes = file.read(MaxSheetListBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return systemErrorText(errno ? errno : EIO);
    if (bytes.size() > MaxSheetListBytes)
        return sheetListTooLargeText(bytes.size());
    return std::nullopt;
}

bool writeListFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

void EditorSession::importSheetList()
{
    closeKeyEditor();
    if (!desktop_.files || !desktop_.prompts)
        return;
    const auto chosen = desktop_.files->openFile(listPath_, listFilter(), ListSuffix);
    if (!chosen)
        return;
    listPath_ = *chosen;
    if (!QFileInfo::exists(listPath_)) {
        desktop_.prompts->error(QStringLiteral("ファイルが存在しません。"));
        return;
    }
    QByteArray bytes;
    ListRead read;
    {
        BusyScope busy(desktop_.busy);
        if (const auto fault = readListFile(listPath_, bytes)) {
            read.error = ListError{0, 0, *fault};
        } else {
            read = readSheetList(bytes, doc_.book);
        }
        if (read.list) {
            SheetBook after = doc_.book;
            applySheetList(*read.list, after);
            // A list the book already agrees with changes nothing and records no step.
            if (!(after == doc_.book)) {
                clipboard_.recordBookUndo(doc_.book);
                doc_.book = std::move(after);
                showWholeSheet();
                emit bookChanged();
            }
        }
    }
    if (!read.list) {
        desktop_.prompts->error(CannotRead.arg(read.error->describe()));
        return;
    }
    desktop_.prompts->information(QStringLiteral("CSVファイルの読込が終了しました。\nシート%1件、キー%2件を読み込みました。")
                                      .arg(read.list->sheets.size())
                                      .arg(read.list->keys.size()));
}

void EditorSession::exportSheetList()
{
    closeKeyEditor();
    if (!desktop_.files || !desktop_.prompts)
        return;
    QString start = listPath_;
    if (start.isEmpty() && !files_.savePath().isEmpty()) {
        // Beside the book, under its name.
        const QFileInfo book(files_.savePath());
        start = book.dir().filePath(book.completeBaseName() + QLatin1Char('.') + ListSuffix);
    }
    const auto chosen = desktop_.files->saveFile(start, listFilter(), ListSuffix);
    if (!chosen)
        return;
    listPath_ = *chosen;
    if (QFileInfo::exists(listPath_)
        && desktop_.prompts->confirmOkCancel(QStringLiteral("既にファイルが存在します。上書きしますか？")) != Answer::Ok)
        return;
    bool written = false;
    {
        BusyScope busy(desktop_.busy);
        // Code page 932 carries every byte the book holds, so the list itself cannot fail here.
        written = writeListFile(listPath_, sheetListBytes(doc_.book, ListEncoding::Cp932).bytes);
    }
    if (!written) {
        desktop_.prompts->error(QStringLiteral("ファイルの保存に失敗しました。"));
        return;
    }
    desktop_.prompts->information(QStringLiteral("CSVファイルの書出が終了しました。"));
}

} // namespace cs
