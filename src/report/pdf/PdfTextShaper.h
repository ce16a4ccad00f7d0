#pragma once

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <cairo.h>

#include <memory>
#include <vector>

typedef struct _PangoContext PangoContext;

// One run of text shaped for the PDF: its glyphs from the left end of the run along the
// baseline, and the letters each cluster of glyphs stands for. The letters are kept so that a
// reader of the PDF can search and copy the text as it was typed.
struct PdfShapedRun {
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    QByteArray utf8; // the clusters' letters, cluster by cluster from left to right
    cairo_scaled_font_t *font = nullptr; // one reference held; glyphs of several fonts form several runs
    qreal width = 0;
    bool rightToLeft = false;

    // The same glyphs in the order they are read, the first letter's glyph first; borrows
    // this run's font.
    PdfShapedRun inReadingOrder() const;
};

// Shapes runs of text with pango (HarfBuzz and fontconfig, as the screen does) and keeps the
// result: the same captions recur on every page of a long declaration.
class PdfTextShaper
{
public:
    PdfTextShaper();
    ~PdfTextShaper();
    PdfTextShaper(const PdfTextShaper &) = delete;
    PdfTextShaper &operator=(const PdfTextShaper &) = delete;

    // The pieces of one run of text in a single direction, set in font at pixelSize device
    // dots, in the order they are drawn from left to right.
    const std::vector<PdfShapedRun> &shape(const QString &text, const QFont &font, qreal pixelSize, bool rightToLeft);

private:
    QString familyFor(const QString &text, const QFont &font, bool rightToLeft);

    PangoContext *m_context;
    QHash<QString, QRawFont> m_fonts; // the fonts asked for, to see which letters they have
    QHash<QString, std::shared_ptr<std::vector<PdfShapedRun>>> m_runs;
};
