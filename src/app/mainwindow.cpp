/*
 * Builds and runs the main window around one EditorSession, which holds the document and does the
 * editing. The constructor turns constant tables into handlers, menu items and buttons, then reads
 * settings and fonts and starts the session. Clicks run their work through commands_, and so do
 * the shortcut keys that an application-wide event filter picks up. The session answers through
 * signals, which set the title, the recent books and the enabled state of controls. Closing stores
 * what was typed, asks the user and writes the settings.
 */
#include "mainwindow.h"

#include "application.h"
#include "commandbindings.h"
#include "desktop/dialogparent.h"
#include "desktop/printerfonts.h"
#include "desktop/widgetplacement.h"
#include "desktop/prompts.h"
#include "editor/fixedcaptioneditor.h"
#include "editor/session.h"
#include "editor/sheetview.h"
#include "earlystart.h"
#include "filedrop.h"
#include "helpfile.h"
#include "print/pdfexport.h"
#include "print/printcommand.h"
#include "printwindows.h"
#include "render/fontsubstitution.h"
#include "toolicons.h"
#include "versionwindow.h"
#include "widgets/focuskeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>

namespace cs {
namespace {

// The width serves as both minimum and maximum, so the window stays 751 wide and only its height
// varies, from 70 to 960.
constexpr int WindowWidth = 751;
constexpr int MinimumHeight = 70;
constexpr int MaximumHeight = 960;
constexpr int ColumnLeft = 4;
constexpr int ColumnWidth = 256;
constexpr int SheetAreaLeft = WindowWidth - SheetAreaWidth - 4;

using S = EditorSession;
using W = TfrmPrint30;
constexpr auto Keeps = EditorRule::KeepsEditor;
constexpr auto Closes = EditorRule::ClosesEditor;

// What every command runs.
constexpr std::array<CommandBinding, CommandCount> Bindings = {{
    {Command::New, Closes, &S::newBook},
    {Command::Open, Closes, &S::openBook},
    {Command::Save, Closes, &S::saveBook},
    {Command::SelectSheet, Closes, nullptr, &W::chooseSheet},
    {Command::SheetList, Closes, nullptr, &W::openSheetList},
    {Command::ImportSheetList, Closes, &S::importSheetList},
    {Command::ExportSheetList, Closes, &S::exportSheetList},
    {Command::PrintPosition, Closes, nullptr, &W::openPrintPosition},
    {Command::Preview, Closes, nullptr, &W::openPreview},
    {Command::Print, Closes, nullptr, &W::printCurrentSheet},
    {Command::ExportPdf, Closes, nullptr, &W::exportPdf},
    {Command::Exit, Closes, nullptr, &W::exitProgram},
    {Command::Undo, Keeps, &S::undo},
    {Command::Redo, Keeps, &S::redo},
    {Command::Deselect, Keeps, &S::deselect},
    {Command::CopyFormat, Keeps, &S::copyFormat},
    {Command::PasteFormat, Keeps, &S::pasteFormat},
    {Command::Copy, Keeps, &S::copy},
    {Command::Cut, Keeps, &S::cut},
    {Command::Paste, Keeps, &S::paste},
    {Command::CopyAll, Keeps, &S::copyAll},
    {Command::CutAll, Keeps, &S::cutAll},
    {Command::PasteAll, Keeps, &S::pasteAll},
    {Command::EditFixedCaptions, Closes, nullptr, &W::editFixedCaptions},
    {Command::Help, Closes, nullptr, &W::openHelp},
    {Command::Version, Closes, nullptr, &W::showVersion},
    {Command::SelectBackground, Closes, &S::choosePicture},
    {Command::RemoveBackground, Closes, &S::removePicture},
    {Command::KeyBackColor, Keeps, &S::chooseKeyBackColor},
    {Command::KeyTextColor, Keeps, &S::chooseKeyTextColor},
    {Command::KeyFont, Keeps, &S::chooseKeyFont},
    {Command::FixedFont, Closes, &S::chooseFixedFont},
    {Command::FixedTextColor, Closes, &S::chooseFixedTextColor},
    {Command::FontLarger, Keeps, &S::enlargeKeyFont},
    {Command::FontSmaller, Keeps, &S::shrinkKeyFont},
    {Command::Bold, Keeps, &S::toggleBold},
    {Command::Italic, Keeps, &S::toggleItalic},
    {Command::Underline, Keeps, &S::toggleUnderline},
    {Command::AlignLeft, Keeps, &S::alignLeft},
    {Command::AlignCenter, Keeps, &S::alignCenter},
    {Command::AlignRight, Keeps, &S::alignRight},
    {Command::LayoutTop, Keeps, &S::layoutTop},
    {Command::LayoutMiddle, Keeps, &S::layoutMiddle},
    {Command::LayoutBottom, Keeps, &S::layoutBottom},
}};
// With one row left out, the rows after it no longer match their index, and the last element is
// zeroed and reads as Command::New; either fails the check.
static_assert(inOrder(Bindings), "every command once, in the order of the enumeration");

} // namespace

// The result ends in a separator, so callers can append a file name directly: "/home/a" gives
// "/home/a/", while the root "/" comes back unchanged.
QString workDirectoryOf(const QString& currentPath)
{
    const QString path = QDir::toNativeSeparators(currentPath);
    if (path.endsWith(QDir::separator()))
        return path;
    return path + QDir::separator();
}

// The order matters: bindCommands needs the session, buildRecentMenu looks up the File menu that
// buildMenus made, startUp fills the view that buildClientArea made, and checkBindings can judge
// the controls only once all of them are counted.
TfrmPrint30::TfrmPrint30(const Desktop& desktop, QWidget* parent) : QMainWindow(parent), desktop_(desktop)
{
    setObjectName(QStringLiteral("frmPrint30"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(WindowWidth, MinimumHeight);
    setMaximumSize(WindowWidth, MaximumHeight);
    session_ = new EditorSession(desktop_, this);
    bindCommands();
    buildMenus();
    buildRecentMenu();
    buildToolBar();
    buildClientArea();
    checkBindings();
    startUp();
    printWindows_ = new PrintWindows(*this);
    qApp->installEventFilter(this);
    setMainDialogParent(this);
    setAcceptDrops(true);
}

TfrmPrint30::~TfrmPrint30()
{
    // Taken off before the view is deleted, because a key handled after that could reach
    // focusNextPrevChild, which reads view_.
    qApp->removeEventFilter(this);
    // The views go first: a focused edit box commits to the session as it is destroyed.
    delete centralWidget();
}

EditorDocument& TfrmPrint30::document()
{
    return session_->document();
}

void TfrmPrint30::bindCommands()
{
    for (const CommandBinding& b : Bindings) {
        closesEditor_[index(b.command)] = b.editor == EditorRule::ClosesEditor;
        if (b.session)
            commands_.set(b.command, [session = session_, run = b.session] { (session->*run)(); });
        else if (b.window)
            commands_.set(b.command, [this, run = b.window] { (this->*run)(); });
    }
    connect(session_, &EditorSession::availabilityChanged, this, &TfrmPrint30::applyAvailability);
    connect(session_, &EditorSession::windowCaptionChanged, this, &QWidget::setWindowTitle);
}

// The route of menu items and client area buttons. A command marked ClosesEditor, such as Save,
// runs with the key editor already closed; one marked KeepsEditor, such as Bold, still has the
// open key to work on.
void TfrmPrint30::runCommand(Command command)
{
    if (closesEditor_[index(command)])
        session_->closeKeyEditor();
    commands_.run(command);
}

// Tool buttons take no focus, so a click does not make an edit box give up its text. The typed
// lines and the name box's text are therefore handed to the session first; closesEditor_ is not
// consulted on this route.
void TfrmPrint30::runToolCommand(Command command)
{
    session_->storeEditorInputs(view_->typedLines(), view_->nameBox()->text());
    commands_.run(command);
}

void TfrmPrint30::buildMenus()
{
    for (const Menu& menu : Menus) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(menu.title));
        m->setObjectName(QString::fromLatin1(menu.name));
        for (const MenuItem* item = menu.first; item != menu.last; ++item) {
            QAction* action = m->addAction(QString::fromUtf8(item->text));
            action->setObjectName(QString::fromLatin1(item->name));
            const Command command = item->command;
            connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
            menuActions_[index(command)] = action;
            // Counts the ways to start the command, for checkBindings to test. Redo, for example,
            // reaches 2, from its menu item and its tool button.
            ++controls_[index(command)];
            if (item->separatorAfter)
                m->addSeparator();
        }
    }
}

// Runs after buildMenus, since it looks up the File menu and the Exit item. Both inserts go
// directly before Exit, so the order becomes submenu, separator, Exit.
void TfrmPrint30::buildRecentMenu()
{
    auto* fileMenu = menuBar()->findChild<QMenu*>(QStringLiteral("File1"));
    QAction* exit = menuAction(Command::Exit);
    recentMenu_ = new QMenu(QStringLiteral("最近使ったファイル"), fileMenu);
    recentMenu_->setObjectName(QStringLiteral("RecentFiles1"));
    fileMenu->insertMenu(exit, recentMenu_);
    fileMenu->insertSeparator(exit);
    recentMenu_->setEnabled(false);
    connect(session_, &EditorSession::recentBooksChanged, this, &TfrmPrint30::showRecentBooks);
}

void TfrmPrint30::showRecentBooks()
{
    // The chosen item may be the one whose signal runs this: it goes once that has returned.
    for (QAction* old : recentMenu_->actions()) {
        recentMenu_->removeAction(old);
        old->deleteLater();
    }
    int n = 0;
    for (const QString& path : session_->recentBooks()) {
        ++n;
        QString shown = QDir::toNativeSeparators(path);
        // A single & in menu text marks the shortcut letter and is not drawn; doubled, it shows as
        // itself, so R&D.tmr keeps its name in the menu.
        shown.replace(u'&', QStringLiteral("&&"));
        QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(n).arg(shown));
        action->setObjectName(QStringLiteral("RecentFile%1").arg(n));
        connect(action, &QAction::triggered, this, [this, path] {
            storeTypedSheetName();
            session_->openRecentBook(path);
        });
    }
    recentMenu_->setEnabled(n > 0);
}

