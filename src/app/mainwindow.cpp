#include "mainwindow.h"

#include "desktop/printerfonts.h"
#include "editor/clipboard.h"
#include "editor/filecommands.h"
#include "editor/keyediting.h"
#include "editor/sheetview.h"
#include "print/printcommand.h"
#include "printwindows.h"
#include "toolicons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>

namespace cs {
namespace {

constexpr int WindowWidth = 751;
constexpr int MinimumHeight = 70;
constexpr int MaximumHeight = 960;
constexpr int ColumnLeft = 4;
constexpr int ColumnWidth = 256;
constexpr int SheetAreaLeft = WindowWidth - SheetAreaWidth - 4;

const QString QuitQuestion = QStringLiteral("終了してもよろしいですか？");

class WindowPlacement : public PlacementTarget {
public:
    explicit WindowPlacement(QWidget& window) : w_(window) {}
    QSize outerSize() const override { return w_.frameGeometry().size(); }
    void setTop(int top) override { w_.move(w_.x(), top); }
    void setLeft(int left) override { w_.move(left, w_.y()); }
    void setHeight(int height) override { w_.resize(w_.width(), height); }
    void setWidth(int width) override { w_.resize(width, w_.height()); }
    void setCaption(const QString& caption) override { w_.setWindowTitle(caption); }

private:
    QWidget& w_;
};

struct MenuItem {
    Command command;
    const char* name;
    const char* text;
    bool separatorAfter = false;
};

struct ToolItem {
    int number;  // 0: a separator
    const char* hint;
};

constexpr ToolItem ToolItems[] = {
    {111, "新規作成"}, {112, "開く"}, {113, "保存"}, {131, "印刷位置調整"}, {132, "印刷プレビュー"}, {133, "印刷"},
    {0, nullptr},
    {311, "背景画像選択"},
    {0, nullptr},
    {221, "コピー"}, {222, "切り取り"}, {223, "張り付け"}, {231, "全コピー"}, {232, "全切り取り"}, {233, "全張り付け"},
    {0, nullptr},
    {411, "オートダイヤルの背景色選択"}, {412, "オートダイヤルの文字色選択"}, {421, "文字拡大"}, {422, "文字縮小"},
    {431, "太字"}, {432, "斜体"}, {433, "下線"},
    {0, nullptr},
    {441, "左揃え"}, {442, "中央揃え"}, {443, "右揃え"}, {444, "上揃え"}, {445, "中央揃え"}, {446, "下揃え"},
    {0, nullptr},
    {511, "固定文字の文字色選択"},
    {0, nullptr},
};

// Commands that work on files or open a window close the key text editor before they run.
bool closesEditorFirst(Command c)
{
    switch (c) {
    case Command::New: case Command::Open: case Command::Save: case Command::SheetList:
    case Command::PrintPosition: case Command::Preview: case Command::Print: case Command::Exit:
    case Command::EditFixedCaptions: case Command::Help: case Command::Version:
        return true;
    default:
        return false;
    }
}

} // namespace

QString workDirectoryOf(const QString& currentPath)
{
    const QString path = QDir::toNativeSeparators(currentPath);
    if (path.endsWith(QDir::separator()))
        return path;
    return path + QDir::separator();
}

TfrmPrint30::TfrmPrint30(const Desktop& desktop, QWidget* parent) : QMainWindow(parent), desktop_(desktop)
{
    setObjectName(QStringLiteral("frmPrint30"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(WindowWidth, MinimumHeight);
    setMaximumSize(WindowWidth, MaximumHeight);
    buildMenus();
    buildToolBar();
    buildClientArea();
    buildEditing();
    startUp();
    new PrintWindows(*this);
    qApp->installEventFilter(this);
}

TfrmPrint30::~TfrmPrint30()
{
    qApp->removeEventFilter(this);
}

void TfrmPrint30::buildMenus()
{
    const auto menu = [this](const char* name, const char* title, std::initializer_list<MenuItem> items) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(title));
        m->setObjectName(QString::fromLatin1(name));
        for (const MenuItem& item : items) {
            QAction* action = m->addAction(QString::fromUtf8(item.text));
            action->setObjectName(QString::fromLatin1(item.name));
            const Command command = item.command;
            connect(action, &QAction::triggered, this, [this, command] {
                // The sheet selection item does what a click on the big button does.
                if (command == Command::SelectSheet) {
                    naisenButton_->click();
                    return;
                }
                if (closesEditorFirst(command))
                    view_->closeKeyEditor();
                commands_.run(command);
            });
            menuActions_.insert(command, action);
            if (item.separatorAfter)
                m->addSeparator();
        }
    };
    menu("File1", "ファイル(&F)",
         {{Command::New, "New1", "新規作成(&N)"},
          {Command::Open, "Open1", "開く(&O)"},
          {Command::Save, "SaveAs1", "名前を付けて保存(&A)", true},
          {Command::SelectSheet, "N4", "電話機シート選択"},
          {Command::SheetList, "N3", "電話機シート一覧設定", true},
          {Command::PrintPosition, "I1", "印刷位置調整(&I)"},
          {Command::Preview, "PrintPreview1", "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
          {Command::Print, "Print1", "シートの印刷(&P)", true},
          {Command::Exit, "Exit1", "終了(&X)"}});
    menu("Edit1", "編集(&E)",
         {{Command::Undo, "Undo1", "元に戻す(&U)"},
          {Command::Deselect, "N9", "選択解除(&R)", true},
          {Command::CopyFormat, "N6", "書式コピー"},
          {Command::PasteFormat, "N5", "書式張り付け", true},
          {Command::Copy, "Copy1", "コピー(&C)"},
          {Command::Cut, "Cut1", "切り取り(&T)"},
          {Command::Paste, "N7", "張り付け(&P)", true},
          {Command::CopyAll, "N8", "全コピー"},
          {Command::CutAll, "N10", "全切り取り"},
          {Command::PasteAll, "N11", "全張り付け"}});
    menu("N15", "固定文字", {{Command::EditFixedCaptions, "N16", "固定文字編集"}});
    menu("Help1", "ヘルプ(&H)",
         {{Command::Help, "de1", "カードスクライバのヘルプ(&H)", true}, {Command::Version, "About1", "バージョン情報(&A)"}});

    commands_.set(Command::Exit, [this] { close(); });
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
        if (item.number == 0) {
            bar->addSeparator();
            continue;
        }
        const int number = item.number;
        QAction* action = bar->addAction(toolIcon(number), QString::fromUtf8(item.hint));
        action->setObjectName(QStringLiteral("ToolButton%1Action").arg(number));
        action->setToolTip(QString::fromUtf8(item.hint));
        if (QWidget* button = bar->widgetForAction(action)) {
            button->setObjectName(QStringLiteral("ToolButton%1").arg(number));
            button->setFocusPolicy(Qt::NoFocus);
        }
        if (toolCommand(number))
            connect(action, &QAction::triggered, this, [this, number] { runToolCommand(number); });
        toolActions_.insert(number, action);
    }
}

void TfrmPrint30::buildClientArea()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    naisenButton_ = new QPushButton(QStringLiteral("電話機シート選択"), client);
    naisenButton_->setObjectName(QStringLiteral("btnNaisen"));
    naisenButton_->setGeometry(ColumnLeft, 4, ColumnWidth, 34);
    naisenButton_->setFocusPolicy(Qt::ClickFocus);
    naisenButton_->setAutoDefault(false);
    QFont big = naisenButton_->font();
    big.setPointSize(big.pointSize() + 2);
    big.setBold(true);
    naisenButton_->setFont(big);
    connect(naisenButton_, &QPushButton::clicked, this, [this] {
        view_->closeKeyEditor();
        commands_.run(Command::SelectSheet);
    });

