/*
 * Provides the drawing steps shared by the declaration's sheets, built on ReportCanvas: three text
 * styles, the page frame, the repeated header, title bars, label/value rows and the draft and
 * signature marks. Labels and titles use styles without perPage, so on a PDF they belong to the
 * sheet's form, which is drawn once. valueStyle sets perPage, so values are drawn on every page.
 * Boxes use the canvas's right-to-left millimetres, so x grows leftwards from the right margin.
 */
#include "report/ReportSheet.h"

#include "report/DeclarationSnapshot.h"
#include "report/ReportArtwork.h"
#include "report/ReportLookups.h"
#include "report/ReportTexts.h"

#include <QPainter>

using namespace Qt::StringLiterals;

SheetTextStyle ReportSheet::labelStyle()
{
    SheetTextStyle s;
    s.size = 7.2;
    s.align = Qt::AlignRight;
    s.color = QColor(0x30, 0x30, 0x30);
    return s;
}

SheetTextStyle ReportSheet::valueStyle()
{
    SheetTextStyle s;
    s.size = 8.0;
    s.align = Qt::AlignHCenter;
    s.color = Qt::black;
    // A value is what the officer reads: it goes onto more lines rather than below this size.
    s.minSize = kMinValuePoints;
    s.perPage = true;
    return s;
}

SheetTextStyle ReportSheet::titleStyle()
{
    SheetTextStyle s;
    s.size = 9.5;
    s.bold = true;
    s.align = Qt::AlignHCenter;
    s.color = Qt::black;
    return s;
}

void ReportSheet::drawPageFrame(const ReportPage &page)
{
    const auto &c = page.canvas;
    // The inner frame sits 0.8 mm inside the outer one on each side, which is why 1.6 mm is taken
    // off its width and height.
    c.frame({0, 0, c.width(), c.height()}, 0.45, QColor(), 1.5);
    c.frame({0.8, 0.8, c.width() - 1.6, c.height() - 1.6}, 0.12, QColor(), 1.0);
}

QString ReportSheet::pageOf(const ReportPage &page)
{
    return ReportTexts::PageOfPattern.toString().arg(page.number).arg(page.count);
}

QString ReportSheet::typeCaption(const DeclarationSnapshot &data)
{
    return ReportLookups::typeCaption(data.text(u"ResField5"), data.code(u"PrintType"));
}

qreal ReportSheet::drawRepeatedHeader(const ReportPage &page)
{
    const auto &c = page.canvas;
    const auto &d = page.data;
    const qreal W = contentWidth(page);
    const qreal y = kInset, h = 6.5;
    const QString name = (d.text(u"TaxPayerFirstName") + u' ' + d.text(u"TaxPayerLastName")).trimmed();
    // The widths are given for a 277 mm content width and scaled to the real one. The first three
    // pairs take 208 units; the last pair, with no label and value width 0, stretches over the
    // remaining 69 units to show page n of m.
    const qreal unit = W / 277.0;
    drawPairs(page, y, h,
        {{ReportTexts::HeaderName.toString(), name, 30 * unit, 70 * unit},
            {ReportTexts::TraceCodeLabel.toString(), d.text(u"TraceCode"), 20 * unit, 38 * unit},
            {ReportTexts::DateSent.toString(), d.text(u"ExportDate"), 20 * unit, 30 * unit},
            {QString(), pageOf(page), 0, 0}},
        valueStyle().withBold());
    // Second line: the form's name at the right, the declaration type at the left.
    const SheetBox below {kInset, y + h, W, 5.5};
    c.text({below.x, below.y, W * 0.6, below.h}, ReportTexts::CoverTitle.toString(),
        labelStyle().withSize(7).coloured(ReportColours::Muted));
    c.text({below.x + W * 0.6, below.y, W * 0.4, below.h}, typeCaption(d),
        titleStyle().withSize(9).aligned(Qt::AlignLeft));
    c.hline(kInset, y + h + below.h + 0.3, W, 0.35);
    // With kInset 3.5, this returns 3.5 + 6.5 + 5.5 + 1.8 = 17.3 mm, which leaves 1.5 mm below the
    // rule drawn at 15.8 mm.
    return y + h + below.h + 1.8;
}

void ReportSheet::drawTitleBar(const ReportPage &page, qreal y, qreal h, const QString &title, qreal x, qreal w)
{
    if (w < 0)
        w = contentWidth(page);
    page.canvas.frame({x, y, w, h}, 0.3, ReportColours::Title);
    page.canvas.text({x, y, w, h}, title, titleStyle());
}

void ReportSheet::drawPairs(
    const ReportPage &page, qreal y, qreal h, std::initializer_list<SheetField> pairs, const SheetTextStyle &value)
{
    const auto &c = page.canvas;
    const qreal end = kInset + contentWidth(page);
    qreal x = kInset;
    for (const SheetField &p : pairs) {
        if (p.labelWidth > 0) {
            c.cell({x, y, p.labelWidth, h}, p.label, labelStyle(), ReportColours::Caption);
            x += p.labelWidth;
        }
        if (p.valueWidth < 0)
            continue;
        // A positive width is clamped to what is left of the row. Once nothing is left, the loop
        // stops and any later pairs are not drawn.
        const qreal w = p.valueWidth > 0 ? std::min(p.valueWidth, end - x) : end - x;
        if (w <= 0)
            break;
        c.cell({x, y, w, h}, p.value, value);
        x += w;
    }
}

void ReportSheet::drawDraftMark(const ReportPage &page, QStringView text)
{
    if (page.data.isSent())
        return;
    page.canvas.diagonal(text.toString(), ReportColours::Watermark, 64);
}

void ReportSheet::drawSignatureMark(const ReportPage &page, const SheetBox &b)
{
    const auto &c = page.canvas;
    const qreal captionH = 5.5;
    const SheetBox art {b.x, b.y, b.w, b.h - captionH};
    c.picture(art, u"certificate mark"_s, ReportArtwork::drawCertificateMark);
    c.text({b.x, b.y + b.h - captionH, b.w, captionH}, ReportTexts::SignedCaption.toString(), titleStyle().withSize(8));
}
