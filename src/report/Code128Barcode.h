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

private:
    QImage m_image;
    QString m_error;
};