    view_ = new SheetView(doc_, desktop_.prompts, client);
    view_->settingsGroup()->move(ColumnLeft, 42);
    view_->sheetArea()->move(SheetAreaLeft, 2);

    // The key format buttons work on the open editor's key; the others close it first.
    struct Button {
        const char* name;
        Command command;
        bool closesEditor;
    };
    const Button buttons[] = {
        {"btnSelect", Command::SelectBackground, true}, {"Button1", Command::RemoveBackground, true},
        {"btnColor", Command::KeyBackColor, false},     {"btnColor1", Command::KeyTextColor, false},
        {"btnFont", Command::KeyFont, false},           {"Button3", Command::FixedFont, true},
        {"btnKotei", Command::FixedTextColor, true},
    };
    for (const Button& button : buttons) {
        auto* b = client->findChild<QPushButton*>(QString::fromLatin1(button.name));
        const Command c = button.command;
        const bool closes = button.closesEditor;
        connect(b, &QPushButton::clicked, this, [this, c, closes] {
            if (closes)
                view_->closeKeyEditor();
            commands_.run(c);
        });
    }
    for (const char* name : {"RadioButton9", "RadioButton10"})
        connect(client->findChild<QRadioButton*>(QString::fromLatin1(name)), &QRadioButton::clicked, view_,
                &SheetView::closeKeyEditor);
    fixedFontName_ = client->findChild<QWidget*>(QStringLiteral("ComboBox3"));
    fixedFontSize_ = client->findChild<QWidget*>(QStringLiteral("ComboBox4"));

