#include "report/pdf/PdfTextShaper.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype kMaxCachedTexts = 20000;

// One pango run: its glyphs from x, grouped into clusters with the letters of each.
PdfShapedRun takeRun(const char *text, const PangoGlyphItem *run, qreal x)
{
    const PangoItem *item = run->item;
    const PangoGlyphString *gs = run->glyphs;
    const bool rtl = item->analysis.level % 2 == 1;
    const int itemEnd = item->offset + item->length;
    PdfShapedRun out;
    out.font = cairo_scaled_font_reference(pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->analysis.font)));
    qreal gx = 0;
    for (int i = 0; i < gs->num_glyphs;) {
        const int start = gs->log_clusters[i];
        int glyphs = 0;
        int j = i;
        for (; j < gs->num_glyphs && gs->log_clusters[j] == start; ++j) {
            const PangoGlyphInfo &g = gs->glyphs[j];
            if (!(g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) && g.glyph != PANGO_GLYPH_EMPTY) {
                out.glyphs.push_back({g.glyph, x + gx + qreal(g.geometry.x_offset) / PANGO_SCALE,
                    qreal(g.geometry.y_offset) / PANGO_SCALE});
                ++glyphs;
            }
            gx += qreal(g.geometry.width) / PANGO_SCALE;
        }
        // The cluster's letters end where the next cluster in the text begins.
        int end = itemEnd;
        for (int k = 0; k < gs->num_glyphs; ++k) {
            const int c = item->offset + gs->log_clusters[k];
            if (c > item->offset + start && c < end)
                end = c;
        }
        const char *from = text + item->offset + start, *to = text + end;
        // Glyphs go left to right; a viewer reads the letters of each glyph the same way and
        // puts right-to-left text in order itself, so the letters of a ligature (lam-alef)
        // are given in the order they are seen.
        const qsizetype before = out.utf8.size();
        if (rtl) {
            for (const char *p = to; p > from;) {
                const char *q = g_utf8_prev_char(p);
                out.utf8.append(q, p - q);
                p = q;
            }
        } else {
            out.utf8.append(from, to - from);
        }
        out.clusters.push_back({int(out.utf8.size() - before), glyphs});
        i = j;
    }
    out.width = gx;
    out.rightToLeft = rtl;
    return out;
}

// The font Qt set the run in: where the chosen font lacks a letter (brackets in Noto Sans
// Arabic) both pick a replacement, not always the same one, and the run must keep Qt's widths.
// Qt picks the replacement for the script around the run, so a right-to-left run is looked up
// between Arabic letters. (Only for runs with a letter the font lacks: laying out is slow.)
QString familyUsedByQt(const QString &text, const QFont &font, bool rightToLeft)
{
    const QString alef(QChar(0x0627));
    QTextLayout layout(rightToLeft ? alef + text + alef : text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        if (family != font.family())
            return family;
    }
    return font.family();
}

} // namespace

PdfShapedRun PdfShapedRun::inReadingOrder() const
{
    PdfShapedRun out;
    out.font = font; // borrowed: the copy lives only while this run is drawn
    out.width = width;
    out.rightToLeft = rightToLeft;
    if (!rightToLeft) {
        out.glyphs = glyphs;
        out.clusters = clusters;
        out.utf8 = utf8;
        return out;
    }
    // Clusters from the right end; each cluster's letters back in the order they were typed.
    qsizetype textEnd = utf8.size(), glyphEnd = qsizetype(glyphs.size());
    for (auto c = clusters.rbegin(); c != clusters.rend(); ++c) {
        const qsizetype textStart = textEnd - c->num_bytes, glyphStart = glyphEnd - c->num_glyphs;
        const char *from = utf8.constData() + textStart, *to = utf8.constData() + textEnd;
        for (const char *p = to; p > from;) {
            const char *q = g_utf8_prev_char(p);
            out.utf8.append(q, p - q);
            p = q;
        }
        for (qsizetype g = glyphEnd; g > glyphStart; --g)
            out.glyphs.push_back(glyphs[size_t(g - 1)]);
        out.clusters.push_back(*c);
        textEnd = textStart;
        glyphEnd = glyphStart;
    }
    return out;
}

PdfTextShaper::PdfTextShaper()
    : m_context(pango_font_map_create_context(pango_cairo_font_map_get_default()))
{
    // Sizes are given in device dots; outlines unhinted, as a vector page wants them.
    pango_cairo_context_set_resolution(m_context, 72);
    pango_context_set_round_glyph_positions(m_context, false);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(m_context, options);
    cairo_font_options_destroy(options);
}

QString PdfTextShaper::familyFor(const QString &text, const QFont &font, bool rightToLeft)
{
    const QString key = font.family() + QChar(font.bold() ? u'b' : u'n');
    auto found = m_fonts.find(key);
    if (found == m_fonts.end())
        found = m_fonts.insert(key, QRawFont::fromFont(font));
    const bool inFont
        = std::all_of(text.begin(), text.end(), [&](QChar c) { return c.isSpace() || found->supportsCharacter(c); });
    return inFont ? font.family() : familyUsedByQt(text, font, rightToLeft);
}

PdfTextShaper::~PdfTextShaper()
{
    m_runs.clear();
    g_object_unref(m_context);
}

static void releaseRuns(std::vector<PdfShapedRun> *runs)
{
    for (PdfShapedRun &r : *runs)
        cairo_scaled_font_destroy(r.font);
    delete runs;
}

const std::vector<PdfShapedRun> &PdfTextShaper::shape(
    const QString &text, const QFont &font, qreal pixelSize, bool rightToLeft)
{
    const QString key = text + QChar(0x1F) + font.family() + QChar(font.bold() ? u'b' : u'n')
        + QString::number(pixelSize, 'f', 2) + QChar(rightToLeft ? u'r' : u'l');
    if (auto found = m_runs.constFind(key); found != m_runs.constEnd())
        return **found;

    const QByteArray utf8 = text.toUtf8();
    pango_context_set_base_dir(m_context, rightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
    PangoLayout *layout = pango_layout_new(m_context);
    pango_layout_set_auto_dir(layout, false);
    PangoFontDescription *desc = pango_font_description_new();
    pango_font_description_set_family(desc, familyFor(text, font, rightToLeft).toUtf8().constData());
    pango_font_description_set_weight(desc, font.bold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(desc, pixelSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, utf8.constData(), int(utf8.size()));

    std::shared_ptr<std::vector<PdfShapedRun>> runs(new std::vector<PdfShapedRun>, releaseRuns);
    if (PangoLayoutLine *line = pango_layout_get_line_readonly(layout, 0)) {
        qreal x = 0;
        for (GSList *l = line->runs; l; l = l->next) {
            runs->push_back(takeRun(utf8.constData(), static_cast<PangoGlyphItem *>(l->data), x));
            x += runs->back().width;
        }
    }
    g_object_unref(layout);
    if (m_runs.size() >= kMaxCachedTexts)
        m_runs.clear();
    return **m_runs.insert(key, runs);
}
