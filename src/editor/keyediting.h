// Selecting a key cell and typing its label in place: a click selects, a double click opens the
// edit box over the cell, Tab/Enter/Down and Shift+Tab/Up carry the box on to the neighbouring
// key, and every focus loss takes the box's text into the key as at most two lines, with undo.
#pragma once

#include "clipboard.h"
#include "document.h"

#include <QByteArray>
#include <QObject>
#include <optional>
#include <utility>

namespace cs {

class SheetView;

class KeyEditing : public QObject {
    Q_OBJECT
public:
    // Connects itself to the view's clicks, edit boxes and move catchers, and becomes the way
    // the view closes the editor.
    KeyEditing(EditorDocument& document, SheetView& view, KeyClipboard& clipboard, QObject* parent = nullptr);

    // The click on the cell of position p.
    void selectKey(int p);
    // Opens the edit box on currentKey and gives it the focus.
    void beginKeyEditing();
    // Closes the edit box of currentKey; a focused box commits its text first.
    void endKeyEditing();
    // The edit box of currentKey lost the focus: its text into the key, recorded for undo when
    // it changed.
    void commitKeyText();

    // What the edit box of currentKey holds, as the key's two lines in code page 932. Nothing
    // when the box still shows exactly the key's text (reading that back through the box's
    // wrapping could split a long line and drop the second one) or when it holds a character
    // the key cannot keep.
    std::optional<std::pair<QByteArray, QByteArray>> typedLines() const;

private:
    // A catcher got the focus: the editor moves one key forward or backward, round the layout.
    void moveEditor(bool forward);
    // Hides the edit box of p; a focused box hands the focus to the sheet area first, so that
    // the focus does not wander into a move catcher.
    void hideEditBox(int p);

    EditorDocument& doc_;
    SheetView& view_;
    KeyClipboard& clipboard_;
};

} // namespace cs
