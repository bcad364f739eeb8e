#include "session.h"

#include "desktop/prompts.h"
#include "render/sheetpicture.h"
#include "settings/recentbooks.h"

#include <QFileInfo>

namespace cs {

EditorSession::EditorSession(const Desktop& desktop, QObject* parent) : QObject(parent), desktop_(desktop)
{
    // Every command that writes the book says so; New, Open and Save say when it equals a file.
    connect(this, &EditorSession::bookChanged, this, [this] { setUnsaved(true); });
    connect(this, &EditorSession::bookClean, this, [this] {
        savedBook_ = doc_.book;
        setUnsaved(false);
    });
}

EditorSession::~EditorSession() = default;

void EditorSession::start()
{
    doc_.state.currentFixedLabel = 7;
    resetBook(doc_.book, doc_.state);
    clipboard_.reset();
    savedBook_ = doc_.book;
    emit availabilityChanged(clipboard_.availability());
    firstShowing_ = true;
    showWholeSheet();
    firstShowing_ = false;
}

void EditorSession::bookReplaced()
{
    // The tool bar runs New and Open with the editor still open; the clean state has none.
    closeKeyEditor();
    setPicture(blankSheetPicture());
}

void EditorSession::showWholeSheet()
{
    emit fixedCaptionsChanged();
    showSheetHeader();
    emit keysChanged();
    emit selectionChanged();
}

void EditorSession::showSheetHeader()
{
    const int type = static_cast<int>(doc_.sheet().phoneType);
    if (type != doc_.state.displayedPhoneType) {
        doc_.state.displayedPhoneType = type;
        applyPhoneLayout();
    }
    emit headerChanged();
    showPicture();
}

void EditorSession::applyPhoneLayout()
{
    const PhoneType type = doc_.sheet().phoneType == PhoneType::Buttons30 ? PhoneType::Buttons30 : PhoneType::Buttons18;
    doc_.state.keyNumberOffset = keyNumberOffsetFor(type);
    doc_.state.currentKey = firstPositionFor(type);
    emit layoutChanged();
}

void EditorSession::showPicture()
{
    const Sheet& sheet = doc_.sheet();
    if (sheet.backgroundImageFile.isEmpty()) {
        // The first showing draws no picture: the canvas is as white as the blank one.
        if (!firstShowing_)
            setPicture(blankSheetPicture());
        return;
    }
    // Any other stored placement keeps whatever picture is shown.
    if (sheet.imagePlacement != ImagePlacement::Stretch && sheet.imagePlacement != ImagePlacement::Tile)
        return;
    const SheetPicture picture = pictures_.compose(sheet, bookFolder(), PictureUse::Screen);
    setPicture(picture.image.isNull() ? blankSheetPicture() : picture.image);
    if (!desktop_.prompts)
        return;
    switch (picture.problem) {
    case PictureProblem::None: break;
    case PictureProblem::MissingFile: desktop_.prompts->error(picture.message); break;
    case PictureProblem::UnreadableFile: desktop_.prompts->applicationError(picture.message); break;
    }
}

QString EditorSession::bookFolder() const
{
    // Pictures kept beside the book stand in for paths that name nothing on this machine.
    return savePath().isEmpty() ? QString() : QFileInfo(savePath()).absolutePath();
}

const QImage& EditorSession::sheetPicture() const
{
    if (picture_.isNull())
        picture_ = blankSheetPicture();
    return picture_;
}

QImage EditorSession::printPicture()
{
    const Sheet& sheet = doc_.sheet();
    // What is shown is what prints: a sheet showing the blank picture for a missing or unreadable
    // file prints it too, and any other stored placement prints what was left shown.
    const QImage& shown = sheetPicture();
    if (sheet.backgroundImageFile.isEmpty() || shown.cacheKey() == blankSheetPicture().cacheKey()
        || (sheet.imagePlacement != ImagePlacement::Stretch && sheet.imagePlacement != ImagePlacement::Tile))
        return shown;
    const SheetPicture picture = pictures_.compose(sheet, bookFolder(), PictureUse::Print);
    return picture.problem == PictureProblem::None ? picture.image : shown;
}

void EditorSession::setPicture(const QImage& picture)
{
    picture_ = picture;
    emit pictureChanged(picture_);
}

void EditorSession::showSheetHeaderClosingEditor()
{
    // Paste all and its undo can change the phone type under an open editor. The box's text
    // is not taken: every key of the sheet is about to be overwritten.
    if (doc_.state.editing && static_cast<int>(doc_.sheet().phoneType) != doc_.state.displayedPhoneType) {
        emit keyChanged(doc_.state.currentKey);
        closeKeyEditor();
    }
    showSheetHeader();
}

void EditorSession::selectKey(int position)
{
    closeKeyEditor();
    const int old = doc_.state.currentKey;
    emit keyChanged(old);
    doc_.state.currentKey = position;
    emit selectionChanged();
}

void EditorSession::editKey(int position)
{
    if (position != doc_.state.currentKey)
        selectKey(position);
    beginKeyEditing();
}

void EditorSession::beginKeyEditing()
{
    doc_.state.editing = true;
    emit editorOpened(doc_.state.currentKey);
}

void EditorSession::closeKeyEditor()
{
    if (!doc_.state.editing)
        return;
    doc_.state.editing = false;
    // A focused box commits as it closes, while currentKey still names the edited key.
    emit editorClosed(doc_.state.currentKey);
    emit selectionChanged();
}

void EditorSession::moveEditor(bool forward)
{
    DocumentState& s = doc_.state;
    const int old = s.currentKey;
    emit editorClosed(old);
    emit keyChanged(old);

    const int first = s.keyNumberOffset == 0 ? 1 : FirstPosition18;
    const int last = s.keyNumberOffset == 0 ? KeyCount : LastPosition18;
    int next = old + (forward ? 1 : -1);
    if (next > last)
        next = first;
    if (next < first)
        next = last;
    s.currentKey = next;
    emit keyChanged(next);
    emit selectionChanged();
    beginKeyEditing();
}

void EditorSession::writeKeyLines(const KeyLines& lines, bool recordUndo)
{
    KeyCell& key = cs::selectedKey(doc_.book, doc_.state);
    if (lines.line1 == key.line1 && lines.line2 == key.line2)
        return;
    if (recordUndo)
        clipboard_.recordKeyUndo(UndoKind::Text, key);
    key.line1 = lines.line1;
    key.line2 = lines.line2;
    emit bookChanged();
}

void EditorSession::commitKeyText(const std::optional<KeyLines>& typed)
{
    if (typed)
        writeKeyLines(*typed, true);
    emit keyChanged(doc_.state.currentKey);
}

void EditorSession::storeEditorInputs(const std::optional<KeyLines>& typed, const QString& sheetName)
{
    if (typed)
        writeKeyLines(*typed, false);
    storeSheetName(sheetName);
}

void EditorSession::storeSheetName(const QString& text)
{
    Sheet& sheet = doc_.sheet();
    // An unchanged text keeps its bytes: a name read from a file may hold bytes that do not
    // survive a trip through Unicode.
    if (text == cp932::toDisplay(sheet.name))
        return;
    if (const auto bytes = cp932::encode(text); bytes && *bytes != sheet.name) {
        sheet.name = *bytes;
        emit bookChanged();
    }
}

void EditorSession::choosePhoneType(PhoneType type)
{
    closeKeyEditor();
    Sheet& sheet = doc_.sheet();
    if (type != sheet.phoneType) {
        sheet.phoneType = type;
        doc_.state.keyNumberOffset = keyNumberOffsetFor(type);
        showSheetHeader();
        emit keysChanged();
        emit bookChanged();
    }
    emit selectionChanged();
}

void EditorSession::setUnsaved(bool unsaved)
{
    if (unsaved == unsaved_)
        return;
    unsaved_ = unsaved;
    emit windowCaptionChanged(windowCaption());
}

void EditorSession::noticeSavedStateReached()
{
    // Compared only here: every other command that writes the book leaves it unsaved, and a
    // step back may undo changes the history never held (a sheet name, a picture), which only
    // the book itself can tell.
    if (unsaved_ && savedBook_ && doc_.book == *savedBook_)
        emit bookClean();
}

QString EditorSession::caption() const
{
    return FileCommands::markedCaption(title_, files_.bookFile(), false);
}

QString EditorSession::windowCaption() const
{
    return FileCommands::markedCaption(title_, files_.bookFile(), unsaved_);
}

bool EditorSession::confirmQuit()
{
    if (!desktop_.prompts)
        return true;
    if (unsaved_)
        return files_.settleUnsavedChanges();
    return desktop_.prompts->confirmYesNo(QStringLiteral("終了してもよろしいですか？")) == Answer::Yes;
}

void EditorSession::useRecentBooks(const QString& workDir)
{
    recentFolder_ = workDir;
    recent_ = readRecentBooks(workDir);
    emit recentBooksChanged();
}

void EditorSession::bookFileUsed(const QString& path)
{
    const QStringList recent = withRecentBook(recent_, path);
    if (recent == recent_)
        return;
    recent_ = recent;
    if (!recentFolder_.isEmpty())
        writeRecentBooks(recentFolder_, recent_);
    emit recentBooksChanged();
}

void EditorSession::openRecentBook(const QString& path)
{
    closeKeyEditor();
    if (!QFileInfo::exists(path)) {
        recent_.removeAll(path);
        if (!recentFolder_.isEmpty())
            writeRecentBooks(recentFolder_, recent_);
        emit recentBooksChanged();
        if (desktop_.prompts)
            desktop_.prompts->error(QStringLiteral("ファイルが存在しません。最近使ったファイルの一覧から外します。\n") + path);
        return;
    }
    files_.loadSheetBookFrom(path);
}

void EditorSession::newBook() { files_.newSheetBook(); }
void EditorSession::openBook() { files_.loadSheetBook(); }
void EditorSession::openBookFile(const QString& path) { files_.loadSheetBookFrom(path); }
void EditorSession::saveBook() { files_.saveSheetBook(); }
void EditorSession::restoreBook(SheetBook book, const QString& originalPath)
{
    files_.adoptBook(std::move(book), originalPath);
    savedBook_.reset();
}
void EditorSession::undo()
{
    clipboard_.undo();
    noticeSavedStateReached();
}
void EditorSession::redo()
{
    clipboard_.redo();
    noticeSavedStateReached();
}
void EditorSession::deselect() { clipboard_.clearClipboard(); }
void EditorSession::copyFormat() { clipboard_.copyFormat(); }
void EditorSession::pasteFormat() { clipboard_.pasteFormat(); }
void EditorSession::copy() { clipboard_.copyKey(KeyCopyMode::Copy); }
void EditorSession::cut() { clipboard_.copyKey(KeyCopyMode::Cut); }
void EditorSession::paste() { clipboard_.pasteKey(); }
void EditorSession::copyAll() { clipboard_.copyAllKeys(AllCopyMode::CopyAll); }
void EditorSession::cutAll() { clipboard_.copyAllKeys(AllCopyMode::CutAll); }
void EditorSession::pasteAll() { clipboard_.pasteAllKeys(); }

} // namespace cs
