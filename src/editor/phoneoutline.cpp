#include "phoneoutline.h"

#include <QPainter>
#include <QPainterPath>

namespace cs {
namespace {

// Only the lines carry colour: every area between them is left undrawn, so the sheet picture
// shows under the keys and captions as it prints. A tinted fill would hide it.
const QColor Line(150, 150, 150);
const QColor Legend(120, 120, 120);

// Key cells: 66 px apart across, 45 px apart upward from the bottom row at y 457; each cell is
// 67 x 27 with its number label 30 px below its top.
constexpr int CellLeft = 35;
constexpr int CellTopBottomRow = 457;
constexpr int ColumnStep = 66;
constexpr int RowStep = 45;

void drawDisplayPart(QPainter& p)
{
    p.setPen(QPen(Line, 1));
    p.drawRoundedRect(QRectF(14.5, 16.5, 430, 232), 18, 18);
    p.drawEllipse(QPointF(40.5, 42.5), 9, 9);
    p.drawRoundedRect(QRectF(66.5, 44.5, 326, 180), 6, 6);
}

void drawBody(QPainter& p)
{
    p.setPen(QPen(Line, 1));
    p.drawRoundedRect(QRectF(6.5, 260.5, 446, 612), 24, 24);
}

// The rows of key strips from row `firstRow` to `lastRow` (0 = bottom row of the 30-key front).
void drawKeyStrips(QPainter& p, int firstRow, int lastRow)
{
    p.setPen(QPen(Line, 1));
    for (int r = firstRow; r <= lastRow; ++r) {
        const int top = CellTopBottomRow - RowStep * r - 2;
        p.drawRoundedRect(QRectF(27.5, top + 0.5, 412, RowStep - 1), 5, 5);
        for (int c = 1; c < 6; ++c) {
            const int x = CellLeft + ColumnStep * c;
            p.drawLine(QPointF(x + 0.5, top + 2.5), QPointF(x + 0.5, top + RowStep - 3.5));
        }
    }
}

void drawDialPad(QPainter& p)
{
    static const char* const legends[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    p.setFont(font);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF key(42.5 + 80 * col, 522.5 + 52 * row, 56, 40);
            p.setPen(QPen(Line, 1));
            p.drawRoundedRect(key, 8, 8);
            p.setPen(Legend);
            p.drawText(key, Qt::AlignCenter, QString::fromLatin1(legends[row * 3 + col]));
        }
    }
}

void drawRightEdge(QPainter& p)
{
    QPainterPath halfRound;
    halfRound.moveTo(452.5, 556.5);
    halfRound.arcTo(QRectF(412.5, 556.5, 80, 88), 90, 180);
    // Closed along the body's own right edge, so no line of the body runs through it.
    halfRound.closeSubpath();
    p.setPen(QPen(Line, 1));
    p.drawPath(halfRound);
}

// The six function buttons: three down the right side and three along the bottom, each just
// below the caption that names it, and the small lamp beside them.
void drawFunctionButtons(QPainter& p)
{
    p.setPen(QPen(Line, 1));
    const QPointF centres[6] = {{60, 828}, {157, 828}, {248, 828}, {386, 828}, {386, 769}, {386, 714}};
    for (const QPointF& c : centres)
        p.drawRoundedRect(QRectF(c.x() - 24.5, c.y() - 10.5, 49, 21), 6, 6);
    p.drawEllipse(QPointF(316.5, 828.5), 8, 8);
}

} // namespace

QPicture phoneOutlineDrawing(PhoneType type)
{
    QPicture drawing;
    QPainter p(&drawing);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    drawDisplayPart(p);
    drawBody(p);
    if (type == PhoneType::Buttons30)
        drawKeyStrips(p, 0, 4);
    else
        drawKeyStrips(p, 1, 3);
    drawDialPad(p);
    drawRightEdge(p);
    drawFunctionButtons(p);
    p.end();
    // The drawing's own origin is the canvas's, wherever its first line lies.
    drawing.setBoundingRect(QRect(0, 0, OutlineWidth, OutlineHeight));
    return drawing;
}

} // namespace cs
