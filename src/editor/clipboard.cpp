#include "clipboard.h"

#include <optional>

namespace cs {
namespace {

void copyFormatFields(KeyCell& to, const KeyCell& from)
{
    to.alignment = from.alignment;
    to.layout = from.layout;
    to.backColor = from.backColor;
    to.textColor = from.textColor;
    to.fontName = from.fontName;
    to.fontStyle = from.fontStyle;
    to.fontSize = from.fontSize;
}

constexpr UndoKinds KeyKinds = UndoKind::FontName | UndoKind::FontSize | UndoKind::FontStyle | UndoKind::TextColor
                               | UndoKind::BackColor | UndoKind::Text | UndoKind::Alignment | UndoKind::Layout;

// The fields of the given kinds, from one key record to another: how an attribute change keeps its
// old value and how Undo puts it back.
void copyKindFields(KeyCell& to, const KeyCell& from, UndoKinds kinds)
{
    if (kinds & UndoKind::BackColor)
        to.backColor = from.backColor;
    if (kinds & UndoKind::FontName)
        to.fontName = from.fontName;
    if (kinds & UndoKind::FontSize)
        to.fontSize = from.fontSize;
    if (kinds & UndoKind::FontStyle)
        to.fontStyle = from.fontStyle;
    if (kinds & UndoKind::TextColor)
        to.textColor = from.textColor;
    if (kinds & UndoKind::Text) {
        to.line1 = from.line1;
        to.line2 = from.line2;
    }
    if (kinds & UndoKind::Alignment)
        to.alignment = from.alignment;
    if (kinds & UndoKind::Layout)
        to.layout = from.layout;
}

} // namespace

KeyCell defaultKey()
{
    KeyCell key;
    key.alignment = TextAlignment::Center;
    key.layout = TextLayout::Center;
    key.backColor = White;
    key.textColor = Black;
    key.fontName = defaultFontName();
    key.fontStyle = FontStyle::Plain;
    key.fontSize = 9;
    return key;
}

void KeyClipboard::setAvailability(std::optional<bool> paste, std::optional<bool> formatPaste,
                                   std::optional<bool> pasteAll, std::optional<bool> deselect, std::optional<bool> undo)
{
    ++changes_;
    const EditAvailability before = available_;
    if (paste)
        available_.paste = *paste;
    if (formatPaste)
        available_.formatPaste = *formatPaste;
    if (pasteAll)
        available_.pasteAll = *pasteAll;
    if (deselect)
        available_.deselect = *deselect;
    if (undo)
        available_.undo = *undo;
    if (availabilityChanged_ && !(before == available_))
        availabilityChanged_(available_);
}

void KeyClipboard::rememberUndoKey()
{
    undoSheet_ = doc_.state.currentSheet;
    undoKey_ = doc_.state.currentKey;
    undoKeyOffset_ = doc_.state.keyNumberOffset;
}

KeyCell& KeyClipboard::undoTarget()
{
    return doc_.book.sheets[undoSheet_].keys[undoKey_ - undoKeyOffset_];
}

void KeyClipboard::redrawUndoKey()
{
    if (!undoSheetShown())
        return;
    showKey(undoKey_);
    call(display_.showSelection);
}

void KeyClipboard::copyKey(KeyCopyMode mode)
{
    keyCopyMode_ = mode;
    copyBuffer_[1] = selectedKey(doc_.book, doc_.state);
    setAvailability(true, false, false, true, false);
    if (mode == KeyCopyMode::Cut) {
        rememberUndoKey();
        undoBuffer_[1] = selectedKey(doc_.book, doc_.state);
        selectedKey(doc_.book, doc_.state) = defaultKey();
        showKey(doc_.state.currentKey);
        call(display_.showSelection);
        setAvailability({}, {}, {}, {}, true);
    }
    allCopyMode_ = AllCopyMode::None;
    formatCopied_ = false;
    undoKinds_ = 0;
}

void KeyClipboard::pasteKey()
{
    rememberUndoKey();
    undoBuffer_[1] = selectedKey(doc_.book, doc_.state);
    selectedKey(doc_.book, doc_.state) = copyBuffer_[1];
    setAvailability({}, {}, {}, {}, true);
    showKey(doc_.state.currentKey);
    call(display_.showSelection);
}

void KeyClipboard::copyAllKeys(AllCopyMode mode)
{
    Sheet& sheet = doc_.sheet();
    copiedPhoneType_ = sheet.phoneType;
    for (int k = 1; k <= KeyCount; ++k) {
        copyBuffer_[k] = sheet.keys[k];
        if (mode == AllCopyMode::CutAll) {
            rememberUndoKey();
            undoBuffer_[k] = sheet.keys[k];
            sheet.keys[k] = defaultKey();
            showKey(k);
        }
    }
    if (mode == AllCopyMode::CutAll)
        undoPhoneType_ = sheet.phoneType;
    keyCopyMode_ = KeyCopyMode::None;
    formatCopied_ = false;
    undoKinds_ = 0;
    allCopyMode_ = mode;
    setAvailability(false, false, true, true, mode == AllCopyMode::CutAll);
    call(display_.showSelection);
}

void KeyClipboard::pasteAllKeys()
{
    Sheet& sheet = doc_.sheet();
    undoSheet_ = doc_.state.currentSheet;
    undoPhoneType_ = sheet.phoneType;
    for (int k = 1; k <= KeyCount; ++k)
        undoBuffer_[k] = sheet.keys[k];
    sheet.phoneType = copiedPhoneType_;
    call(display_.showSheetHeader);
    for (int k = 1; k <= KeyCount; ++k) {
        sheet.keys[k] = copyBuffer_[k];
        if (isPositionVisible(sheet.phoneType, k))
            showKey(k);
    }
    call(display_.showSelection);
    setAvailability({}, {}, {}, {}, true);
}

void KeyClipboard::copyFormat()
{
    formatCopied_ = true;
    copyFormatFields(copyBuffer_[1], selectedKey(doc_.book, doc_.state));
    keyCopyMode_ = KeyCopyMode::None;
    allCopyMode_ = AllCopyMode::None;
    undoKinds_ = 0;
    setAvailability(false, true, false, true, false);
}

void KeyClipboard::pasteFormat()
{
    rememberUndoKey();
    undoBuffer_[1] = selectedKey(doc_.book, doc_.state);
    copyFormatFields(selectedKey(doc_.book, doc_.state), copyBuffer_[1]);
    setAvailability({}, {}, {}, {}, true);
    showKey(doc_.state.currentKey);
    call(display_.showSelection);
}

void KeyClipboard::endCopyModes(UndoKinds kinds)
{
    if (!(kinds & UndoKind::WholeBook))
        bookBefore_.reset();
    keyCopyMode_ = KeyCopyMode::None;
    allCopyMode_ = AllCopyMode::None;
    formatCopied_ = false;
    undoKinds_ = kinds;
}

void KeyClipboard::clearClipboard()
{
    endCopyModes(0);
    setAvailability(false, false, false, false, false);
}

void KeyClipboard::recordKeyUndo(UndoKinds kinds, const KeyCell& oldValues)
{
    endCopyModes(kinds);
    rememberUndoKey();
    copyKindFields(copyBuffer_[1], oldValues, kinds);
    setAvailability(false, false, false, false, true);
}

void KeyClipboard::recordFixedUndo(UndoKinds kinds, const FixedLabel& oldValues)
{
    endCopyModes(kinds);
    undoSheet_ = doc_.state.currentSheet;
    fixedUndoSheet_ = doc_.state.currentSheet;
    fixedUndoLabel_ = doc_.state.currentFixedLabel;
    fixedUndoValues_ = oldValues;
    // Nothing a paste could write would be restored by Undo now, so no paste is offered.
    setAvailability(false, false, false, false, true);
}

void KeyClipboard::undo()
{
    Sheet& sheet = doc_.book.sheets[undoSheet_];
    const bool shown = undoSheetShown();

    if (keyCopyMode_ != KeyCopyMode::None) {
        undoTarget() = undoBuffer_[1];
        redrawUndoKey();
    }
    if (allCopyMode_ != AllCopyMode::None) {
        sheet.phoneType = undoPhoneType_;
        if (shown)
            call(display_.showSheetHeader);
        for (int k = 1; k <= KeyCount; ++k) {
            sheet.keys[k] = undoBuffer_[k];
            if (shown && isPositionVisible(sheet.phoneType, k))
                showKey(k);
        }
        if (shown)
            call(display_.showSelection);
    }
    if (formatCopied_) {
        copyFormatFields(undoTarget(), undoBuffer_[1]);
        redrawUndoKey();
    }
    if (undoKinds_ & KeyKinds) {
        copyKindFields(undoTarget(), copyBuffer_[1], undoKinds_);
        redrawUndoKey();
    }
    constexpr UndoKinds fixedKinds =
        UndoKind::FixedFontName | UndoKind::FixedFontSize | UndoKind::FixedFontStyle | UndoKind::FixedTextColor;
    if (undoKinds_ & fixedKinds) {
        FixedLabel& label = doc_.book.sheets[fixedUndoSheet_].fixedLabels[fixedUndoLabel_];
        if (undoKinds_ & UndoKind::FixedTextColor)
            label.textColor = fixedUndoValues_.textColor;
        if (undoKinds_ & UndoKind::FixedFontName)
            label.fontName = fixedUndoValues_.fontName;
        if (undoKinds_ & UndoKind::FixedFontStyle)
            label.fontStyle = fixedUndoValues_.fontStyle;
        if (undoKinds_ & UndoKind::FixedFontSize)
            label.fontSize = fixedUndoValues_.fontSize;
        if (fixedUndoSheet_ == doc_.state.currentSheet) {
            call(display_.showFixedLabels);
            call(display_.showSelection);
        }
    }
    if ((undoKinds_ & UndoKind::WholeBook) && bookBefore_) {
        doc_.book = *bookBefore_;
        call(display_.showWholeSheet);
    }
    setAvailability({}, {}, {}, {}, false);
}

void KeyClipboard::recordBookUndo(const SheetBook& before)
{
    endCopyModes(UndoKind::WholeBook);
    bookBefore_ = std::make_unique<SheetBook>(before);
    setAvailability(false, false, false, false, true);
}

} // namespace cs
