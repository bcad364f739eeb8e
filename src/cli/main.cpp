// cardscriber-cli entry point.
#include "commands.h"

#include <QFile>
#include <QGuiApplication>

#include <csignal>
#include <unistd.h>

int main(int argc, char* argv[])
{
    // Rendering needs fonts and a painter but never a window: on a box without a display the
    // offscreen platform serves, unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A reader that went away must be an error of the write, reported and seen in the exit code,
    // not a silent death by signal.
    std::signal(SIGPIPE, SIG_IGN);
    QGuiApplication app(argc, argv);
    // The descriptors, not the C streams: the stream's buffer would take the bytes and lose the
    // error of writing them at exit, where nobody checks it.
    QFile out;
    QFile err;
    out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    const cs::cli::Io io{&out, &err};
    return cs::cli::run(app.arguments().mid(1), io);
}
