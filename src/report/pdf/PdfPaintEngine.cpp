/*
 * Turns QPainter calls into cairo drawing on a PdfDocument. updateState() only records the pen,
 * brush, transform, opacity and clips. Each draw call starts with prepare(), which saves the state
 * of whatever the document draws to now (page or layer) and applies the page matrix, every stored
 * clip in its own transform, and the painter's transform; each call ends with cairo_restore, so no
 * state carries over. Paths go through addPath() and are filled with the brush and stroked with
 * the pen. Images are copied into cairo surfaces carrying a content id, and text is reshaped by
 * PdfTextShaper and spread over the width Qt laid out.
 */
#include "report/pdf/PdfPaintEngine.h"

#include "report/pdf/PdfDocument.h"

#include <QCryptographicHash>
#include <QImage>
#include <QPixmap>
#include <QTextItem>

#include <cstring>

namespace {

// Qt's flat cap and any other value give butt, which ends the line exactly at its endpoint.
cairo_line_cap_t capOf(Qt::PenCapStyle cap)
{
    switch (cap) {
    case Qt::SquareCap: return CAIRO_LINE_CAP_SQUARE;
    case Qt::RoundCap: return CAIRO_LINE_CAP_ROUND;
    default: return CAIRO_LINE_CAP_BUTT;
    }
}

cairo_line_join_t joinOf(Qt::PenJoinStyle join)
{
    switch (join) {
    case Qt::BevelJoin: return CAIRO_LINE_JOIN_BEVEL;
    case Qt::RoundJoin: return CAIRO_LINE_JOIN_ROUND;
    default: return CAIRO_LINE_JOIN_MITER;
    }
}

cairo_matrix_t cairoMatrix(const QTransform &t)
{
    cairo_matrix_t m;
    // Both matrices map x' = m11·x + m21·y + dx and y' = m12·x + m22·y + dy. cairo's xx, yx, xy,
    // yy take m11, m12, m21, m22 in that order.
    cairo_matrix_init(&m, t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy());
    return m;
}

// A copy owned by cairo: the PDF surface writes images out later than the painter's call.
// Equal pictures carry the same id, so a picture repeated on many pages is written once.
cairo_surface_t *cairoImage(const QImage &source)
{
    const bool alpha = source.hasAlphaChannel();
    // Qt's 32-bit formats use the same pixel layout as cairo's ARGB32 and RGB24, where RGB24
    // ignores the top byte. This lets rows be copied byte for byte.
    const QImage img = source.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    cairo_surface_t *s
        = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, img.width(), img.height());
    // cairo requires a flush before writing its pixels directly, and the mark_dirty call after.
    cairo_surface_flush(s);
    unsigned char *data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Rows are copied one at a time because cairo's stride can differ from the QImage's. Each row
    // holds width × 4 bytes.
    const size_t row = size_t(img.width()) * 4;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < img.height(); ++y) {
        std::memcpy(data + size_t(y) * size_t(stride), img.constScanLine(y), row);
        hash.addData(QByteArrayView(img.constScanLine(y), qsizetype(row)));
    }
    cairo_surface_mark_dirty(s);
    // The width is part of the hash, so equal bytes cut into rows of another width give another
    // id. For example, 2×8 and 4×4 pictures with the same bytes differ.
    hash.addData(QByteArray::number(img.width()));
    // cairo keeps the pointer it is given, so the id lives on the heap until the lambda frees it
    // with the mime data.
    auto *id = new QByteArray(hash.result().toHex());
    cairo_surface_set_mime_data(
        s, CAIRO_MIME_TYPE_UNIQUE_ID, reinterpret_cast<const unsigned char *>(id->constData()), id->size(),
        [](void *p) { delete static_cast<QByteArray *>(p); }, id);
    return s;
}

} // namespace

// With every feature claimed, QPainter hands each drawing to this engine as it is, without
// emulating anything.
PdfPaintEngine::PdfPaintEngine()
    : QPaintEngine(QPaintEngine::AllFeatures)
{
}

// The device must be a PdfDocument. State left by an earlier painter is reset, and a document
// whose output has already failed refuses to begin.
bool PdfPaintEngine::begin(QPaintDevice *device)
{
    m_doc = static_cast<PdfDocument *>(device);
    m_cr = m_doc->cairo();
    m_clips.clear();
    m_clipEnabled = true;
    m_transform = QTransform();
    m_opacity = 1;
    return !m_doc->failed();
}

