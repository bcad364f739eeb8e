/*
 * Turns a command line into the run of one subcommand. run() answers the tool's own help, looks
 * the first argument up in the table from subcommands(), parses the rest against that entry's
 * options and calls its function, whose return value becomes the exit code. The readers for
 * numbers, offsets and sheets work on the parsed Arguments afterwards. They report a mistake by
 * returning false with a message and leave the printing to the caller, who knows which command to
 * name.
 */
#include "commands.h"
#include "model/sheetrange.h"
#include "render/printcalibration.h"

#include "bookcommands.h"
#include "csvcommands.h"
#include "printcommands.h"
#include "rendercommands.h"

namespace cs::cli {

void Io::print(const QString& text) const
{
    out->write(text.toUtf8());
}

void Io::error(const QString& text) const
{
    err->write(QStringLiteral("cardscriber-cli: %1\n").arg(text).toUtf8());
}

bool parseArguments(const QStringList& args, const std::vector<CliOption>& options, Arguments& parsed,
                    QString& message)
{
    // The result points into options, so it is good only as long as the caller's vector is.
    auto find = [&](const QString& arg) -> const CliOption* {
        for (const CliOption& o : options) {
            if (arg == QStringLiteral("--") + o.longName || (!o.shortName.isEmpty() && arg == u'-' + o.shortName))
                return &o;
        }
        return nullptr;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Help is recognised ahead of the option table, so no subcommand has to list it. Parsing
        // goes on after it, so "render --help --bad" still fails on the unknown option.
        if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h")) {
            parsed.flags.insert(QStringLiteral("help"));
            continue;
        }
        QString name = arg;
        QString inlineValue;
        bool hasInline = false;
        // Only the long form splits, and at the first '=': "--output=a=b.png" gives the name
        // "--output" and the value "a=b.png". "-o=x" stays whole and is reported as unknown.
        if (arg.startsWith(QStringLiteral("--")) && arg.contains(u'=')) {
            name = arg.left(arg.indexOf(u'='));
            inlineValue = arg.mid(arg.indexOf(u'=') + 1);
            hasInline = true;
        }
        // A lone "-" is too short to be an option and ends up among the positionals.
        if (arg.startsWith(u'-') && arg.size() > 1) {
            const CliOption* o = find(name);
            if (!o) {
                message = QStringLiteral("unknown option %1").arg(name);
                return false;
            }
            if (!o->takesValue) {
                if (hasInline) {
                    message = QStringLiteral("option %1 takes no value").arg(name);
                    return false;
                }
                parsed.flags.insert(o->longName);
                continue;
            }
            if (hasInline) {
                // Stored under the long name whichever form was typed, so "-o" and "--output" fill
                // the same entry and the last one given wins.
                parsed.values[o->longName] = inlineValue;
            } else {
                if (i + 1 >= args.size()) {
                    message = QStringLiteral("option %1 needs a value").arg(name);
                    return false;
                }
                // The next argument is taken even when it starts with '-', which is what lets
                // "--sayu -5" carry a negative number. The increment keeps the loop from reading
                // it again as an option.
                parsed.values[o->longName] = args[++i];
            }
            continue;
        }
        parsed.positional << arg;
    }
    return true;
}

bool integerOption(const Arguments& args, const QString& name, int fallback, int lo, int hi, int& value,
                   QString& message)
{
    // An absent option succeeds with the fallback, which is not checked against lo and hi.
    if (!args.values.contains(name)) {
        value = fallback;
        return true;
    }
    bool ok = false;
    // toInt() clears ok for empty text, for anything that is not a number and for one too big for
    // an int, so "--copies=" is refused too. On failure value keeps what it had.
    const int v = args.values.value(name).toInt(&ok);
    if (!ok || v < lo || v > hi) {
        message = QStringLiteral("--%1 needs a whole number from %2 to %3").arg(name).arg(lo).arg(hi);
        return false;
    }
    value = v;
    return true;
}