void TfrmPrint30::buildToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("ToolBar1"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setFocusPolicy(Qt::NoFocus);
    bar->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    for (const ToolItem& item : ToolItems) {
        // A separator carries Command::Count, which is no command, so it has to be dealt with
        // before the arrays are indexed below.
        if (item.number == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = bar->addAction(toolIcon(item.number), QString::fromUtf8(item.hint));
        action->setObjectName(QStringLiteral("ToolButton%1Action").arg(item.number));
        action->setToolTip(QString::fromUtf8(item.hint));
        if (QWidget* button = bar->widgetForAction(action)) {
            button->setObjectName(QStringLiteral("ToolButton%1").arg(item.number));
            button->setFocusPolicy(Qt::NoFocus);
        }
        const Command command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { runToolCommand(command); });
        toolActions_[index(command)] = action;
        ++controls_[index(command)];
    }
}

void TfrmPrint30::buildClientArea()
{
    // The first text of the window is measured below.
    finishEarlyStart();
    // Comes before the widgets here are made, because the button below derives its larger font
    // from the one it starts with.
    settleInterfaceFont();
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    auto* naisen = new QPushButton(QStringLiteral("電話機シート選択"), client);
    naisen->setObjectName(QStringLiteral("btnNaisen"));
    naisen->setGeometry(ColumnLeft, 4, ColumnWidth, 34);
    naisen->setFocusPolicy(Qt::ClickFocus);
    naisen->setAutoDefault(false);
    QFont big = naisen->font();
    big.setPointSize(big.pointSize() + 2);
    big.setBold(true);
    naisen->setFont(big);
    connect(naisen, &QPushButton::clicked, this, [this] { runCommand(Command::SelectSheet); });
    ++controls_[index(Command::SelectSheet)];

    view_ = new SheetView(*session_, client);
    view_->settingsGroup()->move(ColumnLeft, 42);
    view_->sheetArea()->move(SheetAreaLeft, 2);
    for (const ButtonItem& item : SettingsButtons) {
        QPushButton* button = view_->settings().button(item.button);
        if (!button)
            qFatal("settings button %d has no control", static_cast<int>(item.button));
        const Command command = item.command;
        connect(button, &QPushButton::clicked, this, [this, command] { runCommand(command); });
        ++controls_[index(command)];
    }
}

