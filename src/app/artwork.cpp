/*
 * Paints the program's small pictures in code: clock digits and colon, the bell icon for the
 * running state, and the title bar with its buttons and border lines. Each function starts from
 * blank(), which takes care of the screen's scale, so the drawing below works in logical units.
 * Digits and colon share lean() and drawLit() and so match in slope and glow. Nothing is cached:
 * each call paints a new pixmap.
 */
#include "artwork.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

namespace Artwork {
namespace {

const QColor LitSegment(64, 255, 144);
const QColor GlowSegment(64, 255, 144, 70);
const QColor DarkSegment(22, 48, 31);
const QColor DisplayBackground(10, 12, 10);

// Segments a..g as bits 0..6 (a top, b top right, c bottom right, d bottom,
// e bottom left, f top left, g middle).
constexpr int SegmentMasks[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

// Allocates device pixels but keeps logical coordinates: at a ratio of 1.5, a 22 x 20 picture
// holds 33 x 30 pixels. The fill is needed because a new QPixmap has undefined content.
QPixmap blank(QSize size, const QColor &fill)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(fill);
    return pixmap;
}

// A pointed bar from (x0, y) to (x1, y), or vertical when vertical is set.
QPolygonF segment(qreal from, qreal to, qreal at, qreal thickness, bool vertical)
{
    const qreal h = thickness / 2;
    const qreal gap = 0.8;
    // Shortening both ends keeps neighbours apart: two vertical bars that meet at 25 end at 24.2
    // and 25.8.
    from += gap;
    to -= gap;
    QPolygonF polygon{QPointF(from, at), QPointF(from + h, at - h), QPointF(to - h, at - h),
                      QPointF(to, at),   QPointF(to - h, at + h),   QPointF(from + h, at + h)};
    // Swapping x and y turns the bar upright, so from and to become heights and at the horizontal
    // position.
    if (vertical) {
        for (QPointF &p : polygon)
            p = QPointF(p.y(), p.x());
    }
    return polygon;
}

// The order has to stay a to g, because digit() uses the list index as the bit number in
// SegmentMasks.
QList<QPolygonF> segments()
{
    const qreal left = 6, right = 22, top = 5, middle = 25, bottom = 45, t = 4.6;
    return {segment(left, right, top, t, false),     segment(top, middle, right, t, true),
            segment(middle, bottom, right, t, true), segment(left, right, bottom, t, false),
            segment(middle, bottom, left, t, true),  segment(top, middle, left, t, true),
            segment(left, right, middle, t, false)};
}

// Real LED displays lean slightly to the right.
QTransform lean()
{
    // Gives x - 0.09 * y + 0.09 * height: the bottom edge stays in place and higher points move
    // further right. The offset keeps the bottom from sliding left instead.
    return QTransform(1, 0, -0.09, 1, 0.09 * DigitSize.height(), 0);
}

void drawLit(QPainter &painter, const QPolygonF &shape)
{
    painter.setPen(QPen(GlowSegment, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(LitSegment);
    painter.drawPolygon(shape);
}

// Outline as fractions of the icon's side, mirrored about 0.5 (0.27 and 0.73, 0.15 and 0.85); a
// change on one side needs its counterpart on the other.
QPainterPath bellPath(qreal s)
{
    QPainterPath path;
    path.moveTo(0.5 * s, 0.16 * s);
    path.cubicTo(0.27 * s, 0.16 * s, 0.27 * s, 0.38 * s, 0.26 * s, 0.55 * s);
    path.cubicTo(0.25 * s, 0.64 * s, 0.16 * s, 0.68 * s, 0.15 * s, 0.74 * s);
    path.lineTo(0.85 * s, 0.74 * s);
    path.cubicTo(0.84 * s, 0.68 * s, 0.75 * s, 0.64 * s, 0.74 * s, 0.55 * s);
    path.cubicTo(0.73 * s, 0.38 * s, 0.73 * s, 0.16 * s, 0.5 * s, 0.16 * s);
    path.closeSubpath();
    return path;
}

QPixmap titleButton(bool hovered, const QColor &hoverColour, bool cross)
{
    const QSize size(22, 20);
    QPixmap pixmap = blank(size, Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(hoverColour);
        painter.drawRoundedRect(QRectF(1, 1, 20, 18), 3, 3);
    }
    painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    if (cross) {
        painter.drawLine(QPointF(7, 6), QPointF(15, 14));
        painter.drawLine(QPointF(15, 6), QPointF(7, 14));
    } else {
        painter.drawLine(QPointF(6.5, 13), QPointF(15.5, 13));
    }
    return pixmap;
}

} // namespace

QPixmap digit(int value)
{
    QPixmap pixmap = blank(DigitSize, DisplayBackground);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(lean());
    // Values outside 0 to 9 are clamped, so -1 shows 0 and 12 shows 9. For 4 the mask 0x66 has
    // bits 1, 2, 5 and 6 set, which lights b, c, f and g.
    const int mask = SegmentMasks[qBound(0, value, 9)];
    const QList<QPolygonF> shapes = segments();
    for (int i = 0; i < shapes.size(); ++i) {
        if (mask & (1 << i)) {
            drawLit(painter, shapes.at(i));
        } else {
            // drawLit() leaves its glow pen set, which would otherwise outline the dark segments
            // too.
            painter.setPen(Qt::NoPen);
            painter.setBrush(DarkSegment);
            painter.drawPolygon(shapes.at(i));
        }
    }
    return pixmap;
}

QPixmap colon()
{
    QPixmap pixmap = blank(ColonSize, DisplayBackground);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(lean());
    // 2.6 is half the dot's width, which centres it before the lean is applied.
    const qreal x = ColonSize.width() / 2.0 - 2.6;
    for (const qreal y : {15.0, 32.0}) {
        QPainterPath dot;
        dot.addRoundedRect(QRectF(x, y, 5.2, 5.2), 1.2, 1.2);
        drawLit(painter, dot.toFillPolygon());
    }
    return pixmap;
}

QPixmap stateIcon(bool running, int size)
{
    QPixmap pixmap = blank(QSize(size, size), Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    QRadialGradient disc(QPointF(0.4 * s, 0.35 * s), 0.65 * s);
    disc.setColorAt(0, running ? QColor(90, 200, 110) : QColor(230, 90, 80));
    disc.setColorAt(1, running ? QColor(24, 110, 48) : QColor(140, 24, 24));
    painter.setPen(QPen(QColor(20, 20, 20, 160), s / 24));
    painter.setBrush(disc);
    painter.drawEllipse(QRectF(0.03 * s, 0.03 * s, 0.94 * s, 0.94 * s));

    QLinearGradient metal(QPointF(0.25 * s, 0), QPointF(0.75 * s, 0));
    metal.setColorAt(0, running ? QColor(255, 226, 120) : QColor(210, 210, 210));
    metal.setColorAt(1, running ? QColor(196, 140, 20) : QColor(130, 130, 130));
    painter.setPen(QPen(QColor(60, 40, 0, 180), s / 36));
    painter.setBrush(metal);
    painter.drawPath(bellPath(s));
    // The clapper and the knob come after the body and overlap its edges slightly: the clapper
    // starts at 0.73, just above the rim at 0.74.
    painter.drawEllipse(QPointF(0.5 * s, 0.8 * s), 0.07 * s, 0.07 * s);
    painter.drawEllipse(QPointF(0.5 * s, 0.15 * s), 0.05 * s, 0.05 * s);
    return pixmap;
}

QPixmap minimiseButton(bool hovered)
{
    return titleButton(hovered, QColor(255, 255, 255, 60), false);
}

QPixmap closeButton(bool hovered)
{
    return titleButton(hovered, QColor(210, 48, 48), true);
}

// All columns are alike, so the 8 px strip can be repeated or stretched sideways without a seam.
QPixmap titleBar()
{
    const QSize size(8, 26);
    QPixmap pixmap = blank(size, Qt::transparent);
    QPainter painter(&pixmap);
    QLinearGradient shade(QPointF(0, 0), QPointF(0, size.height()));
    shade.setColorAt(0, QColor(92, 108, 140));
    shade.setColorAt(0.5, QColor(58, 70, 98));
    shade.setColorAt(1, QColor(40, 48, 70));
    painter.fillRect(QRect(QPoint(0, 0), size), shade);
    painter.fillRect(QRect(0, size.height() - 1, size.width(), 1), QColor(24, 28, 40));
    return pixmap;
}

QPixmap borderLine(Qt::Orientation orientation)
{
    const bool horizontal = orientation == Qt::Horizontal;
    const QSize size = horizontal ? QSize(8, 2) : QSize(2, 8);
    QPixmap pixmap = blank(size, QColor(40, 48, 70));
    QPainter painter(&pixmap);
    // The light half is the top row or the left column; the dark fill from blank() remains as the
    // other half.
    painter.fillRect(horizontal ? QRect(0, 0, 8, 1) : QRect(0, 0, 1, 8), QColor(110, 126, 160));
    return pixmap;
}

} // namespace Artwork
