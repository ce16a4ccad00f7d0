#pragma once

#include <QImage>
#include <QString>

class QPainter;
class QRectF;

// The trace code as a Code 128 bar code. A code of digits only is encoded in code set C (two
// digits per symbol, which keeps a twelve-digit code short enough for the tax office box).
class Code128Barcode
{
public:
    // An empty bar code (nothing to draw) with the reason in error() when text cannot be encoded.
    explicit Code128Barcode(const QString &text);

    bool isValid() const { return !m_image.isNull(); }
    QString error() const { return m_error; }
    // One pixel per module, one row: black bars on white.
    const QImage &image() const { return m_image; }
    int modules() const { return m_image.width(); }

    // Stretches the bars over r without smoothing, so every edge stays sharp in print.
    void draw(QPainter &painter, const QRectF &r) const;

    // A scanner finds the symbol only with this many blank modules on either side of the bars.
    static constexpr int kQuietModules = 10;
    // Where the bars go in a box: centred, each module as wide as the box allows up to
    // maxModule, with at least kQuietModules blank modules between the bars and either side of
    // the box (one more to keep clear of the box's frame line). Any unit, as long as it is one.
    QRectF barsIn(const QRectF &box, qreal maxModule) const;

private:
    QImage m_image;
    QString m_error;
};
