// The entry field every dialog of the program uses: sky blue while it has the focus, its whole
// text selected on entry and on a click, a paste of nothing refused (it would only wipe the
// selected text), and on request a limit in code page 932 bytes. The focus coming back from the
// field's own menu or from another window is no entry: the text stays as the user left it.
#pragma once

#include <QClipboard>
#include <QColor>
#include <QLineEdit>
#include <QPalette>

#include <optional>

namespace cs {

class EntryField : public QLineEdit {
    Q_OBJECT
public:
    explicit EntryField(QWidget* parent = nullptr);
    // Holds at most maxBytes bytes of code page 932 and refuses what code page 932 cannot hold.
    // Of text typed, composed or pasted beyond the limit, the whole characters that fit are taken
    // and the rest reported.
    void setByteLimit(int maxBytes);
    // left() only for a move to another control of the same window (Tab, Shift+Tab, a click, a
    // shortcut), not when another window takes the focus or the window closes.
    void setLeftWithinWindowOnly(bool only) { leftWithinWindowOnly_ = only; }

signals:
    void entered();
    void left();
    void clicked();
    void refusedCharacter(const QString& character);
    // These characters did not fit into the field's maxBytes bytes and were not taken.
    void overflowed(const QString& dropped, int maxBytes);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What of text fits in place of the selection; reports the rest.
    QString fitting(const QString& text);
    void pasteFitting(const QString& text);

    // The palette the window gave the field, to be put back when the focus leaves; none where
    // the field takes its window's.
    std::optional<QPalette> ownPalette_;
    bool showingFocus_ = false;
    // The field lost the focus to a menu or another window and is still its window's focus.
    bool focusKept_ = false;
    int maxBytes_ = 0;
    bool leftWithinWindowOnly_ = false;
};

// True when the clipboard (or the X selection) holds text to paste.
bool clipboardHasText(QClipboard::Mode mode = QClipboard::Clipboard);

// 0x00BBGGRR 0xF0CAA6: the background of an entry field that has the focus.
QColor skyBlue();

} // namespace cs
