// An entry field of the print position dialog: sky blue while it has the focus, its whole text
// selected on entry and on a click, and a paste that never wipes it.
#pragma once

#include <QLineEdit>
#include <QPalette>

namespace cs {

class OffsetField : public QLineEdit {
    Q_OBJECT
public:
    explicit OffsetField(QWidget* parent = nullptr);

signals:
    // The focus moved on to another control of the dialog (not to another window).
    void left();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPalette normal_;
};

// True when the clipboard holds text to paste. Pasting nothing over a selection would delete it,
// and the fields select their whole text on entry.
bool clipboardHasText();

} // namespace cs
