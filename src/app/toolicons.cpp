#include "toolicons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace cs {
namespace {

const QColor Ink(60, 60, 60);
const QColor Paper(255, 255, 255);
const QColor Accent(40, 100, 190);

void page(QPainter& p, QRectF r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 5, r.top());
    path.lineTo(r.right(), r.top() + 5);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawPath(path);
}

void lines(QPainter& p, qreal left, qreal right, qreal top, int count, qreal step = 3.5)
{
    p.setPen(QPen(Ink, 1.2));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * step), QPointF(right, top + i * step));
}

void letter(QPainter& p, const QRectF& r, const QString& text, int pixelSize, bool bold = true, bool italic = false,
            bool underline = false, const QColor& color = Ink)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
}

void printer(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(QRectF(6.5, 2.5, 11, 7));
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 2, 2);
    p.setBrush(Paper);
    p.drawRect(QRectF(6.5, 15.5, 11, 6));
}

void copies(QPainter& p, bool all)
{
    page(p, QRectF(3.5, 2.5, 11, 14));
    page(p, QRectF(9.5, 7.5, 11, 14));
    if (all)
        letter(p, QRectF(9, 8, 12, 14), QStringLiteral("全"), 9, false);
}

void scissors(QPainter& p, bool all)
{
    p.setPen(QPen(Ink, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(6, 3), QPointF(15, 15));
    p.drawLine(QPointF(18, 3), QPointF(9, 15));
    p.drawEllipse(QPointF(7, 18), 3, 3);
    p.drawEllipse(QPointF(17, 18), 3, 3);
    if (all)
        letter(p, QRectF(0, 0, 12, 10), QStringLiteral("全"), 9, false, false, false, Accent);
}

void clipboard(QPainter& p, bool all)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(QColor(210, 180, 130));
    p.drawRoundedRect(QRectF(4.5, 3.5, 15, 18), 2, 2);
    p.setBrush(Paper);
    p.drawRect(QRectF(7.5, 7.5, 9, 11));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(9.5, 2.5, 5, 3));
    if (all)
        letter(p, QRectF(7, 7, 10, 12), QStringLiteral("全"), 8, false);
    else
        lines(p, 9, 15, 10.5, 3, 3);
}

void colourBar(QPainter& p, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(QRectF(3, 18, 18, 4));
}

// Three lines, placed to show one of the horizontal or vertical alignments.
void alignment(QPainter& p, int kind)
{
    p.setPen(QPen(Ink, 1.6));
    if (kind < 3) {
        const qreal widths[4] = {16, 10, 16, 10};
        for (int i = 0; i < 4; ++i) {
            const qreal w = widths[i];
            const qreal left = kind == 0 ? 4 : kind == 1 ? 12 - w / 2 : 20 - w;
            p.drawLine(QPointF(left, 5 + i * 4.5), QPointF(left + w, 5 + i * 4.5));
        }
        return;
    }
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3.5, 3.5, 17, 17));
    p.setPen(QPen(Ink, 1.6));
    const qreal top = kind == 3 ? 6 : kind == 4 ? 10 : 14;
    p.drawLine(QPointF(6, top), QPointF(18, top));
    p.drawLine(QPointF(8, top + 4), QPointF(16, top + 4));
}

