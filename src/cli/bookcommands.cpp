/*
 * Implements the check, export and import subcommands together with the loading and writing
 * helpers behind them. appendBookCommands puts the three functions in the command table. Each
 * tests its arguments first and answers Usage when they are wrong; later faults, failed writes
 * included, give a message on the error stream and BadInput. check and export load through
 * loadBook and use its LoadNotes to decide whether a readable but damaged book will do. import
 * goes the other way: it parses JSON into a freshly reset book and saves that only after the whole
 * conversion has succeeded.
 */
#include "bookcommands.h"

#include "bookjson.h"
#include "model/sheetbookfile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

namespace cs::cli {

// True means only that the book could be read; a caller that needs a complete one must pass notes
// and look at them. On false the notes are left untouched and the book may already be reset or
// partly filled, so its contents should not be used.
bool loadBook(const QString& path, SheetBook& book, const Io& io, LoadNotes* notes)
{
    if (!QFileInfo::exists(path)) {
        io.error(QStringLiteral("%1: ファイルが存在しません。").arg(path));
        return false;
    }
    const FormatCheck check = hasFormatMark(path);
    if (check.error) {
        io.error(QStringLiteral("%1: %2").arg(path, check.error->describe()));
        return false;
    }
    if (!check.hasMark) {
        io.error(QStringLiteral("%1: 古い形式のファイルもしくは不明な形式です").arg(path));
        return false;
    }
    // The reset has to come before reading: a file that ends early leaves the remaining sheets as
    // they are, and these must be the defaults, not whatever the caller's book held. The state is
    // needed for the call alone and is dropped.
    DocumentState state;
    resetBook(book, state);
    int endedIn = 0;
    if (const auto error = readSheetBook(path, book, &endedIn)) {
        io.error(QStringLiteral("%1: %2").arg(path, error->describe()));
        return false;
    }
    // An early end is a warning and not a fault, so loading goes on and endedIn reaches the caller
    // through the notes.
    if (endedIn)
        io.error(QStringLiteral("%1: %2").arg(path, bookEndedEarlyText(endedIn)));
    const std::vector<UndecodableText> undecodable = undecodableTexts(book);
    // A hostile file could have thousands; the first few say enough.
    constexpr std::size_t Named = 10;
    for (std::size_t i = 0; i < std::min(Named, undecodable.size()); ++i)
        io.error(QStringLiteral("%1: %2").arg(path, undecodableTextMessage(undecodable[i])));
    // With 12 bad texts the loop names the first 10 and this line reports the other 2. The notes
    // below still carry the full 12.
    if (undecodable.size() > Named)
        io.error(QStringLiteral("%1: ほかに %2 か所").arg(path).arg(undecodable.size() - Named));
    if (notes)
        *notes = LoadNotes{endedIn, int(undecodable.size())};
    return true;
}

bool writeOutput(QIODevice* out, const QByteArray& bytes, const QString& name, const Io& io)
{
    // errno is cleared first so that an old value from some unrelated call is not reported as the
    // reason for this failure.
    errno = 0;
    bool ok = out->write(bytes) == bytes.size();
    if (ok) {
        // A file device may hold the bytes in its own buffer, so an error such as a full disk can
        // show up only at the flush. Other kinds of device have no flush and are judged by the
        // write alone.
        if (auto* file = qobject_cast<QFileDevice*>(out))
            ok = file->flush();
    }
    if (!ok) {
        // A write can fall short without errno being set; EIO then stands in so that the message
        // still gives a reason.
        const int e = errno ? errno : EIO;
        io.error(QStringLiteral("%1: 書き込めませんでした（%2）").arg(name, systemErrorText(e)));
    }
    return ok;
}

bool writeOutputFile(const QString& output, const QByteArray& bytes, const Io& io)
{
    // A directory also takes this branch, as it exists and is no regular file; opening it for
    // writing fails and gives the message. A name that does not exist yet goes on to QSaveFile
    // below.
    const QFileInfo info(output);
    if (info.exists() && !info.isFile()) {
        // A device or a pipe (/dev/stdout, a FIFO) is written straight; it cannot be replaced.
        QFile device(output);
        errno = 0;
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            io.error(QStringLiteral("%1: %2").arg(output, systemErrorText(errno ? errno : EACCES)));
            return false;
        }
        return writeOutput(&device, bytes, output, io);
    }
    // QSaveFile collects the bytes in a temporary file and puts it in place of the target at
    // commit, so every return before that leaves an existing file as it was.
    QSaveFile file(output);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        io.error(QStringLiteral("%1: %2").arg(output, systemErrorText(errno ? errno : EACCES)));
        return false;
    }
    if (!writeOutput(&file, bytes, output, io)) {
        file.cancelWriting();
        return false;
    }
    errno = 0;
    // The target changes only here, and the replacement can itself fail after all the bytes were
    // written, so success must not be reported earlier.
    if (!file.commit()) {
        io.error(QStringLiteral("%1: 書き込めませんでした（%2）").arg(output, systemErrorText(errno ? errno : EIO)));
        return false;
    }
    return true;
}

