// cardscriber-cli entry point.
#include "commands.h"

#include <QFile>
#include <QGuiApplication>

int main(int argc, char* argv[])
{
    // Rendering needs fonts and a painter but never a window: on a box without a display the
    // offscreen platform serves, unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFile out;
    QFile err;
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    const cs::cli::Io io{&out, &err};
    return cs::cli::run(app.arguments().mid(1), io);
}
