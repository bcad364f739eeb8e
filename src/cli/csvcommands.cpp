/*
 * Moves a book's sheet list between a .tmr book and a CSV table. Both commands load the book
 * first. Export turns it into bytes and hands them to standard output or a file, while import
 * reads the list into memory, applies it to the loaded book and writes the result as a book. Each
 * step that fails ends the command, so writing starts only after the steps before it have
 * succeeded. Missing or surplus file arguments end as Usage, a failure in the work itself as
 * BadInput.
 */
#include "csvcommands.h"

#include "bookcommands.h"
#include "exchange/sheetlistcsv.h"
#include "model/sheetbookfile.h"

#include <QFile>
#include <QFileInfo>

namespace cs::cli {
namespace {

// The long name is also the key under which the commands look the value up, so the two have to
// change together.
const CliOption OutputOption{QStringLiteral("output"), QStringLiteral("o"), true};
const CliOption Utf8Option{QStringLiteral("utf8"), QString(), false};

int csvExport(const Arguments& args, const Io& io)
{
    if (args.positional.size() != 1) {
        io.error(QStringLiteral("csv-export: expected one book; try 'cardscriber-cli csv-export --help'"));
        return Usage;
    }
    const QString bookPath = args.positional.first();
    SheetBook book;
    if (!loadBook(bookPath, book, io))
        return BadInput;
    const ListWrite list =
        sheetListBytes(book, args.flags.count(QStringLiteral("utf8")) ? ListEncoding::Utf8 : ListEncoding::Cp932);
    // Checked before a destination is chosen, so a list that could not be made leaves an existing
    // output file alone.
    if (list.error) {
        io.error(QStringLiteral("%1: %2").arg(bookPath, *list.error));
        return BadInput;
    }
    // Without -o the table itself goes to standard output, so messages have to stay on the error
    // stream or they would mix with the data.
    if (!args.values.contains(QStringLiteral("output")))
        return writeOutput(io.out, list.bytes, QStringLiteral("standard output"), io) ? Ok : BadInput;
    return writeOutputFile(args.values.value(QStringLiteral("output")), list.bytes, io) ? Ok : BadInput;
}

// The list file's bytes; false with the reason on the error stream.
bool readList(const QString& path, QByteArray& bytes, const Io& io)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        io.error(QStringLiteral("%1: ファイルが存在しません。").arg(path));
        return false;
    }
    // Only a regular file has a size worth trusting before it is read, and one that is too big is
    // refused here without reading it. Anything else, such as a pipe, is left to the bounded read
    // below.
    if (info.isFile() && info.size() > MaxSheetListBytes) {
        io.error(QStringLiteral("%1: %2").arg(path, sheetListTooLargeText(info.size())));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        io.error(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    // One byte beyond the limit is enough to know a pipe carries too much.
    bytes = file.read(MaxSheetListBytes + 1);
    // read() hands back whatever it got, so a failure part of the way shows only in error().
    // Without this test a broken read would pass for a shorter list.
    if (file.error() != QFileDevice::NoError) {
        io.error(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    // A list of exactly MaxSheetListBytes is accepted and one byte more is refused. This also
    // catches a file that grew after its size was looked up. The size in the message is then the
    // limit plus one, because reading stopped there.
    if (bytes.size() > MaxSheetListBytes) {
        io.error(QStringLiteral("%1: %2").arg(path, sheetListTooLargeText(bytes.size())));
        return false;
    }
    return true;
}

int csvImport(const Arguments& args, const Io& io)
{
    if (args.positional.size() != 2) {
        io.error(QStringLiteral("csv-import: expected a book and a list; try 'cardscriber-cli csv-import --help'"));
        return Usage;
    }
    // The parser knows which options exist but not which are required, so that is enforced here,
    // before either input is opened.
    if (!args.values.contains(QStringLiteral("output"))) {
        io.error(QStringLiteral("csv-import: the output file is missing (-o OUT.tmr)"));
        return Usage;
    }
    const QString bookPath = args.positional[0];
    const QString listPath = args.positional[1];
    const QString output = args.values.value(QStringLiteral("output"));
    // The book lives only in memory from here to the final write; the import changes this copy.
    SheetBook book;
    if (!loadBook(bookPath, book, io))
        return BadInput;
    QByteArray bytes;
    if (!readList(listPath, bytes, io))
        return BadInput;
    // Returning here drops the copy in memory, so whatever the import had already changed in it
    // when it met the fault never reaches the disk.
    if (const auto error = importSheetList(bytes, book)) {
        io.error(QStringLiteral("%1: %2").arg(listPath, error->describe()));
        return BadInput;
    }
    // Both inputs have been read to the end of their use by now, which is what allows the output
    // to be the same path as the book.
    if (const auto error = writeSheetBook(output, book)) {
        io.error(QStringLiteral("%1: ファイルの保存に失敗しました。 %2").arg(output, error->describe()));
        return BadInput;
    }
    return Ok;
}

} // namespace

void appendCsvCommands(std::vector<Subcommand>& table)
{
    // The fields follow the order of Subcommand: name, summary, usage, options, function.
    table.push_back(
        {QStringLiteral("csv-export"), QStringLiteral("write sheet names, phone types and key lines as CSV"),
         QStringLiteral("Usage: cardscriber-cli csv-export BOOK.tmr [-o LIST.csv] [--utf8]\n"
                        "\n"
                        "Writes the sheet list of the book as a spreadsheet table with the header\n"
                        "シート,シート名,電話機種類,キー,1行目,2行目: a row for each of the 40 sheets\n"
                        "(number, name, phone type 18 or 30), then a row for each key with text (sheet,\n"
                        "key number, its two lines), in sheet and key order. Keys 19..30 of an 18-button\n"
                        "sheet are not on the sheet and are not written. Code page 932 with CR LF, as\n"
                        "Excel opens it in Japan; without -o the table goes to standard output.\n"
                        "\n"
                        "Options:\n"
                        "  -o, --output FILE   write the table to FILE\n"
                        "      --utf8          UTF-8 with a byte order mark instead of code page 932\n"),
         {OutputOption, Utf8Option},
         csvExport});
    // Only the output option is listed, so "csv-import --utf8" is refused by the parser as
    // unknown.
    table.push_back(
        {QStringLiteral("csv-import"), QStringLiteral("take sheet names, phone types and key lines from CSV"),
         QStringLiteral("Usage: cardscriber-cli csv-import BOOK.tmr LIST.csv -o OUT.tmr\n"
                        "\n"
                        "Reads a table in the form csv-export writes (English headers sheet, name, type,\n"
                        "key, line1, line2 are accepted too; columns after the sixth are ignored) and\n"
                        "writes BOOK.tmr with it to OUT.tmr. A row without a key number sets the sheet's\n"
                        "name and phone type (an empty type leaves it); a row with one sets that key's two\n"
                        "lines only. What the table does not mention stays as it is. Code page 932 and\n"
                        "UTF-8 (with or without a byte order mark) are told apart by themselves.\n"
                        "\n"
                        "A fault (a sheet outside 1..40, a name over 16 bytes, a type other than 18 or 30,\n"
                        "a key outside the sheet's phone type, a line over 12 bytes, a character code page\n"
                        "932 cannot hold, a missing header, a row given twice) is reported with its row\n"
                        "and column, e.g. \"3行目 5列（1行目）: ...\"; the exit status is then 1 and nothing\n"
                        "is written.\n"
                        "\n"
                        "Options:\n"
                        "  -o, --output FILE   the .tmr file to write (required; may be BOOK.tmr itself)\n"),
         {OutputOption},
         csvImport});
}

} // namespace cs::cli