namespace {

// 64 MiB, or 67,108,864 bytes. importBook compares the size before it reads, because readAll takes
// the whole file into memory; a file of exactly this size is still accepted.
constexpr qint64 MaxJsonSize = 64 * 1024 * 1024;

// Shared by export, where leaving it out means standard output, and import, where importBook
// itself insists on it.
const CliOption OutputOption{QStringLiteral("output"), QStringLiteral("o"), true};

bool onePositional(const Arguments& args, const QString& command, const Io& io)
{
    if (args.positional.size() == 1)
        return true;
    io.error(QStringLiteral("%1: expected one input file; try 'cardscriber-cli %1 --help'").arg(command));
    return false;
}

int check(const Arguments& args, const Io& io)
{
    if (!onePositional(args, QStringLiteral("check"), io))
        return Usage;
    SheetBook book;
    LoadNotes notes;
    // A book that ends early or holds undecodable text opens, but it is not whole: a script that
    // checks files must hear of it.
    return loadBook(args.positional.first(), book, io, &notes) && notes.whole() ? Ok : BadInput;
}

int exportBook(const Arguments& args, const Io& io)
{
    if (!onePositional(args, QStringLiteral("export"), io))
        return Usage;
    SheetBook book;
    LoadNotes notes;
    // A book that merely ended early passes: its warning is already printed, and the sheets that
    // were not reached are exported with their defaults.
    if (!loadBook(args.positional.first(), book, io, &notes))
        return BadInput;
    if (notes.undecodableTexts) {
        // JSON holds Unicode text: bytes that are no characters have no faithful form there.
        io.error(QStringLiteral("%1: JSON に書き出せません（コードページ 932 の文字として読めないバイトがあります）")
                     .arg(args.positional.first()));
        return BadInput;
    }
    QJsonObject root;
    if (const auto error = bookToJson(book, root)) {
        io.error(QStringLiteral("%1: %2").arg(args.positional.first(), error->describe()));
        return BadInput;
    }
    const QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Indented);
    if (!args.values.contains(QStringLiteral("output")))
        return writeOutput(io.out, json, QStringLiteral("standard output"), io) ? Ok : BadInput;
    return writeOutputFile(args.values.value(QStringLiteral("output")), json, io) ? Ok : BadInput;
}