// The ! turns each pointer into a bool, so the two sides are equal when both pointers are set or
// both are null, and either case ends the program.
void TfrmPrint30::checkBindings() const
{
    // Checked here, not by the compiler: the sanitizer build cannot compare member pointers in a
    // constant expression.
    for (const CommandBinding& b : Bindings)
        if (!b.session == !b.window)
            qFatal("command %d needs exactly one work", static_cast<int>(b.command));
    for (std::size_t i = 0; i < CommandCount; ++i)
        if (controls_[i] == 0)
            qFatal("command %zu has no control to start it", i);
}

// These six are the commands the session can grey out. Copy and Cut are not among them, so
// handleKey runs their shortcuts without asking.
void TfrmPrint30::applyAvailability(const EditAvailability& available)
{
    setCommandEnabled(Command::Paste, available.paste);
    setCommandEnabled(Command::PasteFormat, available.formatPaste);
    setCommandEnabled(Command::PasteAll, available.pasteAll);
    setCommandEnabled(Command::Deselect, available.deselect);
    setCommandEnabled(Command::Undo, available.undo);
    setCommandEnabled(Command::Redo, available.redo);
}

// For commands with a menu item only, since the item's state is read without a null check. Undo
// and Redo, which handleKey passes, are both in the Edit menu.
void TfrmPrint30::runIfEnabled(Command command)
{
    if (menuAction(command)->isEnabled())
        commands_.run(command);
}

