/*
 * Draws three marks in greys with a QPainter. Each is sized from the smaller side of the given
 * rectangle, so circles stay round in a box of any shape, and every offset and pen width is a
 * fraction of that size. Each function saves the painter state and restores it at the end, so its
 * pen, brush and antialiasing do not carry over to the caller. Two helpers build the shapes: a
 * square from four corners on a circle, and a star that alternates between an outer and an inner
 * radius.
 */
#include "report/ReportArtwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

#include <cmath>

namespace ReportArtwork {

namespace {

// The ink, shade and light greys shared by all three marks.
const QColor kInk(0x2b, 0x2b, 0x2b);
const QColor kShade(0xd8, 0xd8, 0xd8);
const QColor kLight(0xf2, 0xf2, 0xf2);

// The corners lie at 90-degree steps from angleDeg on a circle. Since y grows downward, at 0
// degrees they are right, below, left and above the centre, which gives a diamond; at 45 degrees
// the square stands level.
QPolygonF square(const QPointF &c, qreal radius, qreal angleDeg)
{
    QPolygonF p;
    for (int i = 0; i < 4; ++i) {
        const qreal a = (angleDeg + 90.0 * i) * M_PI / 180.0;
        p << QPointF(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
    }
    return p;
}

// Makes 2 * points vertices spaced 180 / points degrees apart, with even indices on the outer
// radius. For 8 points that is 16 vertices 22.5 degrees apart, and a rotation of -90 puts the
// first outer point straight up.
QPainterPath starPath(const QPointF &c, qreal outer, qreal inner, int points, qreal rotationDeg)
{
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        const qreal a = (rotationDeg + 180.0 * i / points) * M_PI / 180.0;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

} // namespace

void drawStateEmblem(QPainter &p, const QRectF &r)
{
    // Sizing from the smaller side keeps the rings inside r; R is half of that side.
    const qreal s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    const qreal R = s / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, R * 0.045));
    p.setBrush(kLight);
    p.drawEllipse(c, R * 0.96, R * 0.96);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, R * 0.02));
    p.drawEllipse(c, R * 0.84, R * 0.84);
    // Twenty-four short rays between the two rings.
    for (int i = 0; i < 24; ++i) {
        // i * π / 12 gives 15-degree steps, so 24 rays go once around the circle, from the inner
        // ring at 0.84R to 0.92R.
        const qreal a = i * M_PI / 12;
        p.drawLine(QPointF(c.x() + R * 0.84 * std::cos(a), c.y() + R * 0.84 * std::sin(a)),
            QPointF(c.x() + R * 0.92 * std::cos(a), c.y() + R * 0.92 * std::sin(a)));
    }
    p.setPen(QPen(kInk, R * 0.035));
    p.setBrush(kShade);
    // The square at 0 degrees and the one at 45 degrees together make the eight-pointed rosette,
    // with a radius of 0.7R that stays inside the inner ring.
    p.drawPolygon(square(c, R * 0.7, 0));
    p.drawPolygon(square(c, R * 0.7, 45));
    p.setBrush(Qt::white);
    p.drawEllipse(c, R * 0.36, R * 0.36);
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    // The star is filled in ink with no pen.
    p.drawPath(starPath(c, R * 0.28, R * 0.12, 8, -90));
    p.restore();
}

void drawAdministrationEmblem(QPainter &p, const QRectF &r)
{
    const qreal s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    const qreal R = s / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, R * 0.045));
    p.setBrush(kLight);
    p.drawEllipse(c, R * 0.96, R * 0.96);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, R * 0.02));
    p.drawEllipse(c, R * 0.84, R * 0.84);

    // The building is 1.05R wide and centred. Its roof rises from 0.22R above the centre to 0.52R
    // above it.
    const qreal w = R * 1.05, left = c.x() - w / 2;
    const qreal roofTop = c.y() - R * 0.52, roofBase = c.y() - R * 0.22;
    const qreal colTop = roofBase + R * 0.06, colBottom = c.y() + R * 0.36;
    p.setPen(QPen(kInk, R * 0.03));
    p.setBrush(kShade);
    QPolygonF roof;
    roof << QPointF(left - R * 0.06, roofBase) << QPointF(c.x(), roofTop) << QPointF(left + w + R * 0.06, roofBase);
    p.drawPolygon(roof);
    p.setBrush(kInk);
    p.drawRect(QRectF(left - R * 0.04, roofBase, w + R * 0.08, R * 0.06));
    p.setBrush(Qt::white);
    const int columns = 5;
    // w / 9 gives five columns with four equal gaps between them: column i starts at left + 2i ·
    // colW, so the last one ends at left + 9 · colW = left + w.
    const qreal colW = w / (2 * columns - 1);
    for (int i = 0; i < columns; ++i)
        p.drawRect(QRectF(left + 2 * i * colW, colTop, colW, colBottom - colTop));
    p.setBrush(kInk);
    // Two steps under the columns, widened by 0.16R and then by 0.32R.
    p.drawRect(QRectF(left - R * 0.08, colBottom, w + R * 0.16, R * 0.07));
    p.drawRect(QRectF(left - R * 0.16, colBottom + R * 0.1, w + R * 0.32, R * 0.07));
    p.restore();
}

void drawCertificateMark(QPainter &p, const QRectF &r)
{
    const qreal s = std::min(r.width(), r.height());
    // The seal sits 0.42s from the top rather than in the middle, which leaves room for the
    // ribbons below. With R = 0.36s they end at 0.42s + 1.55 · 0.36s ≈ 0.978s, still inside the
    // box.
    const QPointF c(r.center().x(), r.top() + s * 0.42);
    const qreal R = s * 0.36;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Two ribbons hanging below the seal.
    p.setPen(QPen(kInk, R * 0.05));
    p.setBrush(kShade);
    // Side -1 draws the left ribbon and +1 its mirror image. Each leans outward by 0.35R and ends
    // in a notch, whose middle point stands at 1.35R between two tips at 1.55R.
    for (int side : {-1, 1}) {
        QPolygonF ribbon;
        const qreal x0 = c.x() + side * R * 0.25;
        ribbon << QPointF(x0 - R * 0.22, c.y() + R * 0.6) << QPointF(x0 + R * 0.22, c.y() + R * 0.6)
               << QPointF(x0 + side * R * 0.35 + R * 0.22, c.y() + R * 1.55)
               << QPointF(x0 + side * R * 0.35, c.y() + R * 1.35)
               << QPointF(x0 + side * R * 0.35 - R * 0.22, c.y() + R * 1.55);
        p.drawPolygon(ribbon);
    }
    p.setBrush(kLight);
    // A 24-point star whose inner radius is 0.88R gives the seal its serrated rim.
    p.drawPath(starPath(c, R, R * 0.88, 24, 0));
    p.setBrush(Qt::white);
    p.drawEllipse(c, R * 0.7, R * 0.7);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, R * 0.025));
    p.drawEllipse(c, R * 0.6, R * 0.6);
    QPainterPath tick;
    tick.moveTo(c.x() - R * 0.32, c.y() + R * 0.02);
    tick.lineTo(c.x() - R * 0.08, c.y() + R * 0.26);
    tick.lineTo(c.x() + R * 0.36, c.y() - R * 0.24);
    // The tick is drawn with a thick pen of 0.13R and round caps and joins, so its ends and its
    // bend come out rounded.
    QPen tickPen(kInk, R * 0.13);
    tickPen.setCapStyle(Qt::RoundCap);
    tickPen.setJoinStyle(Qt::RoundJoin);
    p.setPen(tickPen);
    p.drawPath(tick);
    p.restore();
}

} // namespace ReportArtwork
