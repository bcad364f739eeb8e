#include "sheetwidgets.h"

#include "model/cp932.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>

namespace cs {

namespace {

const QColor Shadow(128, 128, 128);
const QColor Highlight(255, 255, 255);

// A 1-pixel bevel along the edges of r: lowered is dark at the top and left.
void drawBevel(QPainter& p, const QRect& r, bool lowered)
{
    const QColor topLeft = lowered ? Shadow : Highlight;
    const QColor bottomRight = lowered ? Highlight : Shadow;
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

KeyPanel::KeyPanel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void KeyPanel::setSelectedLook(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

void KeyPanel::setColor(const QColor& color)
{
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void KeyPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), color_);
    const QRect outer = rect();
    if (selected_) {
        drawBevel(p, outer, false);
        drawBevel(p, outer.adjusted(1, 1, -1, -1), true);
    } else {
        drawBevel(p, outer, true);
    }
}

KeyCaption::KeyCaption(QWidget* parent) : QWidget(parent) {}

void KeyCaption::setText(const QString& text)
{
    if (text_ == text)
        return;
    text_ = text;
    update();
}

void KeyCaption::setAlignment(Qt::Alignment alignment)
{
    if (alignment_ == alignment)
        return;
    alignment_ = alignment;
    update();
}

void KeyCaption::setTextColor(const QColor& color)
{
    if (textColor_ == color)
        return;
    textColor_ = color;
    update();
}

void KeyCaption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(textColor_);
    p.drawText(rect(), static_cast<int>(alignment_), text_);
}

void KeyCaption::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void KeyCaption::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

KeyMemo::KeyMemo(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDocumentMargin(1);
}

QStringList KeyMemo::layoutLines() const
{
    QStringList lines;
    QTextDocument* doc = document();
    // The box may never have been shown; lay the text out at the width it wraps at on screen.
    doc->setTextWidth(width() - 2 * frameWidth());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        doc->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        if (!layout || layout->lineCount() == 0) {
            lines << text;
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines << text.mid(line.textStart(), line.textLength());
        }
    }
    return lines;
}

void KeyMemo::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    // Opening a menu or switching to another window leaves the box the focused control of this
    // window; only a move to another control ends the typing.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    emit focusLost();
}

void KeyMemo::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        textCursor().insertBlock();
        ensureCursorVisible();
        event->accept();
        return;
    }
    const QString bad = cp932::firstUnencodable(event->text());
    if (!bad.isEmpty()) {
        emit refusedCharacter(bad);
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void KeyMemo::inputMethodEvent(QInputMethodEvent* event)
{
    const QString bad = cp932::firstUnencodable(event->commitString());
    if (bad.isEmpty()) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    // The composition goes on; only the text it would leave in the box is refused.
    QInputMethodEvent refused(event->preeditString(), event->attributes());
    QTextEdit::inputMethodEvent(&refused);
    emit refusedCharacter(bad);
}

bool KeyMemo::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

// A key holds plain text only, so the text is inserted here rather than by QTextEdit, whose own
// insertion crashes on the format-less data the desktop's clipboard holds when nobody owns it.
void KeyMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    const QString text = source->text();
    const QString bad = cp932::firstUnencodable(text);
    if (!bad.isEmpty()) {
        emit refusedCharacter(bad);
        return;
    }
    if (text.isEmpty())
        return;
    textCursor().insertText(text);
    ensureCursorVisible();
}

FocusCatcher::FocusCatcher(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
}

void FocusCatcher::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit entered();
}

FixedCaptionLabel::FixedCaptionLabel(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // The canvas paints as a text base, which would make a label draw in the palette's text
    // colour rather than its own caption colour.
    setForegroundRole(QPalette::WindowText);
    setMargin(0);
    setIndent(0);
}

void FixedCaptionLabel::setFramed(bool framed)
{
    if (framed_ == framed)
        return;
    framed_ = framed;
    update();
}

void FixedCaptionLabel::setTextColor(const QColor& color)
{
    textColor_ = color;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

void FixedCaptionLabel::paintEvent(QPaintEvent* event)
{
    if (framed_) {
        QPainter p(this);
        p.setPen(textColor_);
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
    QLabel::paintEvent(event);
}

void FixedCaptionLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent) {}

void PictureLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void showFieldNote(QWidget* field, const QString& text)
{
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), text, field);
}

QString overflowNote(const QString& fieldName, int maxBytes, const QString& dropped)
{
    return QStringLiteral("%1は%2バイト（全角%3文字）までです。入りきらない「%4」は入力されませんでした。")
        .arg(fieldName)
        .arg(maxBytes)
        .arg(maxBytes / 2)
        .arg(dropped);
}

} // namespace cs