// Settings, calibrations and recent books are read for the working folder, so workDir_ is set
// first. The title, fonts and recent books are handed over before session_->start(), so the
// session has them when it begins.
void TfrmPrint30::startUp()
{
    workDir_ = workDirectoryOf(QDir::currentPath());
    WidgetPlacement placement(*this);
    const QScreen* screen = QGuiApplication::primaryScreen();
    settings_ = readMainWindowSettings(workDir_, screen ? screen->size() : QSize(), placement);
    calibrations_ = readPrintCalibrations(workDir_);
    session_->setTitle(settings_.windowTitle);
    // The faces the books were made with are drawn here through their stand-ins, so the printer
    // offers them under their own names too: a key keeps its name, and the boxes can list it.
    installJapaneseFontSubstitutes();
    PrinterFontLists fonts{allPrinterFontNames(), {}};
    for (const QString& name : substitutedJapaneseFamilies())
        if (!fonts.all.contains(name))
            fonts.all << name;
    fonts.all.sort();
    for (const QString& name : fonts.all)
        if (isPrinterFontUsable(name))
            fonts.usable << name;
    printerFonts_ = fonts.usable;
    session_->setPrinterFonts(fonts);
    view_->setFontNames(printerFonts_);
    session_->useRecentBooks(workDir_);
    session_->start();
}

// A command may have a menu item, a tool button or both, and the missing one is null. Undo has
// only the menu item; Paste has both, and they change together.
void TfrmPrint30::setCommandEnabled(Command command, bool enabled)
{
    for (QAction* a : {menuAction(command), toolAction(command)})
        if (a)
            a->setEnabled(enabled);
}

