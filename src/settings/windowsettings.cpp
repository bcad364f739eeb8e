/*
 * Carries window positions, sizes and captions between the ini files and the windows. Reading
 * pushes each value into a PlacementTarget through its setters, with a default for whatever the
 * file lacks. Writing loads the file anew, changes its own keys and saves, so the rest of the file
 * is carried over. The main window has its own pair of functions because its settings also include
 * the help file name, kept in a separate section.
 */
#include "windowsettings.h"

#include "inifile.h"

namespace cs {
namespace {

const QString Top = QStringLiteral("Top");
const QString Left = QStringLiteral("Left");
const QString Height = QStringLiteral("Height");
const QString Width = QStringLiteral("Width");
const QString Caption = QStringLiteral("Caption");
const QString Settei = QStringLiteral("Settei");
const QString Help = QStringLiteral("Help");
const QString FileName = QStringLiteral("FileName");

QString sectionName(SettingsWindow window)
{
    switch (window) {
    case SettingsWindow::Print30: return QStringLiteral("Print30");
    case SettingsWindow::Settei: return Settei;
    case SettingsWindow::Version: return QStringLiteral("Version");
    case SettingsWindow::Kotei: return QStringLiteral("Kotei");
    case SettingsWindow::Ichiran: return QStringLiteral("Ichiran");
    case SettingsWindow::Preview: return QStringLiteral("Preview");
    case SettingsWindow::Naisen: return QStringLiteral("Naisen");
    }
    return {};
}

// Only the main window and the preview have a default size; the others get an invalid QSize, and
// the callers here do not ask for theirs.
QSize defaultSize(SettingsWindow window)
{
    if (window == SettingsWindow::Print30)
        return {727, 572};
    if (window == SettingsWindow::Preview)
        return {774, 600};
    return {};
}

// Each coordinate falls back by itself: a file with Top but no Left keeps its Top and centres the
// window sideways. The centring uses the target's outer size at the time of the call.
void readTopLeft(const IniFile& ini, const QString& section, QSize screen, PlacementTarget& target)
{
    target.setTop(ini.readInteger(section, Top, centredPosition(screen.height(), target.outerSize().height())));
    target.setLeft(ini.readInteger(section, Left, centredPosition(screen.width(), target.outerSize().width())));
}

void readSize(const IniFile& ini, const QString& section, QSize defaults, PlacementTarget& target)
{
    target.setHeight(ini.readInteger(section, Height, defaults.height()));
    target.setWidth(ini.readInteger(section, Width, defaults.width()));
}

void writeTopLeft(IniFile& ini, const QString& section, const WindowValues& values)
{
    // With no known position, the Top and Left already in the file stay as they are instead of
    // being overwritten.
    if (!values.positionKnown)
        return;
    ini.setInteger(section, Top, values.top);
    ini.setInteger(section, Left, values.left);
}

} // namespace

QString settingsFilePath(const QString& workDir, SettingsWindow window)
{
    // The folder and file name are joined with no separator added here.
    return workDir + (window == SettingsWindow::Naisen ? SheetListSettingsFile : MainSettingsFile);
}

QString defaultCaption(SettingsWindow window)
{
    switch (window) {
    case SettingsWindow::Print30: return QStringLiteral("カードスクライバ2008");
    case SettingsWindow::Settei: return QStringLiteral("印刷位置調整");
    case SettingsWindow::Version: return QStringLiteral("バージョン情報");
    case SettingsWindow::Kotei: return QStringLiteral("固定文字編集");
    case SettingsWindow::Ichiran: return QStringLiteral("電話機シート選択");
    case SettingsWindow::Preview: return QStringLiteral("印刷プレビュー");
    case SettingsWindow::Naisen: return QStringLiteral("電話機シート一覧設定");
    }
    return {};
}

QString defaultHelpFileName()
{
    return QStringLiteral("カードスクライバ2008ヘルプガイド.pdf");
}

// A window 727 wide on a screen of 1920 goes to 1193 / 2 = 596, the half pixel dropped. A window
// larger than the screen gets a negative position and overhangs both edges about equally.
int centredPosition(int screenExtent, int windowExtent)
{
    return (screenExtent - windowExtent) / 2;
}

MainSettings readMainWindowSettings(const QString& workDir, QSize screen, PlacementTarget& window)
{
    const IniFile ini = IniFile::load(settingsFilePath(workDir, SettingsWindow::Print30));
    const QString section = sectionName(SettingsWindow::Print30);
    // The size is set before the position because the centred fallback in readTopLeft asks the
    // window for its outer size.
    readSize(ini, section, defaultSize(SettingsWindow::Print30), window);
    readTopLeft(ini, section, screen, window);
    MainSettings settings;
    // The title goes to the window and also into the result, from which writeMainWindowSettings
    // can store it again.
    settings.windowTitle = ini.readString(section, Caption, defaultCaption(SettingsWindow::Print30));
    window.setCaption(settings.windowTitle);
    settings.helpFileName = ini.readString(Help, FileName, defaultHelpFileName());
    return settings;
}

void writeMainWindowSettings(const QString& workDir, const WindowValues& values, const MainSettings& settings,
                             const MoreSettings& more)
{
    const QString path = settingsFilePath(workDir, SettingsWindow::Print30);
    // Loading just before the changes picks up what was written to the file since the settings
    // were read, such as keys of other windows that share it.
    IniFile ini = IniFile::load(path);
    const QString section = sectionName(SettingsWindow::Print30);
    writeTopLeft(ini, section, values);
    ini.setInteger(section, Height, values.height);
    ini.setInteger(section, Width, values.width);
    ini.setValue(section, Caption, settings.windowTitle);
    // The callback works on the same IniFile before the save, so its keys go out in the same
    // write; an empty one is skipped.
    if (more)
        more(ini);
    ini.setValue(Help, FileName, settings.helpFileName);
    ini.save(path); // a settings write that fails is ignored
}

void readWindowSettings(const QString& workDir, SettingsWindow window, QSize screen, PlacementTarget& target)
{
    const IniFile ini = IniFile::load(settingsFilePath(workDir, window));
    const QString section = sectionName(window);
    readTopLeft(ini, section, screen, target);
    // The other windows take only a position and a caption from the file. writeWindowSettings
    // tests for the same two windows, so a window given a stored size has to be added in both
    // places and in defaultSize.
    if (window == SettingsWindow::Preview || window == SettingsWindow::Print30)
        readSize(ini, section, defaultSize(window), target);
    target.setCaption(ini.readString(section, Caption, defaultCaption(window)));
}

void writeWindowSettings(const QString& workDir, SettingsWindow window, const WindowValues& values,
                         const MoreSettings& more)
{
    const QString path = settingsFilePath(workDir, window);
    IniFile ini = IniFile::load(path);
    const QString section = sectionName(window);
    writeTopLeft(ini, section, values);
    if (window == SettingsWindow::Preview || window == SettingsWindow::Print30) {
        ini.setInteger(section, Height, values.height);
        ini.setInteger(section, Width, values.width);
    }
    // The caption stored is the one in values, whereas writeMainWindowSettings takes it from the
    // settings' windowTitle.
    ini.setValue(section, Caption, values.caption);
    if (more)
        more(ini);
    ini.save(path); // a settings write that fails is ignored
}

} // namespace cs
