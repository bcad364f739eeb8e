/*
 * Each change object holds one side of an exchange, and swap trades it with the book, so the same
 * object serves Undo and Redo alternately. EditHistory keeps the objects in order, with done_ as
 * the border: steps before it can be undone, those from it on can be redone. Steps must run
 * strictly in this order, since a swap trades with whatever the book holds at that moment.
 */
#include "history.h"

#include <type_traits>
#include <utility>

namespace cs {
namespace {

// The fields of the given kinds, from one key or caption record to another.
template <typename Record>
void copyKindFields(Record& to, const Record& from, UndoKinds kinds)
{
    if (kinds & UndoKind::FontName)
        to.fontName = from.fontName;
    if (kinds & UndoKind::FontSize)
        to.fontSize = from.fontSize;
    if (kinds & UndoKind::FontStyle)
        to.fontStyle = from.fontStyle;
    if (kinds & UndoKind::TextColor)
        to.textColor = from.textColor;
    // Captions lack the fields below, so the branch has to be discarded at compile time; for a
    // caption, these kinds are ignored.
    if constexpr (std::is_same_v<Record, KeyCell>) {
        if (kinds & UndoKind::BackColor)
            to.backColor = from.backColor;
        if (kinds & UndoKind::Text) {
            to.line1 = from.line1;
            to.line2 = from.line2;
        }
        if (kinds & UndoKind::Alignment)
            to.alignment = from.alignment;
        if (kinds & UndoKind::Layout)
            to.layout = from.layout;
    }
}

// Swaps the given fields of the record in the book with the kept ones; true when the book changed.
template <typename Record>
bool swapKindFields(Record& inBook, Record& kept, UndoKinds kinds)
{
    // The copy is needed because the first call overwrites the book's values. With size 12 in the
    // book and 10 kept, the book ends with 10 and kept with 12, ready for the opposite step.
    const Record now = inBook;
    copyKindFields(inBook, kept, kinds);
    copyKindFields(kept, now, kinds);
    return !(inBook == now);
}

} // namespace

// Sheet, position and offset are captured now, so the step still finds its key after the selection
// has moved.
KeyChange::KeyChange(const DocumentState& at, UndoKinds kinds, const KeyCell& before)
    : sheet_(at.currentSheet), position_(at.currentKey), offset_(at.keyNumberOffset), kinds_(kinds), kept_(before)
{
}

void KeyChange::swap(EditorDocument& doc, SessionEvents& events)
{
    const bool written = swapKindFields(doc.book.sheets[sheet_].keys[position_ - offset_], kept_, kinds_);
    // A change on a sheet that is not shown is seen when that sheet is shown again.
    if (sheet_ == doc.state.currentSheet) {
        events.redrawKey(position_);
        events.redrawSelection();
    }
    if (written)
        events.bookWritten();
}

SheetKeysChange::SheetKeysChange(int sheet, const Sheet& before) : sheet_(sheet), phoneType_(before.phoneType)
{
    // Sheet keys count from 1 and kept_ from 0, so keys[1] goes to kept_[0]; swap uses the same
    // shift.
    for (int k = 1; k <= KeyCount; ++k)
        kept_[static_cast<std::size_t>(k - 1)] = before.keys[k];
}

void SheetKeysChange::swap(EditorDocument& doc, SessionEvents& events)
{
    Sheet& sheet = doc.book.sheets[sheet_];
    const bool shown = sheet_ == doc.state.currentSheet;
    bool written = sheet.phoneType != phoneType_;
    std::swap(sheet.phoneType, phoneType_);
    if (shown)
        events.redrawSheetHeader();
    for (int k = 1; k <= KeyCount; ++k) {
        KeyCell& kept = kept_[static_cast<std::size_t>(k - 1)];
        written = written || !(sheet.keys[k] == kept);
        std::swap(sheet.keys[k], kept);
        // The phone type has already been exchanged, so visibility follows the type now in force.
        // Keys hidden under it are exchanged too, just not drawn.
        if (shown && isPositionVisible(sheet.phoneType, k))
            events.redrawKey(k);
    }
    if (shown)
        events.redrawSelection();
    if (written)
        events.bookWritten();
}

CaptionChange::CaptionChange(int sheet, int label, UndoKinds kinds, const FixedLabel& before)
    : sheet_(sheet), label_(label), kinds_(kinds), kept_(before)
{
}

void CaptionChange::swap(EditorDocument& doc, SessionEvents& events)
{
    const bool written = swapKindFields(doc.book.sheets[sheet_].fixedLabels[label_], kept_, kinds_);
    if (sheet_ == doc.state.currentSheet) {
        events.redrawFixedCaptions();
        events.redrawSelection();
    }
    if (written)
        events.bookWritten();
}

void WholeBookChange::swap(EditorDocument& doc, SessionEvents& events)
{
    // Only the book is exchanged; the document's state, including the current sheet and key, stays
    // as it is.
    std::swap(doc.book, kept_);
    events.redrawWholeSheet();
    events.bookWritten();
}

void EditHistory::push(std::unique_ptr<BookChange> change)
{
    // Drops the undone steps. With five steps and two undone, done_ is 3: steps 3 and 4 go, the
    // new one is appended, and done_ becomes 4.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    steps_.push_back(std::move(change));
    if (steps_.size() > Limit)
        steps_.pop_front();
    done_ = steps_.size();
    ++revision_;
}

void EditHistory::undo(EditorDocument& doc, SessionEvents& events)
{
    if (!canUndo())
        return;
    // Lowered first, so that done_ is the index of the step to take back: from 3 it becomes 2, and
    // steps_[2] is swapped.
    --done_;
    ++revision_;
    steps_[done_]->swap(doc, events);
}

void EditHistory::redo(EditorDocument& doc, SessionEvents& events)
{
    if (!canRedo())
        return;
    ++done_;
    ++revision_;
    // The mirror of undo: done_ goes from 2 to 3, and steps_[2] is swapped again.
    steps_[done_ - 1]->swap(doc, events);
}

void EditHistory::clear()
{
    steps_.clear();
    done_ = 0;
    // Counted on rather than reset, so a revision remembered from before the clear, as
    // SizeEntryRun does, cannot match again.
    ++revision_;
}

} // namespace cs
