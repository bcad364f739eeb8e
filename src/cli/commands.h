// cardscriber-cli: the command-line companion for preparing and checking sheet books in scripts.
// Every subcommand runs in-process on the given streams, so the tests call it directly.
#pragma once

#include "render/units.h"

#include <QIODevice>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <set>
#include <vector>

namespace cs::cli {

enum Exit { Ok = 0, BadInput = 1, Usage = 2, PrintFailed = 3 };

struct Io {
    QIODevice* out;
    QIODevice* err;
    void print(const QString& text) const;     // to out, UTF-8
    void error(const QString& text) const;     // one line to err, UTF-8
};

// Parsed arguments of one subcommand: positionals, options that take a value, and flags.
struct Arguments {
    QStringList positional;
    QMap<QString, QString> values;  // keyed by the long name, e.g. "output"
    std::set<QString> flags;        // e.g. "help", "preview"
    bool has(const QString& name) const { return values.contains(name) || flags.count(name); }
};

struct CliOption {
    QString longName;   // "output"
    QString shortName;  // "o", or empty
    bool takesValue;
};

// Parses args against the options; on a mistake returns false with a one-line message.
bool parseArguments(const QStringList& args, const std::vector<CliOption>& options, Arguments& parsed,
                    QString& message);

// An integer option value; false (with message) when it is not a whole number in range.
bool integerOption(const Arguments& args, const QString& name, int fallback, int lo, int hi, int& value,
                   QString& message);

// A print offset option (--sayu, --jyoge) in whole 0.1 mm, within MaxPrintOffset either way: nothing
// when it is not given; false (with message) when it is no such number.
bool offsetOption(const Arguments& args, const QString& name, std::optional<TenthMm>& value, QString& message);

// The sheets of --sheet N or --sheets RANGE ("1-5,8"); false with the message for a missing,
// doubled or malformed choice.
bool sheetsOption(const Arguments& args, QList<int>& sheets, QString& message);

struct Subcommand {
    QString name;
    QString summary;  // one line for the tool's help
    QString usage;    // the subcommand's own help text
    std::vector<CliOption> options;
    int (*run)(const Arguments& args, const Io& io);
};

// The table of subcommands, in the order the help lists them.
const std::vector<Subcommand>& subcommands();

// Runs the tool; args are the arguments after the program name. Returns the exit code.
int run(const QStringList& args, const Io& io);

} // namespace cs::cli
