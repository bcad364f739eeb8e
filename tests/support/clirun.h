// Runs cardscriber-cli in-process and keeps what it printed. Only for tests that link the CLI.
#pragma once

#include "cli/commands.h"

#include <QBuffer>

namespace cs::test {

struct CliResult {
    int code;
    QByteArray out;
    QString err;
};

inline CliResult runCli(const QStringList& args)
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const int code = cli::run(args, cli::Io{&out, &err});
    return {code, out.data(), QString::fromUtf8(err.data())};
}

} // namespace cs::test