void draw(QPainter& p, int number)
{
    switch (number) {
    case 111: page(p, QRectF(5.5, 2.5, 13, 19)); letter(p, QRectF(11, 0, 13, 11), QStringLiteral("+"), 11, true, false, false, Accent); break;
    case 112:
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(235, 200, 110));
        p.drawRect(QRectF(2.5, 6.5, 19, 14));
        p.drawRect(QRectF(2.5, 4.5, 8, 3));
        break;
    case 113:
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Accent);
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
        p.setBrush(Paper);
        p.drawRect(QRectF(7.5, 3.5, 9, 6));
        p.drawRect(QRectF(6.5, 13.5, 11, 7));
        break;
    case 131:
        page(p, QRectF(4.5, 2.5, 15, 19));
        p.setPen(QPen(QColor(200, 40, 40), 1.4));
        p.drawLine(QPointF(12, 7), QPointF(12, 17));
        p.drawLine(QPointF(7, 12), QPointF(17, 12));
        break;
    case 132:
        page(p, QRectF(3.5, 2.5, 13, 17));
        p.setPen(QPen(Ink, 1.8));
        p.setBrush(QColor(220, 235, 255));
        p.drawEllipse(QPointF(13, 13), 4.5, 4.5);
        p.drawLine(QPointF(16.5, 16.5), QPointF(21, 21));
        break;
    case 133: printer(p); break;
    case 311:
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(200, 230, 255));
        p.drawRect(QRectF(2.5, 4.5, 19, 15));
        p.setBrush(QColor(90, 160, 80));
        p.drawPolygon(QPolygonF({QPointF(3, 19), QPointF(9, 11), QPointF(13, 16), QPointF(16, 13), QPointF(21, 19)}));
        p.setBrush(QColor(240, 200, 60));
        p.drawEllipse(QPointF(16, 8), 2, 2);
        break;
    case 221: copies(p, false); break;
    case 222: scissors(p, false); break;
    case 223: clipboard(p, false); break;
    case 231: copies(p, true); break;
    case 232: scissors(p, true); break;
    case 233: clipboard(p, true); break;
    case 411:
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(250, 230, 120));
        p.drawRect(QRectF(4.5, 3.5, 15, 12));
        colourBar(p, QColor(230, 180, 0));
        break;
    case 412: letter(p, QRectF(2, 0, 20, 18), QStringLiteral("A"), 15); colourBar(p, QColor(210, 30, 30)); break;
    case 421: letter(p, QRectF(0, 2, 16, 20), QStringLiteral("A"), 16); letter(p, QRectF(13, 0, 11, 12), QStringLiteral("+"), 11, true, false, false, Accent); break;
    case 422: letter(p, QRectF(0, 4, 16, 18), QStringLiteral("A"), 11); letter(p, QRectF(13, 0, 11, 12), QStringLiteral("−"), 11, true, false, false, Accent); break;
    case 431: letter(p, QRectF(0, 0, 24, 24), QStringLiteral("B"), 16, true); break;
    case 432: letter(p, QRectF(0, 0, 24, 24), QStringLiteral("I"), 16, false, true); break;
    case 433: letter(p, QRectF(0, 0, 24, 24), QStringLiteral("U"), 15, false, false, true); break;
    case 441: alignment(p, 0); break;
    case 442: alignment(p, 1); break;
    case 443: alignment(p, 2); break;
    case 444: alignment(p, 3); break;
    case 445: alignment(p, 4); break;
    case 446: alignment(p, 5); break;
    case 511: letter(p, QRectF(2, 0, 20, 18), QStringLiteral("固"), 14, false); colourBar(p, QColor(30, 90, 200)); break;
    default: break;
    }
}

// Draws the picture at whatever size the tool bar asks for, only when it asks.
class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(int number) : number_(number) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 24.0, rect.height() / 24.0);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        draw(*painter, number_);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new DrawnIconEngine(number_); }

private:
    int number_;
};

QString themeName(int number)
{
    switch (number) {
    case 111: return QStringLiteral("document-new");
    case 112: return QStringLiteral("document-open");
    case 113: return QStringLiteral("document-save");
    case 131: return QStringLiteral("document-page-setup");
    case 132: return QStringLiteral("document-print-preview");
    case 133: return QStringLiteral("document-print");
    case 311: return QStringLiteral("insert-image");
    case 221: return QStringLiteral("edit-copy");
    case 222: return QStringLiteral("edit-cut");
    case 223: return QStringLiteral("edit-paste");
    case 431: return QStringLiteral("format-text-bold");
    case 432: return QStringLiteral("format-text-italic");
    case 433: return QStringLiteral("format-text-underline");
    case 441: return QStringLiteral("format-justify-left");
    case 442: return QStringLiteral("format-justify-center");
    case 443: return QStringLiteral("format-justify-right");
    default: return {};
    }
}

} // namespace

QIcon toolIcon(int number)
{
    const QString name = themeName(number);
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return QIcon(new DrawnIconEngine(number));
}

} // namespace cs
