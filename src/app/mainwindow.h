// The main window: it holds the editor session for the life of the process, builds the menus,
// the tool bar and the sheet view, binds each control to its command through one typed table,
// applies the keyboard and size rules, reads its settings at start-up and writes them when the
// user tries to close it.
#pragma once

#include "commands.h"
#include "desktop/dialogs.h"
#include "editor/document.h"
#include "render/printcalibration.h"
#include "settings/windowsettings.h"

#include <QMainWindow>
#include <array>

class QAction;
class QDragMoveEvent;
class QMenu;

namespace cs {

class EditorSession;
class PrintWindows;
class SheetView;
struct EditAvailability;

// The current folder with a trailing separator.
QString workDirectoryOf(const QString& currentPath);

class TfrmPrint30 : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmPrint30(const Desktop& desktop, QWidget* parent = nullptr);
    ~TfrmPrint30() override;

    EditorSession& session() { return *session_; }
    EditorDocument& document();
    SheetView& view() { return *view_; }
    const Desktop& desktop() const { return desktop_; }
    CommandTable& commands() { return commands_; }
    MainSettings& settings() { return settings_; }
    // Every printer's print calibration, read at start-up and changed by the print position dialog.
    PrintCalibrations& calibrations() { return calibrations_; }
    const QString& workDir() const { return workDir_; }
    const QStringList& printerFonts() const { return printerFonts_; }
    // The preview and the print position dialog; main hands them the printer its print dialog
    // runs on.
    PrintWindows& printWindows() { return *printWindows_; }

    // The menu item and the tool button of a command (null where it has none).
    QAction* menuAction(Command command) const { return menuActions_[index(command)]; }
    QAction* toolAction(Command command) const { return toolActions_[index(command)]; }
    // Menu item and tool button of a command switch together.
    void setCommandEnabled(Command command, bool enabled);

    // A menu item or button: the key editor closed first where the command's rule says so.
    void runCommand(Command command);
    // A tool button: what the key edit box and the name box hold is stored first, and the key
    // editor stays open.
    void runToolCommand(Command command);
    // What the window's settings section receives.
    WindowValues windowValues() const;

    // The window's own commands: the quit question, then the window closes; the current sheet
    // printed with the picture it shows, at the print position from the settings; the preview
    // and the print position dialog; the help guide in the desktop's viewer; the version window.
    void exitProgram() { close(); }
    void printCurrentSheet();
    // The current sheet or a range as a PDF file.
    void exportPdf();
    void openPreview();
    void openPrintPosition();
    // The fixed caption editor, modal; the captions are shown again however it closes.
    void editFixedCaptions();
    void openHelp();
    void showVersion();
    // The sheet dialogs (sheetwindows.cpp): they show the book, the session does the work.
    void chooseSheet();
    void openSheetList();
    void storeTypedSheetName();
    // The File menu's list of the books last opened or saved.
    QMenu* recentMenu() const { return recentMenu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    static std::size_t index(Command command) { return static_cast<std::size_t>(command); }
    void bindCommands();
    void buildMenus();
    void buildToolBar();
    void buildClientArea();
    void checkBindings() const;
    void startUp();
    void applyAvailability(const EditAvailability& available);
    bool handleKey(QKeyEvent* event);
    // A shortcut of a menu item that runs only while the item is enabled.
    void runIfEnabled(Command command);
    void buildRecentMenu();
    void showRecentBooks();
    // A book dropped on the window opens; a picture is taken only over the sheet.
    bool takesDrop(const QDropEvent* event) const;

    Desktop desktop_;
    EditorSession* session_ = nullptr;
    CommandTable commands_;
    std::array<bool, CommandCount> closesEditor_{};
    MainSettings settings_;
    PrintCalibrations calibrations_;
    QString workDir_;
    QStringList printerFonts_;
    SheetView* view_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    PrintWindows* printWindows_ = nullptr;
    std::array<QAction*, CommandCount> menuActions_{};
    std::array<QAction*, CommandCount> toolActions_{};
    std::array<int, CommandCount> controls_{};  // controls bound to each command
};

} // namespace cs
