// Writes the program's icon as the PNG sizes of the desktop's icon theme:
//   cardscriber-iconpng OUTDIR    ->  OUTDIR/NxN/apps/cardscriber.png
#include "app/programicon.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(folder) || !cs::programIconImage(size).save(folder + QStringLiteral("/cardscriber.png"))) {
            std::fprintf(stderr, "cannot write the %dx%d icon in %s\n", size, size, qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
