#pragma once

#include <QByteArray>
#include <QHash>
#include <QPageLayout>
#include <QPageRanges>
#include <QPaintDevice>
#include <QString>

#include <cairo.h>

#include <memory>
#include <utility>

class QIODevice;
class PdfPaintEngine;

// A PDF written by cairo, painted on with QPainter like Qt's own PDF writer: the origin is the
// top-left corner of the page's printable area and the resolution is 600 dots an inch. Text
// is shaped by pango and keeps its letters, so the PDF can be searched and copied; glyphs are
// set in runs and fonts embedded as subsets, which keeps long documents small.
class PdfDocument : public QPaintDevice
{
public:
    static constexpr int kResolution = 600;

    explicit PdfDocument(QIODevice *out);
    ~PdfDocument() override;
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    void setTitle(const QString &title);
    void setCreator(const QString &creator);

    // The layout of the page being drawn; set before painting starts or for the next page.
    QPageLayout pageLayout() const { return m_next; }
    void setPageLayout(const QPageLayout &layout);
    void setPageOrientation(QPageLayout::Orientation orientation);
    // The pages to write, numbered in the whole document; empty: all.
    QPageRanges pageRanges() const { return m_ranges; }
    void setPageRanges(const QPageRanges &ranges) { m_ranges = ranges; }
    // Ends the page and starts the next one in the current page layout.
    bool newPage();

    // Ends the document; false when writing failed at any point.
    bool finish();
    bool failed() const;

    QPaintEngine *paintEngine() const override;

    // A layer drawn once and shown on many pages (the form of a sheet, without its values):
    // the PDF holds it once. Drawing between beginLayer() and endLayer() goes into the layer.
    bool hasLayer(const QByteArray &key) const { return m_layers.contains(key); }
    void beginLayer();
    void endLayer(const QByteArray &key);
    void paintLayer(const QByteArray &key);

    // Where drawing goes now: the page or the layer being drawn.
    cairo_t *cairo() const { return m_layer ? m_layer : m_cairo; }
    // Device dots of the printable area to PDF points on the page.
    cairo_matrix_t pageMatrix() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    void applyPageSize();

    QIODevice *m_out;
    bool m_writeFailed = false;
    std::pair<QIODevice *, bool *> m_closure;
    QPageLayout m_layout; // of the page being drawn
    QPageLayout m_next; // of the next page
    QPageRanges m_ranges;
    cairo_surface_t *m_surface = nullptr;
    cairo_t *m_cairo = nullptr;
    cairo_t *m_layer = nullptr;
    QHash<QByteArray, cairo_surface_t *> m_layers;
    std::unique_ptr<PdfPaintEngine> m_engine;
};
