// The main window: it owns the sheet book and the state beside it for the life of the process,
// builds the menus, the tool bar and the sheet view, applies the keyboard and size rules, reads
// its settings at start-up and writes them when the user tries to close it.
#pragma once

#include "commands.h"
#include "desktop/dialogs.h"
#include "editor/document.h"
#include "settings/windowsettings.h"

#include <QHash>
#include <QMainWindow>
#include <memory>

class QAction;
class QPushButton;

namespace cs {

class FileCommands;
class KeyClipboard;
class KeyEditing;
class SheetView;
struct EditAvailability;

// The current folder with a trailing separator.
QString workDirectoryOf(const QString& currentPath);

class TfrmPrint30 : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmPrint30(const Desktop& desktop, QWidget* parent = nullptr);
    ~TfrmPrint30() override;

    EditorDocument& document() { return doc_; }
    SheetView& view() { return *view_; }
    KeyClipboard& clipboard() { return *clipboard_; }
    KeyEditing& keyEditing() { return *keyEditing_; }
    FileCommands& fileCommands() { return *files_; }
    const Desktop& desktop() const { return desktop_; }
    CommandTable& commands() { return commands_; }
    MainSettings& settings() { return settings_; }
    const QString& workDir() const { return workDir_; }
    const QStringList& printerFonts() const { return printerFonts_; }

    // The menu item of a command (nothing for commands that only buttons run).
    QAction* menuAction(Command command) const { return menuActions_.value(command); }
    // The tool button action of a number such as 421.
    QAction* toolAction(int number) const { return toolActions_.value(number); }
    // Menu item and tool button of a command switch together.
    void setCommandEnabled(Command command, bool enabled);

    // The tool bar dispatcher: store what the key edit box and the name box hold, then run the
    // command of the number.
    void runToolCommand(int number);
    // The text of the key edit box at currentKey into its key and the name box into the sheet.
    void commitEditorInputs();
    // What the window's settings section receives.
    WindowValues windowValues() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildClientArea();
    void buildEditing();
    void startUp();
    void applyAvailability(const EditAvailability& available);
    void showSheetHeaderClosingEditor();
    bool handleKey(QKeyEvent* event);

    Desktop desktop_;
    EditorDocument doc_;
    CommandTable commands_;
    MainSettings settings_;
    QString workDir_;
    QStringList printerFonts_;
    SheetView* view_ = nullptr;
    std::unique_ptr<KeyClipboard> clipboard_;
    std::unique_ptr<FileCommands> files_;
    KeyEditing* keyEditing_ = nullptr;
    QWidget* fixedFontName_ = nullptr;
    QWidget* fixedFontSize_ = nullptr;
    QPushButton* naisenButton_ = nullptr;
    QHash<Command, QAction*> menuActions_;
    QHash<int, QAction*> toolActions_;
};

} // namespace cs
