/*
 * Paints the start window's picture into a pixmap of the requested size: a vertical blue gradient,
 * then a circular emblem with a house outline and lit windows. A bold Persian title, a subtitle
 * and a thin rule follow below it. Vertical positions are fixed pixel offsets, so only horizontal
 * centring follows the width.
 */
#include "app/ui/StartArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {

void drawEmblem(QPainter &p, const QRectF &r)
{
    // A stylised row of houses under a roof line: the declaration is about rented property.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 3));
    p.setBrush(QColor(0xff, 0xff, 0xff, 200));
    p.drawEllipse(r);
    const QPointF c = r.center();
    // The unit for the house is one sixth of the circle's width; for the 140-pixel circle it is
    // about 23.3, making the house about 75 pixels wide.
    const qreal s = r.width() / 6;
    QPainterPath house;
    house.moveTo(c.x() - 1.6 * s, c.y() + 1.3 * s);
    house.lineTo(c.x() - 1.6 * s, c.y() - 0.2 * s);
    house.lineTo(c.x(), c.y() - 1.5 * s);
    house.lineTo(c.x() + 1.6 * s, c.y() - 0.2 * s);
    house.lineTo(c.x() + 1.6 * s, c.y() + 1.3 * s);
    house.closeSubpath();
    p.setBrush(QColor(0x2e, 0x75, 0xb6));
    p.drawPath(house);
    p.setBrush(QColor(0xff, 0xd9, 0x66));
    p.setPen(Qt::NoPen);
    // A door centred under the emblem's middle, then one window on each side of the roof's lower
    // edge.
    p.drawRect(QRectF(c.x() - 0.35 * s, c.y() + 0.3 * s, 0.7 * s, s));
    p.drawRect(QRectF(c.x() - 1.2 * s, c.y() - 0.05 * s, 0.55 * s, 0.5 * s));
    p.drawRect(QRectF(c.x() + 0.65 * s, c.y() - 0.05 * s, 0.55 * s, 0.5 * s));
    p.restore();
}

} // namespace

QPixmap drawStartArtwork(const QSize &size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, size.height());
    bg.setColorAt(0, QColor(0xd6, 0xea, 0xf8));
    bg.setColorAt(0.55, QColor(0xec, 0xf8, 0xff));
    bg.setColorAt(1, QColor(0xc5, 0xdf, 0xf2));
    p.fillRect(pm.rect(), bg);

    const qreal w = size.width();
    // The circle is centred horizontally and ends 190 pixels down, above the title that starts at
    // 215.
    drawEmblem(p, QRectF(w / 2 - 70, 50, 140, 140));

    QFont title(u"Noto Sans Arabic"_s);
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x1f, 0x4e, 0x79));
    p.drawText(QRectF(0, 215, w, 50), Qt::AlignCenter, u"اظهارنامه ماليات بردرآمد اجاره املاک"_s);

    QFont sub(u"Noto Sans Arabic"_s);
    sub.setPixelSize(18);
    p.setFont(sub);
    p.setPen(QColor(0x3a, 0x3a, 0x3a));
    p.drawText(QRectF(0, 270, w, 36), Qt::AlignCenter, u"تهيه، کنترل، چاپ و ارسال الکترونيکي اظهارنامه به نروسا"_s);

    p.setPen(QPen(QColor(0x2e, 0x75, 0xb6, 120), 2));
    // The rule spans the middle three fifths of the width.
    p.drawLine(QPointF(w * 0.2, 320), QPointF(w * 0.8, 320));
    return pm;
}
