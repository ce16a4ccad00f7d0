/*
 * Streams a PDF made by cairo into a QIODevice and acts as the QPaintDevice that PdfPaintEngine
 * draws on. The constructor sets up an A4 portrait PDF surface whose bytes pass through writeTo,
 * which records a short write in m_writeFailed, and failed() combines that flag with the cairo
 * status. Layout changes wait in m_next and reach the surface only when no painter is active or at
 * newPage(), so the page in progress keeps m_layout. Layers are recording surfaces stored by key
 * and replayed onto pages, and finish() flushes the PDF.
 */
#include "report/pdf/PdfDocument.h"

#include "report/pdf/PdfPaintEngine.h"

#include <QIODevice>

#include <cairo-pdf.h>

#include <climits>

namespace {

// cairo calls this for each chunk of output, with the constructor's m_closure pair as closure: the
// device and the failure flag.
cairo_status_t writeTo(void *closure, const unsigned char *data, unsigned int length)
{
    auto *doc = static_cast<std::pair<QIODevice *, bool *> *>(closure);
    // A partial write sets the flag and reports a write error to cairo, so failed() returns true
    // from then on.
    if (doc->first->write(reinterpret_cast<const char *>(data), length) != qint64(length)) {
        *doc->second = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

PdfDocument::PdfDocument(QIODevice *out)
    : m_out(out)
    , m_layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())
    , m_next(m_layout)
    , m_engine(std::make_unique<PdfPaintEngine>())
{
    // The stream callback keeps a pointer to its closure for the surface's lifetime.
    m_closure = {m_out, &m_writeFailed};
    const QSizeF pt = m_layout.fullRect(QPageLayout::Point).size();
    // Sizes are in PDF points, so A4 gives about 595 by 842.
    m_surface = cairo_pdf_surface_create_for_stream(writeTo, &m_closure, pt.width(), pt.height());
    m_cairo = cairo_create(m_surface);
}

// Each unfinished layer and stored recording is released before the page context, and the PDF
// surface goes last.
PdfDocument::~PdfDocument()
{
    if (m_layer)
        cairo_destroy(m_layer);
    for (cairo_surface_t *s : std::as_const(m_layers))
        cairo_surface_destroy(s);
    cairo_destroy(m_cairo);
    cairo_surface_destroy(m_surface);
}

void PdfDocument::setTitle(const QString &title)
{
    cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_TITLE, title.toUtf8().constData());
}

void PdfDocument::setCreator(const QString &creator)
{
    cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATOR, creator.toUtf8().constData());
}

void PdfDocument::setPageLayout(const QPageLayout &layout)
{
    m_next = layout;
    // While a painter is active, the new layout waits in m_next until newPage().
    if (!paintingActive())
        applyPageSize();
}

void PdfDocument::setPageOrientation(QPageLayout::Orientation orientation)
{
    m_next.setOrientation(orientation);
    if (!paintingActive())
        applyPageSize();
}

void PdfDocument::applyPageSize()
{
    // cairo takes a page size only before anything is drawn on the page: a page being drawn
    // keeps its layout, the next one takes the new one.
    m_layout = m_next;
    const QSizeF pt = m_layout.fullRect(QPageLayout::Point).size();
    cairo_pdf_surface_set_size(m_surface, pt.width(), pt.height());
}

bool PdfDocument::newPage()
{
    // The page is ended first so that the pending layout sizes the page that follows, not the one
    // just drawn.
    cairo_show_page(m_cairo);
    applyPageSize();
    return !failed();
}

void PdfDocument::beginLayer()
{
    const QSizeF pt = m_layout.fullRect(QPageLayout::Point).size();
    const cairo_rectangle_t extents {0, 0, pt.width(), pt.height()};
    // The recording covers the full page in points. The context takes its own reference, so
    // dropping this one leaves the surface owned by m_layer.
    cairo_surface_t *surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    m_layer = cairo_create(surface);
    cairo_surface_destroy(surface);
}

void PdfDocument::endLayer(const QByteArray &key)
{
    // The extra reference keeps the recording alive once its context is gone, and the hash owns it
    // from here. A key used again releases the older recording.
    cairo_surface_t *surface = cairo_surface_reference(cairo_get_target(m_layer));
    cairo_destroy(m_layer);
    m_layer = nullptr;
    if (cairo_surface_t *old = m_layers.value(key))
        cairo_surface_destroy(old);
    m_layers.insert(key, surface);
}

void PdfDocument::paintLayer(const QByteArray &key)
{
    cairo_surface_t *surface = m_layers.value(key);
    if (!surface)
        return;
    cairo_save(m_cairo);
    // The recording was drawn with the page matrix already applied by prepare(), so it is replayed
    // at its own coordinates.
    cairo_identity_matrix(m_cairo);
    cairo_set_source_surface(m_cairo, surface, 0, 0);
    cairo_paint(m_cairo);
    cairo_restore(m_cairo);
}

bool PdfDocument::failed() const
{
    // cairo statuses are sticky, so a failure at any point stays reported.
    return m_writeFailed || cairo_status(m_cairo) != CAIRO_STATUS_SUCCESS
        || cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS;
}

bool PdfDocument::finish()
{
    // Finishing flushes the remaining output through writeTo, so a write error at the very end
    // still shows in failed().
    cairo_surface_finish(m_surface);
    return !failed();
}

QPaintEngine *PdfDocument::paintEngine() const
{
    return m_engine.get();
}

cairo_matrix_t PdfDocument::pageMatrix() const
{
    const QRectF paint = m_layout.paintRect(QPageLayout::Point);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, paint.left(), paint.top());
    // At 600 dots an inch, one dot is 72 / 600 = 0.12 points. With 10 mm margins, the origin moves
    // about 28.3 points right and down.
    cairo_matrix_scale(&m, 72.0 / kResolution, 72.0 / kResolution);
    return m;
}

int PdfDocument::metric(PaintDeviceMetric metric) const
{
    const QRectF mm = m_layout.paintRect(QPageLayout::Millimeter);
    switch (metric) {
    // With no margins, A4's 210 mm gives 210 × 600 / 25.4 ≈ 4961 dots, and 297 mm gives 7016.
    case PdmWidth: return qRound(mm.width() * kResolution / 25.4);
    case PdmHeight: return qRound(mm.height() * kResolution / 25.4);
    case PdmWidthMM: return qRound(mm.width());
    case PdmHeightMM: return qRound(mm.height());
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return kResolution;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
    }
}