    // Available only once something was copied or changed.
    for (Command c : {Command::Undo, Command::Deselect, Command::PasteFormat, Command::Paste, Command::PasteAll})
        setCommandEnabled(c, false);
}

void TfrmPrint30::buildEditing()
{
    clipboard_ = std::make_unique<KeyClipboard>(doc_);
    clipboard_->setDisplay(SheetDisplay{[this](int p) { view_->showKey(p); }, [this] { view_->showSelection(); },
                                        [this] { showSheetHeaderClosingEditor(); },
                                        [this] { view_->showFixedLabels(); }});
    clipboard_->setAvailabilityChanged([this](const EditAvailability& available) { applyAvailability(available); });
    keyEditing_ = new KeyEditing(doc_, *view_, *clipboard_, view_);

    KeyClipboard& clip = *clipboard_;
    commands_.set(Command::Undo, [&clip] { clip.undo(); });
    commands_.set(Command::Deselect, [&clip] { clip.clearClipboard(); });
    commands_.set(Command::CopyFormat, [&clip] { clip.copyFormat(); });
    commands_.set(Command::PasteFormat, [&clip] { clip.pasteFormat(); });
    commands_.set(Command::Copy, [&clip] { clip.copyKey(KeyCopyMode::Copy); });
    commands_.set(Command::Cut, [&clip] { clip.copyKey(KeyCopyMode::Cut); });
    commands_.set(Command::Paste, [&clip] { clip.pasteKey(); });
    commands_.set(Command::CopyAll, [&clip] { clip.copyAllKeys(AllCopyMode::CopyAll); });
    commands_.set(Command::CutAll, [&clip] { clip.copyAllKeys(AllCopyMode::CutAll); });
    commands_.set(Command::PasteAll, [&clip] { clip.pasteAllKeys(); });

    files_ = std::make_unique<FileCommands>(
        doc_, *clipboard_, desktop_,
        FileCommandHost{[this] { return settings_.windowTitle; }, [this](const QString& caption) { setWindowTitle(caption); },
                        [this] {
                            // The tool bar runs New and Open with the editor still open, and
                            // resetBook moves the selection without redrawing its cell; the
                            // clean state has no open editor and no second selected cell.
                            view_->closeKeyEditor();
                            view_->setKeyLook(doc_.state.currentKey, false);
                            view_->showBlankPicture();
                        },
                        [this] { view_->showWholeSheet(); }});
    commands_.set(Command::New, [this] { files_->newSheetBook(); });
    commands_.set(Command::Open, [this] { files_->loadSheetBook(); });
    commands_.set(Command::Save, [this] { files_->saveSheetBook(); });
    // The sheet is printed with the picture the sheet view shows (the blank one for a missing file).
    commands_.set(Command::Print, [this] {
        SheetSource source{&doc_.book, doc_.state.currentSheet, doc_.state.keyNumberOffset,
                           view_->sheetPicture()->pixmap().toImage()};
        printSheet(source, settings_.printOffset, desktop_);
    });
}

