#include "application.h"

#include "desktop/prompts.h"
#include "helpfile.h"
#include "programicon.h"
#include "desktop/qtprompts.h"
#include "desktop/translations.h"
#include "render/fontsubstitution.h"
#include "settings/windowsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <exception>

namespace cs {

CardScriberApplication::CardScriberApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("cardscriber"));
    installQtJapaneseTranslation(*this);
    applyApplicationLook();
    setWindowIcon(programIcon());
    const QStringList args = arguments();
    if (args.size() > 1)
        bookToOpen_ = QFileInfo(args.at(1)).absoluteFilePath();
}

bool runsInstalled()
{
    return !installedGuideFolder().isEmpty();
}

QString enterWorkFolder(bool installed)
{
    const QDir current = QDir::current();
    if (!installed || current.exists(MainSettingsFile) || current.exists(SheetListSettingsFile))
        return current.absolutePath();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        return current.absolutePath();
    const QString folder = config + QStringLiteral("/cardscriber");
    // Where the folder cannot be made (a read-only home), the program still runs where it was started.
    if (!QDir().mkpath(folder) || !QDir::setCurrent(folder))
        return current.absolutePath();
    return folder;
}

bool CardScriberApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& fault) {
        if (prompts_)
            prompts_->applicationError(QString::fromLocal8Bit(fault.what()));
    }
    return false;
}

void applyApplicationLook()
{
    installJapaneseFontSubstitutes();
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"), QStringLiteral("Noto Sans CJK JP")});
    font.setPointSize(9);
    QApplication::setFont(font);
    // A platform without a desktop (offscreen, where the guide's pictures are taken) names no icon
    // theme and no folder to look in: the tool bar would show the program's own pictures there and
    // the theme's on a desktop. It looks where a desktop's platform does, as the plain X11 one does.
    if (QIcon::themeName().isEmpty()) {
        QStringList folders = QIcon::themeSearchPaths();
        for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                               QStringLiteral("icons"), QStandardPaths::LocateDirectory))
            if (!folders.contains(folder) && !folders.contains(folder + u'/'))
                folders << folder;
        QIcon::setThemeSearchPaths(folders);
        QIcon::setThemeName(QStringLiteral("hicolor"));
    }
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QStringLiteral("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

} // namespace cs
