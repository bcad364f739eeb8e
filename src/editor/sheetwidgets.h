// The small controls the sheet view is made of: key cell panels with their two looks, the key
// caption labels, the key edit boxes, the move catchers, the sheet name box, the fixed caption
// labels with their selection frame, and clickable pictures.
#pragma once

#include "widgets/entryfield.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QWidget>

namespace cs {

// A key cell: the key's background colour inside a 1-pixel bevel. Normal look: a lowered outer
// bevel. Selected look: a raised outer bevel with a lowered inner one.
class KeyPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool selectedLook READ selectedLook)
    Q_PROPERTY(QColor color READ color)
public:
    explicit KeyPanel(QWidget* parent);
    bool selectedLook() const { return selected_; }
    void setSelectedLook(bool selected);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool selected_ = false;
    QColor color_ = Qt::white;
};

// The key text on its cell: transparent, fixed size, one or two lines, clipped to its box.
class KeyCaption : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
    Q_PROPERTY(int alignment READ alignmentValue)
public:
    explicit KeyCaption(QWidget* parent);
    QString text() const { return text_; }
    void setText(const QString& text);
    Qt::Alignment alignment() const { return alignment_; }
    int alignmentValue() const { return static_cast<int>(alignment_); }
    void setAlignment(Qt::Alignment alignment);
    void setTextColor(const QColor& color);

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString text_;
    Qt::Alignment alignment_ = Qt::AlignCenter;
    QColor textColor_ = Qt::black;
};

// The in-place text editor of a key: multi-line, wrapped at its own width, no scroll bars.
// Ctrl+Enter is its only line break, and text that code page 932 cannot hold is refused as it
// is typed, composed or pasted.
class KeyMemo : public QTextEdit {
    Q_OBJECT
public:
    explicit KeyMemo(QWidget* parent);
    // The lines as the box lays them out: typed breaks and wrapping both end a line.
    QStringList layoutLines() const;

signals:
    // The focus went to another control (not to a menu or another window).
    void focusLost();
    void refusedCharacter(const QString& character);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

// A zero-size box that reports when it receives the focus.
class FocusCatcher : public QLineEdit {
    Q_OBJECT
public:
    explicit FocusCatcher(QWidget* parent);

signals:
    void entered();

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A short note under a field about what it did not take, the way every entry field tells it.
void showFieldNote(QWidget* field, const QString& text);
// "シート名は16バイトまでです。…": what of a text was left out for the limit of a field.
QString overflowNote(const QString& fieldName, int maxBytes, const QString& dropped);

// A fixed caption on the canvas: transparent, sized to its text; when framed, a 1-pixel outline
// in the text colour along its outermost pixels.
class FixedCaptionLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool framed READ framed)
public:
    explicit FixedCaptionLabel(QWidget* parent);
    bool framed() const { return framed_; }
    void setFramed(bool framed);
    void setTextColor(const QColor& color);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool framed_ = false;
    QColor textColor_ = Qt::black;
};

// A picture that reports clicks.
class PictureLabel : public QLabel {
    Q_OBJECT
public:
    explicit PictureLabel(QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace cs