void TfrmPrint30::applyAvailability(const EditAvailability& available)
{
    setCommandEnabled(Command::Paste, available.paste);
    setCommandEnabled(Command::PasteFormat, available.formatPaste);
    setCommandEnabled(Command::PasteAll, available.pasteAll);
    setCommandEnabled(Command::Deselect, available.deselect);
    setCommandEnabled(Command::Undo, available.undo);
}

void TfrmPrint30::showSheetHeaderClosingEditor()
{
    // Paste all and its undo can change the phone type under an open editor. The box's text
    // is not taken: every key of the sheet is about to be overwritten.
    if (doc_.state.editing && static_cast<int>(doc_.sheet().phoneType) != doc_.state.displayedPhoneType) {
        view_->showKey(doc_.state.currentKey);
        view_->closeKeyEditor();
    }
    view_->showSheetHeader();
}

void TfrmPrint30::startUp()
{
    workDir_ = workDirectoryOf(QDir::currentPath());
    WindowPlacement placement(*this);
    const QScreen* screen = QGuiApplication::primaryScreen();
    settings_ = readMainWindowSettings(workDir_, screen ? screen->size() : QSize(), placement);
    doc_.state.currentFixedLabel = 7;
    printerFonts_ = cs::printerFonts();
    view_->setFontNames(printerFonts_);
    view_->showBlankPicture();
    resetBook(doc_.book, doc_.state);
    clipboard_->clearClipboard();
    applyAvailability(clipboard_->availability());
    view_->showWholeSheet();
}

void TfrmPrint30::setCommandEnabled(Command command, bool enabled)
{
    if (QAction* a = menuActions_.value(command))
        a->setEnabled(enabled);
    for (auto it = toolActions_.cbegin(); it != toolActions_.cend(); ++it)
        if (toolCommand(it.key()) == command)
            it.value()->setEnabled(enabled);
}

void TfrmPrint30::commitEditorInputs()
{
    if (const auto lines = keyEditing_->typedLines()) {
        KeyCell& key = selectedKey(doc_.book, doc_.state);
        key.line1 = lines->first;
        key.line2 = lines->second;
    }
    view_->storeSheetName();
}

void TfrmPrint30::runToolCommand(int number)
{
    commitEditorInputs();
    if (const auto command = toolCommand(number))
        commands_.run(*command);
}

WindowValues TfrmPrint30::windowValues() const
{
    return WindowValues{y(), x(), height(), width(), settings_.windowTitle};
}

bool TfrmPrint30::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == fixedFontName_ || watched == fixedFontSize_))
        view_->closeKeyEditor();
    if (event->type() == QEvent::KeyPress) {
        // The key is seen once, on its way to the focused control of this window, before that
        // control handles it.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget == QApplication::focusWidget() && widget->window() == this && isActiveWindow())
            return handleKey(static_cast<QKeyEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmPrint30::handleKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter is how a second line is typed in a key edit box.
        if (mods & Qt::ControlModifier)
            return false;
        focusNextPrevChild(true);
        return true;
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return false;
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return false;
    default:
        break;
    }
    if (mods != Qt::ControlModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_C: commands_.run(Command::Copy); break;
    case Qt::Key_U:
        if (menuActions_.value(Command::Undo)->isEnabled())
            commands_.run(Command::Undo);
        break;
    case Qt::Key_V:
        if (toolActions_.value(223)->isEnabled())
            commands_.run(Command::Paste);
        break;
    case Qt::Key_X: commands_.run(Command::Cut); break;
    default: break;
    }
    return false;
}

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
        target = stops.at((index + (next ? 1 : -1) + n) % n);
    } else if (current && current->window() == this) {
        // From a control that is no stop, the stop that follows it in the focus chain.
        QWidget* w = current;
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

void TfrmPrint30::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    const int client = height() - menuBar()->height();
    view_->sheetArea()->resize(SheetAreaWidth, std::max(0, client - 20));
}

void TfrmPrint30::closeEvent(QCloseEvent* event)
{
    const Answer answer = desktop_.prompts ? desktop_.prompts->confirmYesNo(QuitQuestion) : Answer::Yes;
    writeMainWindowSettings(workDir_, windowValues(), settings_);
    if (answer == Answer::Yes)
        event->accept();
    else
        event->ignore();
}

} // namespace cs
