/*
 * Copies and pastes keys in the open document and records the changes as history steps. One buffer
 * serves every kind of copy: slot 1 holds a single key or a format, slots 1 to KeyCount a whole
 * sheet. A new copy therefore overwrites the former one, and the modes and availability flags say
 * which paste the buffer fits; the paste methods themselves do not test them. A cut or paste
 * records the old values, writes the new ones, and calls bookWritten() only if something differs.
 */
#include "clipboard.h"

namespace cs {
namespace {

// These fields are what a format consists of; whatever else the target holds stays.
// UndoKind::Format has to cover the same fields, or undoing a pasted format would leave some of
// them changed.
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

// An empty argument keeps its flag, while undo and redo are read from the history each time. A
// call with four empty arguments thus refreshes just those two, and has to come after the push,
// undo or redo it reflects. Listeners hear of it only if a flag changed.
void KeyClipboard::setAvailability(std::optional<bool> paste, std::optional<bool> formatPaste,
                                   std::optional<bool> pasteAll, std::optional<bool> deselect)
{
    const EditAvailability before = available_;
    if (paste)
        available_.paste = *paste;
    if (formatPaste)
        available_.formatPaste = *formatPaste;
    if (pasteAll)
        available_.pasteAll = *pasteAll;
    if (deselect)
        available_.deselect = *deselect;
    available_.undo = history_.canUndo();
    available_.redo = history_.canRedo();
    if (!(before == available_))
        events_.editAvailabilityChanged(available_);
}

// Call this before overwriting the key: the values it has now are the ones Undo brings back.
void KeyClipboard::pushKeyChange(UndoKinds kinds)
{
    history_.push(std::make_unique<KeyChange>(doc_.state, kinds, selectedKey(doc_.book, doc_.state)));
}

void KeyClipboard::showSelectedKey()
{
    events_.redrawKey(doc_.state.currentKey);
    events_.redrawSelection();
}

void KeyClipboard::copyKey(KeyCopyMode mode)
{
    keyCopyMode_ = mode;
    KeyCell& key = selectedKey(doc_.book, doc_.state);
    copyBuffer_[1] = key;
    if (mode == KeyCopyMode::Cut) {
        pushKeyChange(UndoKind::WholeKey);
        // Cutting a key that already is the default adds an undo step but does not count as a
        // write.
        const bool written = !(key == defaultKey());
        key = defaultKey();
        showSelectedKey();
        if (written)
            events_.bookWritten();
    }
    // Slot 1 has just been overwritten, so a pending copy of all keys would paste a mixture; it
    // ends here.
    allCopyMode_ = AllCopyMode::None;
    formatCopied_ = false;
    setAvailability(true, false, false, true);
}

void KeyClipboard::pasteKey()
{
    KeyCell& key = selectedKey(doc_.book, doc_.state);
    pushKeyChange(UndoKind::WholeKey);
    const bool written = !(key == copyBuffer_[1]);
    key = copyBuffer_[1];
    // The paste flags stay as they are, so the same key can be pasted again, even after a cut.
    setAvailability({}, {}, {}, {});
    showSelectedKey();
    if (written)
        events_.bookWritten();
}

void KeyClipboard::copyAllKeys(AllCopyMode mode)
{
    Sheet& sheet = doc_.sheet();
    copiedPhoneType_ = sheet.phoneType;
    // One step holds the whole sheet, taken before the loop starts clearing keys.
    if (mode == AllCopyMode::CutAll)
        history_.push(std::make_unique<SheetKeysChange>(doc_.state.currentSheet, sheet));
    bool written = false;
    for (int k = 1; k <= KeyCount; ++k) {
        copyBuffer_[k] = sheet.keys[k];
        if (mode == AllCopyMode::CutAll) {
            written = written || !(sheet.keys[k] == defaultKey());
            sheet.keys[k] = defaultKey();
            events_.redrawKey(k);
        }
    }
    keyCopyMode_ = KeyCopyMode::None;
    formatCopied_ = false;
    allCopyMode_ = mode;
    setAvailability(false, false, true, true);
    events_.redrawSelection();
    if (written)
        events_.bookWritten();
}

void KeyClipboard::pasteAllKeys()
{
    Sheet& sheet = doc_.sheet();
    history_.push(std::make_unique<SheetKeysChange>(doc_.state.currentSheet, sheet));
    bool written = sheet.phoneType != copiedPhoneType_;
    // Set before the loop, because isPositionVisible() must judge by the pasted type. Keys hidden
    // under that type are still written, just not redrawn.
    sheet.phoneType = copiedPhoneType_;
    events_.redrawSheetHeader();
    for (int k = 1; k <= KeyCount; ++k) {
        written = written || !(sheet.keys[k] == copyBuffer_[k]);
        sheet.keys[k] = copyBuffer_[k];
        if (isPositionVisible(sheet.phoneType, k))
            events_.redrawKey(k);
    }
    events_.redrawSelection();
    setAvailability({}, {}, {}, {});
    if (written)
        events_.bookWritten();
}

void KeyClipboard::copyFormat()
{
    formatCopied_ = true;
    // The other fields of slot 1 remain from an earlier copy; pasting it as a whole key would mix
    // two keys, so that paste is switched off below.
    copyFormatFields(copyBuffer_[1], selectedKey(doc_.book, doc_.state));
    keyCopyMode_ = KeyCopyMode::None;
    allCopyMode_ = AllCopyMode::None;
    setAvailability(false, true, false, true);
}

void KeyClipboard::pasteFormat()
{
    KeyCell& key = selectedKey(doc_.book, doc_.state);
    pushKeyChange(UndoKind::Format);
    const KeyCell before = key;
    copyFormatFields(key, copyBuffer_[1]);
    setAvailability({}, {}, {}, {});
    showSelectedKey();
    if (!(key == before))
        events_.bookWritten();
}

// Leaves the availability flags alone, so each caller follows it with setAvailability().
void KeyClipboard::endCopyModes()
{
    keyCopyMode_ = KeyCopyMode::None;
    allCopyMode_ = AllCopyMode::None;
    formatCopied_ = false;
}

void KeyClipboard::clearClipboard()
{
    endCopyModes();
    setAvailability(false, false, false, false);
}

void KeyClipboard::reset()
{
    // The history is emptied first, so that clearClipboard() finds nothing to undo or redo when it
    // updates the flags.
    history_.clear();
    clearClipboard();
}

void KeyClipboard::undo()
{
    history_.undo(doc_, events_);
    setAvailability({}, {}, {}, {});
}

void KeyClipboard::redo()
{
    history_.redo(doc_, events_);
    setAvailability({}, {}, {}, {});
}

void KeyClipboard::recordKeyUndo(UndoKinds kinds, const KeyCell& oldValues)
{
    endCopyModes();
    history_.push(std::make_unique<KeyChange>(doc_.state, kinds, oldValues));
    // A key attribute change has always ended every pending copy.
    setAvailability(false, false, false, false);
}

void KeyClipboard::recordFixedUndo(UndoKinds kinds, const FixedLabel& oldValues)
{
    endCopyModes();
    history_.push(std::make_unique<CaptionChange>(doc_.state.currentSheet, doc_.state.currentFixedLabel, kinds, oldValues));
    // A caption change has always ended every pending copy too.
    setAvailability(false, false, false, false);
}

void KeyClipboard::recordBookUndo(const SheetBook& before)
{
    endCopyModes();
    history_.push(std::make_unique<WholeBookChange>(before));
    setAvailability(false, false, false, false);
}

} // namespace cs