// Ending the painter finishes the whole PDF, so one painter session makes the document. The result
// is false if any write failed.
bool PdfPaintEngine::end()
{
    const bool ok = m_doc->finish();
    m_doc = nullptr;
    m_cr = nullptr;
    return ok;
}

void PdfPaintEngine::updateState(const QPaintEngineState &state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyPen)
        m_pen = state.pen();
    if (flags & DirtyBrush)
        m_brush = state.brush();
    if (flags & DirtyTransform)
        m_transform = state.transform();
    if (flags & DirtyOpacity)
        m_opacity = state.opacity();
    if (flags & DirtyClipEnabled)
        m_clipEnabled = state.isClipEnabled();
    // Each clip keeps the transform in force when it was set, so a later transform change does not
    // move it. Regions are turned into paths first.
    if (flags & DirtyClipPath)
        setClip(state.clipOperation(), state.clipPath(), state.transform());
    if (flags & DirtyClipRegion) {
        QPainterPath path;
        path.addRegion(state.clipRegion());
        setClip(state.clipOperation(), path, state.transform());
    }
}

void PdfPaintEngine::setClip(Qt::ClipOperation operation, const QPainterPath &path, const QTransform &transform)
{
    // ReplaceClip drops earlier clips and adds the new one, IntersectClip adds to the list, and
    // NoClip only clears. For example, Replace A then Intersect B keeps [A, B].
    if (operation != Qt::IntersectClip)
        m_clips.clear();
    if (operation != Qt::NoClip)
        m_clips.push_back({path, transform});
}

void PdfPaintEngine::prepare()
{
    // The target is taken again on every drawing because beginLayer() and endLayer() switch
    // between the page and a layer.
    m_cr = m_doc->cairo();
    cairo_save(m_cr);
    const cairo_matrix_t page = m_doc->pageMatrix();
    if (m_clipEnabled) {
        for (const Clip &c : m_clips) {
            // Each clip is built in page coordinates under its own transform. cairo_clip
            // intersects it with the earlier clips and clears the path for the next one.
            cairo_set_matrix(m_cr, &page);
            const cairo_matrix_t t = cairoMatrix(c.transform);
            cairo_transform(m_cr, &t);
            addPath(c.path);
            cairo_set_fill_rule(
                m_cr, c.path.fillRule() == Qt::WindingFill ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
            cairo_clip(m_cr);
        }
    }
    // The matrix is reset so the painter's transform builds on the page matrix, not on the last
    // clip's transform.
    cairo_set_matrix(m_cr, &page);
    const cairo_matrix_t t = cairoMatrix(m_transform);
    cairo_transform(m_cr, &t);
}

void PdfPaintEngine::addPath(const QPainterPath &path)
{
    QPointF start;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element &e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            cairo_move_to(m_cr, e.x, e.y);
            // The start is remembered so a subpath that comes back to it can be recognised.
            start = e;
            break;
        case QPainterPath::LineToElement: {
            // A subpath that comes back to its start is closed, so its corner is joined.
            const bool last = i + 1 == path.elementCount() || path.elementAt(i + 1).isMoveTo();
            // A rectangle made of a moveTo and four lineTos, the last ending at the start, becomes
            // a close_path instead of a fifth line.
            if (last && QPointF(e) == start && i > 0)
                cairo_close_path(m_cr);
            else
                cairo_line_to(m_cr, e.x, e.y);
            break;
        }
        case QPainterPath::CurveToElement: {
            // A cubic is a CurveToElement followed by two CurveToDataElements, holding the second
            // control point and the end point. The loop skips both.
            const QPainterPath::Element &c2 = path.elementAt(i + 1), &to = path.elementAt(i + 2);
            cairo_curve_to(m_cr, e.x, e.y, c2.x, c2.y, to.x, to.y);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement: break;
        }
    }
}

void PdfPaintEngine::setColour(const QColor &colour)
{
    // Painter opacity multiplies the colour's own alpha, so 50% opacity on a colour with alpha 0.8
    // draws at 0.4.
    cairo_set_source_rgba(m_cr, colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF() * m_opacity);
}

