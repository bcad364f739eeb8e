// The editor's own clipboard: one key, all keys of a sheet, or one key's format can be copied and
// pasted, also between sheets. Every change it or a command makes goes into the history as a step
// that Undo takes back and Redo makes again. A recorded attribute change ends a pending copy, as
// it always has.
#pragma once

#include "document.h"
#include "history.h"
#include "sessionevents.h"

#include <array>
#include <optional>

namespace cs {

enum class KeyCopyMode { None = 0, Copy = 1, Cut = 2 };
enum class AllCopyMode { None = 0, CopyAll = 1, CutAll = 2 };

// The default key that Cut and Cut all leave behind.
KeyCell defaultKey();

class KeyClipboard {
public:
    KeyClipboard(EditorDocument& document, EditHistory& history, SessionEvents& events)
        : doc_(document), history_(history), events_(events)
    {
    }

    const EditAvailability& availability() const { return available_; }

    void copyKey(KeyCopyMode mode);
    void pasteKey();
    void copyAllKeys(AllCopyMode mode);
    void pasteAllKeys();
    void copyFormat();
    void pasteFormat();
    // Deselect: nothing can be pasted until the next copy; the history stays.
    void clearClipboard();
    // Start-up, New and Open: the clipboard cleared and the history emptied.
    void reset();
    void undo();
    void redo();

    // Before a command writes a changed attribute of the selected key: the kinds changed and the
    // key's values before the change.
    void recordKeyUndo(UndoKinds kinds, const KeyCell& oldValues);
    // Before a command writes a changed style of fixed caption `currentFixedLabel` of the current
    // sheet: the kinds changed and the caption's values before the change.
    void recordFixedUndo(UndoKinds kinds, const FixedLabel& oldValues);
    // Before a command changes the book all over: the whole book as it was.
    void recordBookUndo(const SheetBook& before);

    KeyCopyMode keyCopyMode() const { return keyCopyMode_; }
    AllCopyMode allCopyMode() const { return allCopyMode_; }
    bool formatCopied() const { return formatCopied_; }

private:
    void endCopyModes();
    void pushKeyChange(UndoKinds kinds);
    void showSelectedKey();
    // The paste commands' availability (nothing leaves one unchanged); Undo and Redo follow the
    // history.
    void setAvailability(std::optional<bool> paste, std::optional<bool> formatPaste, std::optional<bool> pasteAll,
                         std::optional<bool> deselect);

    EditorDocument& doc_;
    EditHistory& history_;
    SessionEvents& events_;
    EditAvailability available_;

    std::array<KeyCell, KeyCount + 1> copyBuffer_{};  // entries 1..30
    KeyCopyMode keyCopyMode_ = KeyCopyMode::None;
    AllCopyMode allCopyMode_ = AllCopyMode::None;
    bool formatCopied_ = false;
    PhoneType copiedPhoneType_ = PhoneType::Buttons18;
};

} // namespace cs
