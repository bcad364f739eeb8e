// cardscriber-cli entry point.
#include "commands.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QFile out;
    QFile err;
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    const cs::cli::Io io{&out, &err};
    return cs::cli::run(app.arguments().mid(1), io);
}