void PdfPaintEngine::stroke()
{
    if (m_pen.style() == Qt::NoPen) {
        // The path is cleared so it does not carry into the next drawing.
        cairo_new_path(m_cr);
        return;
    }
    setColour(m_pen.color());
    qreal width = m_pen.widthF();
    // A zero-width pen is drawn as one device dot (0.12 points), as a hairline.
    if (width <= 0 || m_pen.isCosmetic()) {
        // A cosmetic pen keeps its width in device dots whatever the transform.
        const cairo_matrix_t page = m_doc->pageMatrix();
        // The path already sits in device space, so changing the matrix here only changes how the
        // width and dashes are measured.
        cairo_set_matrix(m_cr, &page);
        width = width <= 0 ? 1 : width;
    }
    cairo_set_line_width(m_cr, width);
    cairo_set_line_cap(m_cr, capOf(m_pen.capStyle()));
    cairo_set_line_join(m_cr, joinOf(m_pen.joinStyle()));
    cairo_set_miter_limit(m_cr, m_pen.miterLimit());
    if (m_pen.style() != Qt::SolidLine) {
        std::vector<double> dashes;
        // Qt gives dash lengths in pen widths. For example, DashLine's 4, 2 with a 3-dot pen gives
        // dashes of 12 and gaps of 6 dots.
        for (qreal d : m_pen.dashPattern())
            dashes.push_back(d * width);
        cairo_set_dash(m_cr, dashes.data(), int(dashes.size()), m_pen.dashOffset() * width);
    }
    cairo_stroke(m_cr);
}

