#include "entryfield.h"

#include "model/cp932.h"
#include "namevalidator.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

namespace cs {

QColor skyBlue()
{
    return QColor(0xA6, 0xCA, 0xF0);
}

bool clipboardHasText(QClipboard::Mode mode)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    const QMimeData* data = clipboard->mimeData(mode);
    return data && data->hasText() && !clipboard->text(mode).isEmpty();
}

namespace {

// The focus goes to a menu or another window and comes back to the control that had it.
bool awayAndBack(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

} // namespace

EntryField::EntryField(QWidget* parent) : QLineEdit(parent) {}

void EntryField::setByteLimit(int maxBytes)
{
    maxBytes_ = maxBytes;
    auto* validator = new Cp932LimitValidator(maxBytes, this);
    setValidator(validator);
    connect(validator, &Cp932LimitValidator::refusedCharacter, this, &EntryField::refusedCharacter);
}

QString EntryField::fitting(const QString& text)
{
    // A character code page 932 cannot hold refuses the whole text, through the validator.
    if (maxBytes_ <= 0 || !cp932::firstUnencodable(text).isEmpty())
        return text;
    int room = maxBytes_ - (cp932::byteCount(this->text()) - cp932::byteCount(selectedText()));
    qsizetype kept = 0;
    while (kept < text.size()) {
        const qsizetype length = text.at(kept).isHighSurrogate() && kept + 1 < text.size() ? 2 : 1;
        const int bytes = cp932::byteCount(text.mid(kept, length));
        if (bytes > room)
            break;
        room -= bytes;
        kept += length;
    }
    if (kept < text.size())
        emit overflowed(text.mid(kept), maxBytes_);
    return text.left(kept);
}

void EntryField::pasteFitting(const QString& text)
{
    const QString fit = fitting(text);
    if (!fit.isEmpty())
        insert(fit);
}

void EntryField::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    const QString fit = fitting(commit);
    if (fit == commit) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The composition goes on; only what the field cannot hold is left out of the commit.
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(fit, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&cut);
    event->accept();
}

void EntryField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!showingFocus_) {
        // Taken afresh each time: the window may have given the field a palette since.
        ownPalette_.reset();
        if (testAttribute(Qt::WA_SetPalette))
            ownPalette_ = palette();
        QPalette blue = palette();
        blue.setColor(QPalette::Base, skyBlue());
        setPalette(blue);
        showingFocus_ = true;
    }
    const bool returning = focusKept_ && awayAndBack(event->reason());
    focusKept_ = false;
    if (returning)
        return;
    selectAll();
    // A click that gave the focus would place the cursor after this; select again once it has.
    if (event->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, [this] {
            if (hasFocus())
                selectAll();
        });
    emit entered();
}

void EntryField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (showingFocus_) {
        // An empty palette gives the field its window's again.
        setPalette(ownPalette_.value_or(QPalette()));
        showingFocus_ = false;
    }
    focusKept_ = awayAndBack(event->reason());
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        emit left();
        break;
    default:
        // Another window took the focus, or the window is closing.
        if (!leftWithinWindowOnly_)
            emit left();
        break;
    }
}

void EntryField::showEvent(QShowEvent* event)
{
    // A window shown again is entered afresh.
    focusKept_ = false;
    QLineEdit::showEvent(event);
}

void EntryField::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) && !clipboardHasText()) {
        event->accept();
        return;
    }
    if (maxBytes_ > 0 && !isReadOnly()) {
        if (event->matches(QKeySequence::Paste)) {
            pasteFitting(QGuiApplication::clipboard()->text());
            event->accept();
            return;
        }
        // The keys QLineEdit types as text: a printable character, no shortcut.
        const QString text = event->text();
        const bool typed = !text.isEmpty() && text.at(0).isPrint()
                           && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        if (typed) {
            const QString fit = fitting(text);
            if (fit != text) {
                if (!fit.isEmpty()) {
                    QKeyEvent cut(event->type(), event->key(), event->modifiers(), fit, event->isAutoRepeat(),
                                  static_cast<quint16>(event->count()));
                    QLineEdit::keyPressEvent(&cut);
                }
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void EntryField::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the X selection.
    if (event->button() == Qt::MiddleButton && !clipboardHasText(QClipboard::Selection)) {
        event->accept();
        return;
    }
    if (event->button() == Qt::MiddleButton && maxBytes_ > 0 && !isReadOnly()
        && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteFitting(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        emit clicked();
        selectAll();
    }
}

} // namespace cs
