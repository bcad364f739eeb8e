#include "toolicons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <optional>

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

// The desktop theme's name for the pictures that themes commonly have.
QString themeName(int number)
{
    switch (number) {
    case 111: return QStringLiteral("document-new");
    case 112: return QStringLiteral("document-open");
    case 113: return QStringLiteral("document-save");
    case 131: return QStringLiteral("document-page-setup");
    case 132: return QStringLiteral("document-print-preview");
    case 133: return QStringLiteral("document-print");
    case 311: return QStringLiteral("insert-image");
    case 212: return QStringLiteral("edit-redo");
    case 221: return QStringLiteral("edit-copy");
    case 222: return QStringLiteral("edit-cut");
    case 223: return QStringLiteral("edit-paste");
    case 431: return QStringLiteral("format-text-bold");
    case 432: return QStringLiteral("format-text-italic");
    case 433: return QStringLiteral("format-text-underline");
    case 441: return QStringLiteral("format-justify-left");
    case 442: return QStringLiteral("format-justify-center");
    case 443: return QStringLiteral("format-justify-right");
    default: return {};
    }
}

// The desktop theme's icon where it has one, otherwise our own picture, so that no button is
// ever blank. Both are looked up only when a button is first painted: QIcon's own file engine
// reads every file as it is added, which start-up would pay for all of them.
class ToolPictureEngine : public QIconEngine {
public:
    explicit ToolPictureEngine(int number) : number_(number) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (!theme_) {
            const QString name = themeName(number_);
            theme_ = !name.isEmpty() && QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : QIcon();
        }
        if (!theme_->isNull())
            return theme_->pixmap(size, mode, state);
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
    std::optional<QIcon> theme_;
};

} // namespace

QIcon toolIcon(int number)
{
    registerToolIcons();
    return QIcon(new ToolPictureEngine(number));
}

} // namespace cs