void PdfPaintEngine::fillAndStroke(bool fill, Qt::FillRule rule)
{
    if (fill && m_brush.style() != Qt::NoBrush) {
        setColour(m_brush.color());
        cairo_set_fill_rule(m_cr, rule == Qt::WindingFill ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        // The path is preserved so the stroke that follows outlines the same shape.
        cairo_fill_preserve(m_cr);
    }
    stroke();
}

void PdfPaintEngine::drawPath(const QPainterPath &path)
{
    prepare();
    addPath(path);
    fillAndStroke(true, path.fillRule());
    cairo_restore(m_cr);
}

void PdfPaintEngine::drawPolygon(const QPointF *points, int count, PolygonDrawMode mode)
{
    if (count < 2)
        return;
    prepare();
    cairo_move_to(m_cr, points[0].x(), points[0].y());
    for (int i = 1; i < count; ++i)
        cairo_line_to(m_cr, points[i].x(), points[i].y());
    // Polyline mode leaves the path open and unfilled. The other modes close it and fill it by the
    // odd-even or winding rule.
    if (mode != PolylineMode)
        cairo_close_path(m_cr);
    fillAndStroke(mode != PolylineMode, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    cairo_restore(m_cr);
}

void PdfPaintEngine::drawRects(const QRectF *rects, int count)
{
    prepare();
    for (int i = 0; i < count; ++i)
        cairo_rectangle(m_cr, rects[i].x(), rects[i].y(), rects[i].width(), rects[i].height());
    // All rectangles share one path filled by winding, so overlapping ones fill as one area
    // instead of cutting holes.
    fillAndStroke(true, Qt::WindingFill);
    cairo_restore(m_cr);
}

void PdfPaintEngine::drawLines(const QLineF *lines, int count)
{
    prepare();
    for (int i = 0; i < count; ++i) {
        cairo_move_to(m_cr, lines[i].x1(), lines[i].y1());
        cairo_line_to(m_cr, lines[i].x2(), lines[i].y2());
    }
    // Lines are only stroked, and the brush plays no part.
    stroke();
    cairo_restore(m_cr);
}

void PdfPaintEngine::drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &source)
{
    drawImage(r, pixmap.toImage(), source);
}

void PdfPaintEngine::drawImage(const QRectF &r, const QImage &image, const QRectF &source, Qt::ImageConversionFlags)
{
    // The source is widened to whole pixels and cut to the image. For example, a source of (−5, 0,
    // 20, 10) on a 10×10 image keeps (0, 0, 10, 10).
    const QRect part = source.toAlignedRect().intersected(image.rect());
    if (part.isEmpty() || r.isEmpty())
        return;
    // Only the part in use is copied, so the PDF holds no pixels outside it.
    cairo_surface_t *img = cairoImage(part == image.rect() ? image : image.copy(part));
    prepare();
    cairo_translate(m_cr, r.x(), r.y());
    // One pixel of the part fills r.width / part.width dots, so a 100-pixel part in a 300-dot
    // rectangle is drawn at 3 dots per pixel.
    cairo_scale(m_cr, r.width() / part.width(), r.height() / part.height());
    cairo_set_source_surface(m_cr, img, 0, 0);
    // Bars and small pictures keep hard edges rather than being smoothed by the viewer.
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(m_cr, 0, 0, part.width(), part.height());
    cairo_fill(m_cr);
    cairo_restore(m_cr);
    cairo_surface_destroy(img);
}

void PdfPaintEngine::drawTextItem(const QPointF &p, const QTextItem &item)
{
    const QString text = item.text();
    if (text.isEmpty())
        return;
    const QFont font = item.font();
    // Point sizes become device dots, so a 10 pt font gives 10 × 600 / 72 ≈ 83.3 dots.
    const qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * PdfDocument::kResolution / 72.0;
    const bool rtl = item.renderFlags() & QTextItem::RightToLeft;
    // The runs belong to the shaper's cache and stay valid here, since nothing else is shaped
    // before they are drawn.
    const std::vector<PdfShapedRun> &runs = m_shaper.shape(text, font, pixels, rtl);
    if (runs.empty())
        return;
    qreal shaped = 0;
    for (const PdfShapedRun &r : runs)
        shaped += r.width;
    // The run fills the room the layout gave it, so it meets its neighbours as on screen: the
    // two shapers differ by a percent or so (hinting, a fallback font for a bracket), and the
    // glyphs are spaced to make up for it, each kept in the middle of its share.
    qreal scale = shaped > 0 ? item.width() / shaped : 1;
    qreal x0 = p.x();
    int count = 0;
    for (const PdfShapedRun &r : runs)
        count += int(r.glyphs.size());
    // A difference of more than a quarter either way, or a run with no glyphs, is drawn at pango's
    // width. A right-to-left run is then aligned to the right end: if Qt gives 120 dots and pango
    // 100, the run moves 20 dots right.
    if (scale < 0.8 || scale > 1.25 || count == 0) {
        // Something else than a small difference: the run keeps the end it starts from.
        scale = 1;
        x0 += rtl ? item.width() - shaped : 0;
    } else {
        // For example, if Qt gives 101 dots and pango 100 over 10 glyphs, scale is 1.01 and the
        // run moves right 0.05 dots, which is half of each glyph's 0.1-dot share.
        x0 += (scale - 1) * shaped / count / 2;
    }

    prepare();
    setColour(m_pen.color());
    // Turned text (the draft mark) is read glyph by glyph in the order it is written, so it is
    // written in the order it is read; level text in the order of its glyphs on the line,
    // which is what viewers put back into reading order.
    const bool turned = m_transform.type() > QTransform::TxScale;
    std::vector<cairo_glyph_t> glyphs;
    auto show = [&](const PdfShapedRun &r) {
        glyphs.assign(r.glyphs.begin(), r.glyphs.end());
        for (cairo_glyph_t &g : glyphs) {
            // Glyph x positions count from the start of the text, so scaling them spreads the
            // glyphs over Qt's width, and the y offsets sit on the baseline p.y().
            g.x = x0 + g.x * scale;
            g.y += p.y();
        }
        cairo_set_scaled_font(m_cr, r.font);
        // Clusters tie each group of glyphs to its UTF-8 bytes. Flag 0 means both run forward
        // together.
        cairo_show_text_glyphs(m_cr, r.utf8.constData(), int(r.utf8.size()), glyphs.data(), int(glyphs.size()),
            r.clusters.data(), int(r.clusters.size()), cairo_text_cluster_flags_t(0));
    };
    if (!turned) {
        for (const PdfShapedRun &r : runs)
            show(r);
    } else if (rtl) {
        // Turned right-to-left text is written from the last run, each run turned into reading
        // order, so the letters come out in the order they are read.
        for (auto r = runs.rbegin(); r != runs.rend(); ++r)
            show(r->inReadingOrder());
    } else {
        for (const PdfShapedRun &r : runs)
            show(r.inReadingOrder());
    }
    // Restoring drops the clip, matrix and source set for this text, matching the save in
    // prepare().
    cairo_restore(m_cr);
}
