// The editor's own clipboard and its single-level undo: one key, all keys of a sheet, or one key's
// format can be copied and pasted, also between sheets, and the last recorded change undone.
// Entry 1 of the copy buffer doubles as the store of an attribute change's old value, so recording
// such a change ends a pending copy.
#pragma once

#include "document.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace cs {

enum class KeyCopyMode { None = 0, Copy = 1, Cut = 2 };
enum class AllCopyMode { None = 0, CopyAll = 1, CutAll = 2 };

namespace UndoKind {
constexpr std::uint16_t FontName = 1 << 0;
constexpr std::uint16_t FontSize = 1 << 1;
constexpr std::uint16_t FontStyle = 1 << 2;
constexpr std::uint16_t TextColor = 1 << 3;
constexpr std::uint16_t BackColor = 1 << 4;
constexpr std::uint16_t Text = 1 << 5;
constexpr std::uint16_t Alignment = 1 << 6;
constexpr std::uint16_t Layout = 1 << 7;
constexpr std::uint16_t FixedFontName = 1 << 8;
constexpr std::uint16_t FixedFontSize = 1 << 9;
constexpr std::uint16_t FixedFontStyle = 1 << 10;
constexpr std::uint16_t FixedTextColor = 1 << 11;
// A command that rewrote texts all over the book (a sheet list read from a file): Undo puts the
// whole book back as it was.
constexpr std::uint16_t WholeBook = 1 << 12;
} // namespace UndoKind
using UndoKinds = std::uint16_t;

// Which of the switchable Edit commands may be chosen now. Copy, Cut, Copy all, Cut all and Format
// copy are always available.
struct EditAvailability {
    bool paste = false;
    bool formatPaste = false;
    bool pasteAll = false;
    bool deselect = false;
    bool undo = false;
    bool operator==(const EditAvailability&) const = default;
};

// The display operations the commands ask for after they change the book.
struct SheetDisplay {
    std::function<void(int)> showKey;
    std::function<void()> showSelection;
    std::function<void()> showSheetHeader;
    std::function<void()> showFixedLabels;
    // Everything of the current sheet, for a book changed all over.
    std::function<void()> showWholeSheet;
};

// The default key that Cut and Cut all leave behind.
KeyCell defaultKey();

class KeyClipboard {
public:
    explicit KeyClipboard(EditorDocument& document) : doc_(document) {}

    void setDisplay(SheetDisplay display) { display_ = std::move(display); }
    // Called whenever the availability changes, so the menus and tool buttons follow it.
    void setAvailabilityChanged(std::function<void(const EditAvailability&)> changed)
    {
        availabilityChanged_ = std::move(changed);
    }
    const EditAvailability& availability() const { return available_; }

    void copyKey(KeyCopyMode mode);
    void pasteKey();
    void copyAllKeys(AllCopyMode mode);
    void pasteAllKeys();
    void copyFormat();
    void pasteFormat();
    void clearClipboard();
    void undo();

    // Before a command writes a changed attribute of the selected key: the kinds changed and the
    // key's values before the change (only the fields of those kinds are kept).
    void recordKeyUndo(UndoKinds kinds, const KeyCell& oldValues);
    // Before a command writes a changed style of fixed caption `currentFixedLabel` of the current
    // sheet: the kinds changed and the caption's values before the change.
    void recordFixedUndo(UndoKinds kinds, const FixedLabel& oldValues);
    // Before a command changes the book all over: the whole book as it was.
    void recordBookUndo(const SheetBook& before);

    KeyCopyMode keyCopyMode() const { return keyCopyMode_; }
    AllCopyMode allCopyMode() const { return allCopyMode_; }
    bool formatCopied() const { return formatCopied_; }
    UndoKinds undoKinds() const { return undoKinds_; }
    // Counts every command that changed the clipboard or the undo record, so a command can tell
    // that the record it made is still the last one.
    std::uint64_t changeCount() const { return changes_; }

private:
    // Back to the empty clipboard state, with the undo record holding only `kinds`.
    void endCopyModes(UndoKinds kinds);
    // The selected key (sheet, position and layout) as the one Undo will write back.
    void rememberUndoKey();
    KeyCell& undoTarget();
    bool undoSheetShown() const { return undoSheet_ == doc_.state.currentSheet; }
    void redrawUndoKey();
    void setAvailability(std::optional<bool> paste, std::optional<bool> formatPaste, std::optional<bool> pasteAll,
                         std::optional<bool> deselect, std::optional<bool> undo);
    void call(const std::function<void()>& f) const
    {
        if (f)
            f();
    }
    void showKey(int p) const
    {
        if (display_.showKey)
            display_.showKey(p);
    }

    EditorDocument& doc_;
    SheetDisplay display_;
    std::function<void(const EditAvailability&)> availabilityChanged_;
    EditAvailability available_;

    std::array<KeyCell, KeyCount + 1> copyBuffer_{};  // entries 1..30
    std::array<KeyCell, KeyCount + 1> undoBuffer_{};  // entries 1..30
    KeyCopyMode keyCopyMode_ = KeyCopyMode::None;
    AllCopyMode allCopyMode_ = AllCopyMode::None;
    bool formatCopied_ = false;
    UndoKinds undoKinds_ = 0;
    int undoSheet_ = 1;
    int undoKey_ = 1;
    int undoKeyOffset_ = 0;
    PhoneType copiedPhoneType_ = PhoneType::Buttons18;
    PhoneType undoPhoneType_ = PhoneType::Buttons18;
    // A caption change also remembers which caption of which sheet it was.
    FixedLabel fixedUndoValues_;
    int fixedUndoSheet_ = 1;
    int fixedUndoLabel_ = 7;
    std::uint64_t changes_ = 0;
    // Kept only while the record is a whole-book one.
    std::unique_ptr<SheetBook> bookBefore_;
};

} // namespace cs
