/*
 * Carries a key's label between the book and the edit box over its cell, driven by the view's
 * signals. currentKey names both the selected key and the box in use, and a box that loses the
 * focus is committed to that key through commitKeyText. For this reason selecting and moving hide
 * the old box before they change currentKey. Opening fills the box from the key, and typedLines
 * later compares the box with that same text to tell whether anything was typed.
 */
#include "keyediting.h"

#include "model/cp932.h"
#include "sheetview.h"

#include <QScrollArea>
#include <QToolTip>

namespace cs {

KeyEditing::KeyEditing(EditorDocument& document, SheetView& view, KeyClipboard& clipboard, QObject* parent)
    : QObject(parent), doc_(document), view_(view), clipboard_(clipboard)
{
    connect(&view_, &SheetView::keyClicked, this, &KeyEditing::selectKey);
    connect(&view_, &SheetView::keyDoubleClicked, this, [this](int p) {
        if (p != doc_.state.currentKey)
            selectKey(p);
        beginKeyEditing();
    });
    connect(&view_, &SheetView::outlineClicked, &view_, &SheetView::closeKeyEditor);
    connect(&view_, &SheetView::keyMemoLeft, this, [this](int) { commitKeyText(); });
    connect(&view_, &SheetView::catcherEntered, this, &KeyEditing::moveEditor);
    view_.setEndKeyEditing([this] { endKeyEditing(); });

    for (int p = 1; p <= KeyCount; ++p) {
        KeyMemo* box = view_.memo(p);
        connect(box, &KeyMemo::refusedCharacter, this, [box](const QString& character) {
            QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())),
                               QStringLiteral("「%1」はキーに使えない文字です。").arg(character), box);
        });
    }
}

void KeyEditing::hideEditBox(int p)
{
    KeyMemo* box = view_.memo(p);
    if (box->hasFocus())
        view_.sheetArea()->setFocus(Qt::OtherFocusReason);
    box->hide();
}

void KeyEditing::selectKey(int p)
{
    view_.closeKeyEditor();
    DocumentState& s = doc_.state;
    const int old = s.currentKey;
    view_.panel(old)->show();
    // The old box goes while currentKey still names its key: if it has the focus, hiding it
    // commits its text, which would otherwise be taken for key p.
    hideEditBox(old);
    view_.showKey(old);
    view_.setKeyLook(old, false);
    s.currentKey = p;
    view_.showSelection();
}

void KeyEditing::beginKeyEditing()
{
    DocumentState& s = doc_.state;
    s.editing = true;
    view_.panel(s.currentKey)->hide();
    KeyMemo* box = view_.memo(s.currentKey);
    box->clear();
    box->show();
    box->setFocus(Qt::OtherFocusReason);
    const KeyCell& key = selectedKey(doc_.book, s);
    // An empty line is left out, so a key with only line2 set to B opens with B in the first row.
    QStringList lines;
    if (!key.line1.isEmpty())
        lines << cp932::toDisplay(key.line1);
    if (!key.line2.isEmpty())
        lines << cp932::toDisplay(key.line2);
    box->setPlainText(lines.join(QLatin1Char('\n')));
    box->moveCursor(QTextCursor::Start);
    view_.sheetArea()->ensureWidgetVisible(box, 0, 0);
}

void KeyEditing::endKeyEditing()
{
    DocumentState& s = doc_.state;
    s.editing = false;
    const int p = s.currentKey;
    view_.panel(p)->show();
    // A focused box commits here, while currentKey still names the edited key.
    hideEditBox(p);
    view_.setKeyLook(p, false);
    view_.showSelection();
}

std::optional<std::pair<QByteArray, QByteArray>> KeyEditing::typedLines() const
{
    const KeyCell& key = selectedKey(doc_.book, doc_.state);
    // Built exactly as beginKeyEditing fills the box: if the two differed, a box left untouched
    // would count as typed in.
    QStringList stored;
    if (!key.line1.isEmpty())
        stored << cp932::toDisplay(key.line1);
    if (!key.line2.isEmpty())
        stored << cp932::toDisplay(key.line2);
    if (view_.memo(doc_.state.currentKey)->toPlainText() == stored.join(QLatin1Char('\n')))
        return std::nullopt;
    const auto [first, second] = view_.editorLines();
    const auto line1 = cp932::encode(first);
    const auto line2 = cp932::encode(second);
    // One line that cannot be encoded drops both, so the key does not take half of an entry.
    if (!line1 || !line2)
        return std::nullopt;
    return std::pair{*line1, *line2};
}

void KeyEditing::commitKeyText()
{
    KeyCell& key = selectedKey(doc_.book, doc_.state);
    if (const auto lines = typedLines(); lines && (lines->first != key.line1 || lines->second != key.line2)) {
        // The undo step needs the key as it was, so it is recorded before the lines are
        // overwritten.
        clipboard_.recordKeyUndo(UndoKind::Text, key);
        key.line1 = lines->first;
        key.line2 = lines->second;
    }
    view_.showKey(doc_.state.currentKey);
}

void KeyEditing::moveEditor(bool forward)
{
    DocumentState& s = doc_.state;
    const int old = s.currentKey;
    view_.panel(old)->show();
    hideEditBox(old);
    view_.setKeyLook(old, false);
    view_.showKey(old);

    int next = old + (forward ? 1 : -1);
    const int first = s.keyNumberOffset == 0 ? 1 : FirstPosition18;
    const int last = s.keyNumberOffset == 0 ? KeyCount : LastPosition18;
    // Forward from KeyCount wraps to 1 and backward from 1 to KeyCount; with a nonzero
    // keyNumberOffset the ends are LastPosition18 and FirstPosition18 instead.
    if (next > last)
        next = first;
    if (next < first)
        next = last;
    s.currentKey = next;
    view_.showKey(next);
    view_.showSelection();
    beginKeyEditing();
}

} // namespace cs
