#include "toolicons.h"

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

QIcon toolIcon(int number)
{
    registerToolIcons();
    const QString base = QStringLiteral(":/toolicons/%1").arg(number);
    QIcon icon;
    for (const QString& scale : {QString(), QStringLiteral("@2x")}) {
        icon.addFile(base + scale + QStringLiteral(".png"), QSize(), QIcon::Normal);
        icon.addFile(base + QStringLiteral("-disabled") + scale + QStringLiteral(".png"), QSize(), QIcon::Disabled);
    }
    return icon;
}

} // namespace cs