int importBook(const Arguments& args, const Io& io)
{
    if (!onePositional(args, QStringLiteral("import"), io))
        return Usage;
    // Tested before the input is touched, so a missing -o is reported as a usage fault even when
    // the input file does not exist either.
    if (!args.values.contains(QStringLiteral("output"))) {
        io.error(QStringLiteral("import: the output file is missing (-o BOOK.tmr)"));
        return Usage;
    }
    const QString input = args.positional.first();
    const QString output = args.values.value(QStringLiteral("output"));
    QFile file(input);
    const QFileInfo info(input);
    if (!info.exists()) {
        io.error(QStringLiteral("%1: ファイルが存在しません。").arg(input));
        return BadInput;
    }
    // The size is known beforehand only for a regular file, so pipes and devices are turned away
    // along with files that are too large.
    if (!info.isFile() || info.size() > MaxJsonSize) {
        io.error(QStringLiteral("%1: not a JSON file of a sheet book").arg(input));
        return BadInput;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        io.error(QStringLiteral("%1: %2").arg(input, file.errorString()));
        return BadInput;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        io.error(QStringLiteral("%1: invalid JSON at offset %2: %3")
                     .arg(input)
                     .arg(parseError.offset)
                     .arg(parseError.errorString()));
        return BadInput;
    }
    if (!doc.isObject()) {
        io.error(QStringLiteral("%1: expected an object with \"sheets\"").arg(input));
        return BadInput;
    }
    SheetBook book;
    DocumentState state;
    // bookFromJson changes only the fields it finds, so the reset supplies the values for all that
    // the JSON leaves out.
    resetBook(book, state);
    if (const auto error = bookFromJson(doc.object(), book)) {
        io.error(QStringLiteral("%1: %2").arg(input, error->describe()));
        return BadInput;
    }
    // Reached only with a fully converted book. After a conversion error the book may be half
    // filled, and returning above keeps it from being written.
    if (const auto error = writeSheetBook(output, book)) {
        io.error(QStringLiteral("%1: ファイルの保存に失敗しました。 %2").arg(output, error->describe()));
        return BadInput;
    }
    return Ok;
}

} // namespace

void appendBookCommands(std::vector<Subcommand>& table)
{
    // The help texts spell out limits that the code holds elsewhere, such as the 10 named texts in
    // loadBook and the counts of sheets, captions and keys. Change both together.
    table.push_back({QStringLiteral("check"), QStringLiteral("check that a .tmr file reads without error"),
                     QStringLiteral("Usage: cardscriber-cli check BOOK.tmr\n"
                                    "\n"
                                    "Exits with 0 when BOOK.tmr has the format mark and reads without error,\n"
                                    "otherwise prints the reason (with the line of a bad number) and exits with 1.\n"
                                    "A book that ends early reads in the program (the rest is left empty), and one\n"
                                    "with texts whose bytes are no code page 932 characters reads too (they show as\n"
                                    "replacement marks); check reports the sheet it ended in and each such text\n"
                                    "(up to 10) and exits with 1. export and render report them the same way;\n"
                                    "render goes on, export stops, as JSON cannot hold such bytes.\n"),
                     {},
                     check});
    table.push_back({QStringLiteral("export"), QStringLiteral("write a .tmr file as JSON"),
                     QStringLiteral("Usage: cardscriber-cli export BOOK.tmr [-o BOOK.json]\n"
                                    "\n"
                                    "Writes the whole book as UTF-8 JSON: {\"sheets\": [40 sheets]}, each sheet with\n"
                                    "reservedNumber, name, phoneType, backgroundImageFile, imagePlacement,\n"
                                    "fixedLabels (10) and keys (30). Without -o the JSON goes to standard output.\n"
                                    "\n"
                                    "Options:\n"
                                    "  -o, --output FILE   write the JSON to FILE\n"),
                     {OutputOption},
                     exportBook});
    table.push_back({QStringLiteral("import"), QStringLiteral("make a .tmr file from JSON"),
                     QStringLiteral("Usage: cardscriber-cli import BOOK.json -o BOOK.tmr\n"
                                    "\n"
                                    "Makes a sheet book from JSON in the form that 'export' writes. Missing sheets,\n"
                                    "keys and fields keep the defaults of a new book. A wrong type, an unknown word\n"
                                    "or field, a text that code page 932 cannot hold, or too many sheets (40),\n"
                                    "captions (10) or keys (30) is reported with its place, e.g.\n"
                                    "sheets[3].keys[12].line1 (indices count from 0), and nothing is written.\n"
                                    "\n"
                                    "Options:\n"
                                    "  -o, --output FILE   the .tmr file to write (required)\n"),
                     {OutputOption},
                     importBook});
}

} // namespace cs::cli