// The source holds the address of the session's own book, not a copy, so the document is printed
// as it stands, unsaved changes included.
void TfrmPrint30::printCurrentSheet()
{
    const EditorDocument& doc = session_->document();
    const SheetSource source{&doc.book, doc.state.currentSheet, doc.state.keyNumberOffset, session_->printPicture()};
    printSheet(source, calibrations_, desktop_, session_->bookFolder());
}

void TfrmPrint30::exportPdf()
{
    const EditorDocument& doc = session_->document();
    PdfExportRequest request;
    request.source = SheetSource{&doc.book, doc.state.currentSheet, doc.state.keyNumberOffset, session_->printPicture()};
    request.bookFolder = session_->bookFolder();
    const QString book = session_->savePath();  // set by Open too
    // The suggested file lies beside the book, with only the last suffix exchanged:
    // /home/a/keys.v2.tmr suggests /home/a/keys.v2.pdf. Without a book path, startPath is not set.
    if (!book.isEmpty())
        request.startPath = QFileInfo(book).dir().filePath(QFileInfo(book).completeBaseName() + QStringLiteral(".pdf"));
    // The cs:: is needed: inside this class the bare name finds the method itself, not the free
    // function.
    cs::exportPdf(request, desktop_);
}

void TfrmPrint30::openPreview()
{
    printWindows_->openPreview();
}

void TfrmPrint30::openPrintPosition()
{
    printWindows_->openPrintPosition();
}

void TfrmPrint30::editFixedCaptions()
{
    TfrmKotei dialog(workDir_, *session_, desktop_, this);
    dialog.exec();
    // However it closed: the captions and the group caption shown again.
    session_->showFixedLabels();
}

void TfrmPrint30::openHelp()
{
    if (desktop_.prompts && desktop_.opener)
        openHelpGuide(workDir_, settings_.helpFileName, installedGuideFolder(), *desktop_.prompts, *desktop_.opener);
}

void TfrmPrint30::showVersion()
{
    TfrmVersion::showVersion(workDir_, desktop_.busy, this);
}

// Gives closeEvent the values to save. The session's caption has replaced the configured title on
// the window, so the title read at start-up is put back.
WindowValues TfrmPrint30::windowValues() const
{
    WindowValues values = windowValuesOf(*this);
    values.caption = settings_.windowTitle;  // the title without the file name
    return values;
}

