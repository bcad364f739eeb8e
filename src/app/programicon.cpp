#include "programicon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The resource sits in a static library; naming its initialiser keeps the linker from dropping it.
static void initIconResource()
{
    Q_INIT_RESOURCE(programicon);
}

namespace cs {

QImage programIconImage(int size)
{
    initIconResource();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/cardscriber/cardscriber.svg"));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(programIconImage(size)));
    return icon;
}

} // namespace cs
