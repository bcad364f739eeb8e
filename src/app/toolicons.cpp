#include "toolicons.h"

#include <utility>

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
    // With their sizes given, the pictures are read only when a button is first painted.
    for (const auto& [scale, size] : {std::pair{QString(), QSize(16, 16)}, std::pair{QStringLiteral("@2x"), QSize(32, 32)}}) {
        icon.addFile(base + scale + QStringLiteral(".png"), size, QIcon::Normal);
        icon.addFile(base + QStringLiteral("-disabled") + scale + QStringLiteral(".png"), size, QIcon::Disabled);
    }
    return icon;
}

} // namespace cs
