#include "programicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <algorithm>
#include <iterator>
#include <map>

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

namespace {

// The sizes the artwork is drawn at; a size between them is scaled down from the next larger.
constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};
// The sizes the icon offers a platform: title bars and task switchers show these. Docks and
// menus take the installed icon theme's pictures by the program's name, at up to 256, and X11
// would otherwise send the window manager every size, some 350 KB, at each start.
constexpr int OfferedSizes[] = {16, 24, 32, 48, 64};

// Each size is drawn the first time something asks for it: the window icon is set before the
// main window exists, and on most platforms most of its sizes are never shown.
class ProgramIconEngine : public QIconEngine {
public:
    // The program's own icon stands for the program, never for a control, so it has no disabled
    // or selected look.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        int side = IconSizes[std::size(IconSizes) - 1];
        for (const int s : IconSizes)
            if (s >= std::max(size.width(), size.height())) {
                side = s;
                break;
            }
        QPixmap& drawn = drawn_[side];
        if (drawn.isNull())
            drawn = QPixmap::fromImage(programIconImage(side));
        return drawn.size() == size ? drawn : drawn.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int s : OfferedSizes)
            sizes << QSize(s, s);
        return sizes;
    }

    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }

private:
    std::map<int, QPixmap> drawn_;
};

} // namespace

QIcon programIcon()
{
    return QIcon(new ProgramIconEngine);
}

} // namespace cs
