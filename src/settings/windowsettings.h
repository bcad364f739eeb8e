// The program's settings: the place, size and title of each window, the print calibration and the
// help guide's name, kept in Cardscriber.ini (and Cardscriber2.ini for the sheet list register)
// inside the working folder. Reading never fails; writing failures are ignored.
#pragma once

#include <QSize>
#include <QString>
#include <functional>

namespace cs {

inline const QString MainSettingsFile = QStringLiteral("Cardscriber.ini");
inline const QString SheetListSettingsFile = QStringLiteral("Cardscriber2.ini");

enum class SettingsWindow { Print30, Settei, Version, Kotei, Ichiran, Preview, Naisen };

// A window whose placement is read: each value is applied as soon as it is read, so that the
// centring of Top and Left uses the size the window has at that moment.
class PlacementTarget {
public:
    virtual ~PlacementTarget() = default;
    virtual QSize outerSize() const = 0;
    virtual void setTop(int top) = 0;
    virtual void setLeft(int left) = 0;
    virtual void setHeight(int height) = 0;
    virtual void setWidth(int width) = 0;
    virtual void setCaption(const QString& caption) = 0;
};

// What a window writes back when it closes.
struct WindowValues {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    QString caption;
    // False where the platform cannot say where a window is: Top and Left then stay as stored.
    bool positionKnown = true;
};

struct MainSettings {
    QString windowTitle;
    QString helpFileName;
};

class IniFile;
// Keys a layer above keeps in a window's file (the print calibration in [Settei]), written in the
// same pass as the window's own.
using MoreSettings = std::function<void(IniFile&)>;

QString settingsFilePath(const QString& workDir, SettingsWindow window);
QString defaultCaption(SettingsWindow window);
QString defaultHelpFileName();

// (screen - window) div 2, truncated toward zero.
int centredPosition(int screenExtent, int windowExtent);

// The main window: Height, Width, Top, Left, Caption and the help file. `more` is written after
// the caption, so that a new file has its sections in the order Print30, Settei, Help.
MainSettings readMainWindowSettings(const QString& workDir, QSize screen, PlacementTarget& window);
void writeMainWindowSettings(const QString& workDir, const WindowValues& values, const MainSettings& settings,
                             const MoreSettings& more = {});

// Any other window: Top, Left, (Height, Width for the preview), Caption, then `more`.
void readWindowSettings(const QString& workDir, SettingsWindow window, QSize screen, PlacementTarget& target);
void writeWindowSettings(const QString& workDir, SettingsWindow window, const WindowValues& values,
                         const MoreSettings& more = {});

} // namespace cs
