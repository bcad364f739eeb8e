// The one way the session's parts tell the session what they changed: the commands, the history
// and the file commands all announce through this, and the session turns it into its signals.
#pragma once

#include <QString>

namespace cs {

// Which of the switchable Edit commands may be chosen now. Copy, Cut, Copy all, Cut all and Format
// copy are always available.
struct EditAvailability {
    bool paste = false;
    bool formatPaste = false;
    bool pasteAll = false;
    bool deselect = false;
    bool undo = false;
    bool redo = false;
    bool operator==(const EditAvailability&) const = default;
};

class SessionEvents {
public:
    virtual ~SessionEvents() = default;

    // Display: one key cell by its position, the selection marks, the sheet's header (which may lay
    // the view out again), the fixed captions, everything of the current sheet.
    virtual void redrawKey(int position) = 0;
    virtual void redrawSelection() = 0;
    virtual void redrawSheetHeader() = 0;
    virtual void redrawFixedCaptions() = 0;
    virtual void redrawWholeSheet() = 0;
    // A caption command works with the key editor closed.
    virtual void closeEditorFirst() = 0;

    // The book: written (what Save would write may differ now), replaced by another one (the
    // editor closes and the blank picture is shown), equal to a file or to the fresh book.
    virtual void bookWritten() = 0;
    virtual void bookReplaced() = 0;
    virtual void bookMatchesFile() = 0;
    virtual void captionNamed(const QString& caption) = 0;
    // A book was read from or written to this file (the recent books list follows it).
    virtual void bookFileUsed(const QString& path) = 0;
    // Whether the book holds changes no file has: New, Open and Quit ask before dropping them.
    virtual bool hasUnsavedChanges() const = 0;

    virtual void editAvailabilityChanged(const EditAvailability& available) = 0;
};

} // namespace cs