bool TfrmPrint30::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // The key is seen once, on its way to the focused control of this window, before that
        // control handles it.
        auto* widget = qobject_cast<QWidget*>(watched);
        // A key that a control ignores is offered to its parents in turn, and each offer passes
        // this filter. The focus test keeps those repeats out, so one key press runs a command
        // once.
        if (widget && widget == QApplication::focusWidget() && widget->window() == this && isActiveWindow())
            return handleKey(static_cast<QKeyEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

// True means the key is used up, false that the focused control still gets it, as it does after
// each Ctrl shortcut. Focus steps are tried before the shortcuts.
bool TfrmPrint30::handleKey(QKeyEvent* event)
{
    // Keys of the number pad carry KeypadModifier; with it removed, the exact comparisons below
    // treat them like the other keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Ctrl+Enter is how a second line is typed in a key edit box.
    if (const FocusStep step = focusStep(*event); step != FocusStep::None && !(enter && (mods & Qt::ControlModifier))) {
        focusNextPrevChild(step == FocusStep::Next);
        // Up and Down go on to the control as well.
        return enter;
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && event->key() == Qt::Key_Z) {
        runIfEnabled(Command::Redo);
        return false;
    }
    if (mods != Qt::ControlModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_C: commands_.run(Command::Copy); break;
    case Qt::Key_U:
    case Qt::Key_Z: runIfEnabled(Command::Undo); break;
    case Qt::Key_Y: runIfEnabled(Command::Redo); break;
    case Qt::Key_V:
        if (toolAction(Command::Paste)->isEnabled())
            commands_.run(Command::Paste);
        break;
    case Qt::Key_X: commands_.run(Command::Cut); break;
    default: break;
    }
    return false;
}

// Moves along the view's own list of stops; Qt's focus chain serves only to find the nearest stop
// from a control outside that list. False, for an empty list, tells the caller that nothing moved.
bool TfrmPrint30::focusNextPrevChild(bool next)
{
    const QList<QWidget*> stops = view_->focusStops();
    if (stops.isEmpty())
        return false;
    QWidget* current = QApplication::focusWidget();
    QWidget* target = nullptr;
    const qsizetype index = stops.indexOf(current);
    if (index >= 0) {
        const qsizetype n = stops.size();
        // Adding n keeps the sum from going negative. With five stops, back from 0 is (0 - 1 + 5)
        // % 5 = 4, and on from 4 is (4 + 1 + 5) % 5 = 0.
        target = stops.at((index + (next ? 1 : -1) + n) % n);
    } else if (current && current->window() == this) {
        // From a control that is no stop, the stop that follows it in the focus chain.
        QWidget* w = current;
        // The focus chain is a ring, so the walk ends at a stop or, finding none, when it is back
        // at its start.
        do {
            w = next ? w->nextInFocusChain() : w->previousInFocusChain();
            if (stops.contains(w))
                target = w;
        } while (!target && w != current);
    }
    if (!target)
        target = next ? stops.constFirst() : stops.constLast();
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Qt holds resize events back until the window is first shown, so view_ exists when this runs,
// although the constructor sets the size limits before making it.
void TfrmPrint30::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    const int client = height() - menuBar()->height();
    view_->sheetArea()->resize(SheetAreaWidth, std::max(0, client - 20));
}

void TfrmPrint30::closeEvent(QCloseEvent* event)
{
    // The close button leaves the typing where it is: it counts as a change before the question.
    session_->closeKeyEditor();
    storeTypedSheetName();
    const bool quit = session_->confirmQuit();
    // Written whatever the answer was, so a cancelled close saves the window's values too. The
    // callback adds the shared print offset to the IniFile it is handed.
    writeMainWindowSettings(workDir_, windowValues(), settings_,
                            [this](IniFile& ini) { writeSharedPrintOffset(ini, calibrations_.shared()); });
    if (quit)
        event->accept();
    else
        event->ignore();
}

bool TfrmPrint30::takesDrop(const QDropEvent* event) const
{
    switch (droppedFile(event->mimeData()).kind) {
    case DroppedFile::Book: return true;
    case DroppedFile::Picture: {
        const QWidget* sheet = view_->sheetArea()->viewport();
        const QRect shown(sheet->mapTo(this, QPoint(0, 0)), sheet->size());
        return shown.contains(event->position().toPoint());
    }
    case DroppedFile::None: break;
    }
    return false;
}

void TfrmPrint30::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

// Asked anew at each move: a book is welcome anywhere on the window, but a picture's answer
// changes as it crosses the edge of the visible sheet.
void TfrmPrint30::dragMoveEvent(QDragMoveEvent* event)
{
    if (takesDrop(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfrmPrint30::dropEvent(QDropEvent* event)
{
    if (!takesDrop(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Worked out now and copied into the queued call, because the event and its data do not
    // outlast this method.
    const DroppedFile file = droppedFile(event->mimeData());
    // The file manager waits for the drop to end; the questions and messages come after it.
    QMetaObject::invokeMethod(
        this,
        [this, file] {
            // takesDrop let only books and pictures by, so the other branch is a picture. For a
            // book the typing is stored first, so it counts as unsaved work before the file
            // replaces the open book.
            if (file.kind == DroppedFile::Book) {
                session_->closeKeyEditor();
                storeTypedSheetName();
                session_->openBookFile(file.path);
            } else {
                session_->choosePictureFile(file.path);
            }
        },
        Qt::QueuedConnection);
}

} // namespace cs