bool offsetOption(const Arguments& args, const QString& name, std::optional<TenthMm>& value, QString& message)
{
    // Cleared first, so that "not given" stays distinct from an explicit 0; print needs the
    // difference to decide whether a stored offset is replaced.
    value.reset();
    if (!args.values.contains(name))
        return true;
    int tenths = 0;
    // The fallback of 0 never comes into play, as the option is known to be present here.
    if (!integerOption(args, name, 0, -MaxPrintOffset, MaxPrintOffset, tenths, message))
        return false;
    value = TenthMm(tenths);
    return true;
}

bool sheetsOption(const Arguments& args, QList<int>& sheets, QString& message)
{
    const bool one = args.values.contains(QStringLiteral("sheet"));
    const bool range = args.values.contains(QStringLiteral("sheets"));
    if (one && range) {
        message = QStringLiteral("--sheet and --sheets cannot be given together");
        return false;
    }
    if (!one && !range) {
        message = QStringLiteral("the sheet number is missing (--sheet N or --sheets 1-5,8)");
        return false;
    }
    // Both forms end as a list, so the commands treat a single sheet as a range of one.
    if (one) {
        int sheet = 1;
        if (!integerOption(args, QStringLiteral("sheet"), 1, 1, SheetCount, sheet, message))
            return false;
        sheets = {sheet};
        return true;
    }
    QString why;
    const std::optional<QList<int>> parsed = parseSheetRange(args.values.value(QStringLiteral("sheets")), &why);
    if (!parsed) {
        message = QStringLiteral("--sheets: %1").arg(why);
        return false;
    }
    sheets = *parsed;
    return true;
}

const std::vector<Subcommand>& subcommands()
{
    // Built on the first call and not changed afterwards, so references to its entries stay valid.
    // The order of the append calls is the order of the help.
    static const std::vector<Subcommand> table = [] {
        std::vector<Subcommand> t;
        appendBookCommands(t);
        appendCsvCommands(t);
        appendRenderCommands(t);
        appendPrintCommands(t);
        return t;
    }();
    return table;
}

namespace {

QString toolHelp()
{
    QString text = QStringLiteral(
        "Usage: cardscriber-cli COMMAND [OPTIONS]\n"
        "\n"
        "Prepares and checks telephone sheet books (.tmr files) from scripts.\n"
        "\n"
        "Commands:\n");
    // The negative width pads the name on the right to 14 columns: "render" is followed by eight
    // spaces.
    for (const Subcommand& c : subcommands())
        text += QStringLiteral("  %1%2\n").arg(c.name, -14).arg(c.summary);
    text += QStringLiteral(
        "\n"
        "Run 'cardscriber-cli COMMAND --help' for the options of a command.\n"
        "Exit status: 0 success, 1 bad input, 2 wrong usage, 3 a job was not printed: the\n"
        "printer refused it or could not be reached.\n");
    return text;
}

} // namespace

int run(const QStringList& args, const Io& io)
{
    if (args.isEmpty()) {
        io.error(QStringLiteral("no command given; try 'cardscriber-cli --help'"));
        return Usage;
    }
    const QString& name = args.first();
    if (name == QStringLiteral("--help") || name == QStringLiteral("-h") || name == QStringLiteral("help")) {
        io.print(toolHelp());
        return Ok;
    }
    for (const Subcommand& c : subcommands()) {
        if (c.name != name)
            continue;
        Arguments parsed;
        QString message;
        if (!parseArguments(args.mid(1), c.options, parsed, message)) {
            // Both texts go in with one arg() call, so a "%1" that the user typed into an option
            // is not taken for a placeholder.
            io.error(QStringLiteral("%1: %2; try 'cardscriber-cli %1 --help'").arg(c.name, message));
            return Usage;
        }
        // Looked at before the command runs, so help does not ask for the command's required
        // arguments first.
        if (parsed.flags.count(QStringLiteral("help"))) {
            io.print(c.usage);
            return Ok;
        }
        return c.run(parsed, io);
    }
    io.error(QStringLiteral("unknown command '%1'; try 'cardscriber-cli --help'").arg(name));
    return Usage;
}

} // namespace cs::cli
