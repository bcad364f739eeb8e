#include "toolicons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

// The pictures live in a static library, whose resources are not registered on their own.
static void registerToolIcons()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(toolicons);
        return true;
    }();
    (void)registered;
}

namespace cs {
namespace {

// Reads a picture only when a button is first painted: QIcon's own file engine reads every file
// as it is added, which start-up would pay for all of them.
class ToolPictureEngine : public QIconEngine {
public:
    explicit ToolPictureEngine(int number) : number_(number) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const bool large = size.width() > 16 || size.height() > 16;
        QString name = QStringLiteral(":/toolicons/%1").arg(number_);
        if (mode == QIcon::Disabled)
            name += QStringLiteral("-disabled");
        if (large)
            name += QStringLiteral("@2x");
        QPixmap picture(name + QStringLiteral(".png"));
        if (picture.size() != size && !picture.isNull())
            picture = picture.scaledToWidth(size.width(), Qt::SmoothTransformation);
        return picture;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QIconEngine* clone() const override { return new ToolPictureEngine(number_); }

private:
    int number_;
};

} // namespace

QIcon toolIcon(int number)
{
    registerToolIcons();
    return QIcon(new ToolPictureEngine(number));
}

} // namespace cs
