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
#include <algorithm>
#include <exception>

namespace cs {
namespace {

// The window's face, the same face under its Japanese name, and a common alternative.
constexpr const char16_t* InterfaceFamilies[] = {u"IPAPGothic", u"IPA Pゴシック", u"Noto Sans CJK JP"};

} // namespace

CardScriberApplication::CardScriberApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("cardscriber"));
    installQtJapaneseTranslation(*this);
    applyApplicationLook();
    setWindowIcon(programIcon());
    const QStringList args = arguments();
    if (args.size() > 1)
        bookToOpen_ = QFileInfo(args.at(1)).absoluteFilePath();
    // After the font stand-ins are in place: Qt keeps them without a lock of its own.
    applicationMade();
}

CardScriberApplication::~CardScriberApplication()
{
    finishAll();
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
    // The menu bar stays in the window, never in a desktop's global menu: the window has a fixed
    // size laid out to the pixel around it, and the guide shows it there.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    installJapaneseFontSubstitutes();
    // One family, not the list of alternatives: for a font of several families Qt asks fontconfig
    // for fallbacks for every script it draws, where one installed family is drawn at once.
    // settleInterfaceFont() takes an alternative where this one is missing.
    QFont font(QString::fromUtf16(InterfaceFamilies[0]));
    font.setPointSize(9);
    QApplication::setFont(font);
    // A platform without a desktop (offscreen, where the guide's pictures are taken) names no icon
    // theme and no folder to look in; plain X11 names only hicolor, the base every theme inherits,
    // which holds none of the tool bar's pictures. Both look where a desktop's platform does and
    // take Adwaita where it is installed: it holds the pictures and inherits hicolor, and naming
    // hicolor first would have every start read its long index for nothing. The tool bar shows the
    // same pictures offscreen as on the desktop.
    const QString named = QIcon::themeName();
    if (named.isEmpty() || named == QStringLiteral("hicolor")) {
        QStringList folders = QIcon::themeSearchPaths();
        for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                               QStringLiteral("icons"), QStandardPaths::LocateDirectory))
            if (!folders.contains(folder) && !folders.contains(folder + u'/'))
                folders << folder;
        QIcon::setThemeSearchPaths(folders);
        const bool adwaita = std::any_of(folders.cbegin(), folders.cend(), [](const QString& folder) {
            return QFileInfo::exists(folder + QStringLiteral("/Adwaita/index.theme"));
        });
        QIcon::setThemeName(adwaita ? QStringLiteral("Adwaita") : QStringLiteral("hicolor"));
    }
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QStringLiteral("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

void settleInterfaceFont()
{
    QFont font = QApplication::font();
    if (!installedFamily(font.family()).isEmpty())
        return;
    for (const char16_t* family : InterfaceFamilies) {
        const QString installed = installedFamily(QString::fromUtf16(family));
        if (!installed.isEmpty()) {
            font.setFamily(installed);
            QApplication::setFont(font);
            return;
        }
    }
}

} // namespace cs
