#pragma once

#include "report/pdf/PdfTextShaper.h"

#include <QBrush>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <cairo.h>

#include <vector>

class PdfDocument;

// QPainter's drawing turned into cairo calls on a PdfDocument: paths, lines and rectangles
// with their pens and brushes, clipping, transforms, images, and text shaped again from its
// letters so that the PDF keeps them.
class PdfPaintEngine : public QPaintEngine
{
public:
    PdfPaintEngine();

    bool begin(QPaintDevice *device) override;
    bool end() override;
    void updateState(const QPaintEngineState &state) override;
    Type type() const override { return QPaintEngine::User; }

    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override;
    void drawRects(const QRectF *rects, int count) override;
    void drawLines(const QLineF *lines, int count) override;
    void drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &source) override;
    void drawImage(const QRectF &r, const QImage &image, const QRectF &source,
        Qt::ImageConversionFlags flags = Qt::AutoColor) override;
    void drawTextItem(const QPointF &p, const QTextItem &item) override;

private:
    struct Clip {
        QPainterPath path;
        QTransform transform;
    };

    void setClip(Qt::ClipOperation operation, const QPainterPath &path, const QTransform &transform);
    // Starts a drawing: page matrix, clip and the painter's transform on the cairo context.
    void prepare();
    void addPath(const QPainterPath &path);
    void setColour(const QColor &colour);
    void fillAndStroke(bool fill, Qt::FillRule rule);
    void stroke();

    PdfDocument *m_doc = nullptr;
    cairo_t *m_cr = nullptr;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    qreal m_opacity = 1;
    bool m_clipEnabled = true;
    std::vector<Clip> m_clips;
    PdfTextShaper m_shaper;
};
