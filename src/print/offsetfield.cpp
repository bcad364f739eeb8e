#include "offsetfield.h"

#include "desktop/qtcolor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

namespace cs {
namespace {

constexpr Color SkyBlue = 0xF0CAA6;
constexpr int FieldLength = 16;

} // namespace

bool clipboardHasText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    const QMimeData* data = clipboard->mimeData();
    return data && data->hasText() && !clipboard->text().isEmpty();
}

OffsetField::OffsetField(QWidget* parent) : QLineEdit(parent), normal_(palette())
{
    setMaxLength(FieldLength);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void OffsetField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    QPalette blue = normal_;
    blue.setColor(QPalette::Base, toQColor(SkyBlue));
    setPalette(blue);
    selectAll();
    // A click that gave the focus would place the cursor after this; select again once it has.
    if (event->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, [this] {
            if (hasFocus())
                selectAll();
        });
}

void OffsetField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    setPalette(normal_);
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        emit left();
        break;
    default:
        break;  // another window took the focus, or the dialog is closing
    }
}

void OffsetField::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the X selection, and would wipe the selected text with nothing.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()
        && QGuiApplication::clipboard()->text(QClipboard::Selection).isEmpty()) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        selectAll();
}

void OffsetField::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) && !clipboardHasText()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace cs
