// The history of the book's changes: every change a command that keeps what it replaced, so that
// Undo and Redo step back and forth through the last changes, each putting back exactly what its
// change wrote (one key's fields, all keys of a sheet, a caption's style, or the whole book).
#pragma once

#include "document.h"
#include "sessionevents.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

namespace cs {

// The fields of a key, or of a fixed caption, that a change concerns. A caption has the four font
// fields only.
namespace UndoKind {
constexpr std::uint16_t FontName = 1 << 0;
constexpr std::uint16_t FontSize = 1 << 1;
constexpr std::uint16_t FontStyle = 1 << 2;
constexpr std::uint16_t TextColor = 1 << 3;
constexpr std::uint16_t BackColor = 1 << 4;
constexpr std::uint16_t Text = 1 << 5;
constexpr std::uint16_t Alignment = 1 << 6;
constexpr std::uint16_t Layout = 1 << 7;
constexpr std::uint16_t Font = FontName | FontSize | FontStyle | TextColor;
// Every field of a key but its two lines.
constexpr std::uint16_t Format = Font | BackColor | Alignment | Layout;
constexpr std::uint16_t WholeKey = Format | Text;
} // namespace UndoKind
using UndoKinds = std::uint16_t;

class BookChange {
public:
    virtual ~BookChange() = default;
    // Writes back what the change kept and keeps what was there instead: the same step takes a
    // change back (Undo) and makes it again (Redo). What is shown of it is drawn again.
    virtual void swap(EditorDocument& doc, SessionEvents& events) = 0;
};

// Fields of one key: `keys[position - offset]` of a sheet.
class KeyChange : public BookChange {
public:
    KeyChange(const DocumentState& at, UndoKinds kinds, const KeyCell& before);
    void swap(EditorDocument& doc, SessionEvents& events) override;

private:
    int sheet_;
    int position_;
    int offset_;
    UndoKinds kinds_;
    KeyCell kept_;
};

// All 30 keys of a sheet and its phone type.
class SheetKeysChange : public BookChange {
public:
    SheetKeysChange(int sheet, const Sheet& before);
    void swap(EditorDocument& doc, SessionEvents& events) override;

private:
    int sheet_;
    PhoneType phoneType_;
    std::array<KeyCell, KeyCount> kept_;
};

// The font fields of one fixed caption of a sheet.
class CaptionChange : public BookChange {
public:
    CaptionChange(int sheet, int label, UndoKinds kinds, const FixedLabel& before);
    void swap(EditorDocument& doc, SessionEvents& events) override;

private:
    int sheet_;
    int label_;
    UndoKinds kinds_;
    FixedLabel kept_;
};

// A change all over the book (a sheet list read from a file).
class WholeBookChange : public BookChange {
public:
    explicit WholeBookChange(SheetBook before) : kept_(std::move(before)) {}
    void swap(EditorDocument& doc, SessionEvents& events) override;

private:
    SheetBook kept_;
};

class EditHistory {
public:
    // How many changes Undo can go back through; an older one falls off.
    static constexpr std::size_t Limit = 100;

    // A change just made: the steps that Redo would have made again are dropped.
    void push(std::unique_ptr<BookChange> change);
    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    std::size_t undoSteps() const { return done_; }
    std::size_t redoSteps() const { return steps_.size() - done_; }
    void undo(EditorDocument& doc, SessionEvents& events);
    void redo(EditorDocument& doc, SessionEvents& events);
    void clear();
    // Counts every push, step and clear, so a command can tell that the step it made is still the
    // last one.
    std::uint64_t revision() const { return revision_; }

private:
    std::deque<std::unique_ptr<BookChange>> steps_;
    std::size_t done_ = 0;
    std::uint64_t revision_ = 0;
};

} // namespace cs
