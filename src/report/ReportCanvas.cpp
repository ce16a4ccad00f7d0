#include "report/ReportCanvas.h"

#include "report/pdf/PdfDocument.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <memory>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

// Smallest share of its size a text may shrink to before it is broken into lines.
constexpr qreal kMinSingleLineScale = 0.72;
constexpr qreal kMinWrapScale = 0.5;

QTextOption optionFor(const QString &text, const SheetTextStyle &style, bool wrap)
{
    QTextOption o;
    o.setTextDirection(ReportCanvas::hasRightToLeft(text) ? Qt::RightToLeft : Qt::LeftToRight);
    // The painter runs left to right; absolute alignment keeps "right" on the right.
    o.setAlignment(style.align | Qt::AlignAbsolute
        | ((style.align & Qt::AlignVertical_Mask) ? Qt::Alignment() : Qt::AlignVCenter));
    // Words are kept whole where they can be; a code or number longer than the box is broken
    // where the box ends rather than run over the next cell.
    o.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    return o;
}

// Noto Sans Arabic reserves more than two ems per line for stacked marks the forms never use;
// broken text is set on a tighter pitch, the baseline a little below the middle of each slot.
constexpr qreal kLinePitchEm = 1.45;
constexpr qreal kBaselineEm = 0.98;

// A code or number without blanks is broken after its dashes and slashes, where a reader
// expects its parts to end, rather than wherever the box ends.
QString withBreaks(const QString &text)
{
    if (text.contains(u' '))
        return text;
    QString out;
    out.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if ((text[i] == u'-' || text[i] == u'/') && i + 1 < text.size())
            out += QChar(0x200B);
    }
    return out;
}

qreal emPixels(const QFont &f, const QPaintDevice *device)
{
    return f.pointSizeF() * device->logicalDpiY() / 72.0;
}

// Breaks text into lines of the given width; returns the number of lines.
int breakLines(QTextLayout &layout, qreal width)
{
    int n = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ++n;
    }
    layout.endLayout();
    return n;
}

} // namespace

ReportCanvas::ReportCanvas(QPainter &painter, const QSizeF &printableMm, SheetTextCache &cache)
    : m_painter(painter)
    , m_device(painter.device())
    , m_sizeMm(printableMm)
    , m_dotsPerMm(painter.device()->logicalDpiX() / 25.4)
    , m_cache(cache)
{
}

namespace {

// The parts of one drawing, fed to the fingerprint of a sheet's form as they lie in memory.
void note(QCryptographicHash &h, const QString &text)
{
    h.addData(QByteArrayView(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
    h.addData(QByteArrayView("\0", 1));
}
void note(QCryptographicHash &h, const SheetBox &b)
{
    h.addData(QByteArrayView(reinterpret_cast<const char *>(&b), sizeof b));
}
void note(QCryptographicHash &h, const QColor &c)
{
    const QRgb rgba = c.isValid() ? c.rgba() : 0;
    h.addData(QByteArrayView(reinterpret_cast<const char *>(&rgba), sizeof rgba));
}
template <typename Number> void note(QCryptographicHash &h, Number n)
{
    static_assert(std::is_arithmetic_v<Number>);
    h.addData(QByteArrayView(reinterpret_cast<const char *>(&n), sizeof n));
}

} // namespace

template <typename... Parts> bool ReportCanvas::drawsForm(char kind, const Parts &...parts) const
{
    switch (m_layer) {
    case Layer::Fingerprint:
        m_form.addData(QByteArrayView(&kind, 1));
        (note(m_form, parts), ...);
        return false;
    case Layer::Values: return false;
    default: return true;
    }
}

void ReportCanvas::drawSheet(const std::function<void()> &draw) const
{
    auto *pdf = dynamic_cast<PdfDocument *>(m_device);
    if (!pdf) {
        draw();
        return;
    }
    m_form.reset();
    m_form.addData(QByteArray::number(m_sizeMm.width()) + 'x' + QByteArray::number(m_sizeMm.height()));
    m_layer = Layer::Fingerprint;
    draw();
    const QByteArray key = m_form.result();
    if (!pdf->hasLayer(key)) {
        pdf->beginLayer();
        m_layer = Layer::Form;
        draw();
        pdf->endLayer(key);
    }
    pdf->paintLayer(key);
    m_layer = Layer::Values;
    draw();
    m_layer = Layer::All;
}

void ReportCanvas::picture(
    const SheetBox &b, const QString &id, const std::function<void(QPainter &, const QRectF &)> &paint) const
{
    if (drawsForm('P', b, id))
        paint(m_painter, device(b));
}

QRectF ReportCanvas::device(const SheetBox &b) const
{
    // On whole dots: cells that meet share one edge, and the PDF writes short numbers.
    const qreal left = m_sizeMm.width() - b.x - b.w;
    const qreal l = std::round(px(left)), t = std::round(px(b.y));
    return QRectF(l, t, std::round(px(left + b.w)) - l, std::round(px(b.y + b.h)) - t);
}

QFont ReportCanvas::font(qreal points, bool bold)
{
    QFont f(u"Noto Sans Arabic"_s);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setKerning(true);
    // Whole-dot advances: at the PDF's 600 dpi a glyph moves by a short integer instead of a
    // long fraction, which more than halves the bytes of every page and cannot be seen.
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

bool ReportCanvas::hasRightToLeft(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x0590 && u <= 0x08FF) || (u >= 0xFB1D && u <= 0xFEFC))
            return true;
    }
    return false;
}

SheetTextFit ReportCanvas::fit(
    const QRectF &r, const QString &text, const SheetTextStyle &style, qreal naturalWidth) const
{
    const qreal floor = std::min(style.size, style.minSize > 0 ? style.minSize : style.size * kMinWrapScale);
    // One line, shrunk to the width of the box.
    const qreal shrunk = style.size * r.width() / naturalWidth * 0.98;
    const qreal single = shrunk >= floor ? shrunk : 0;
    // Or broken into lines, at the largest size whose lines fit the height of the box.
    auto wrappedHeight = [&](qreal s) {
        const QFont f = font(s, style.bold);
        QTextLayout layout(withBreaks(text), f, m_device);
        layout.setTextOption(optionFor(text, style, true));
        return breakLines(layout, r.width()) * kLinePitchEm * emPixels(f, m_device);
    };
    qreal wrapped = 0;
    for (qreal s = style.size; s >= floor; s *= 0.94) {
        if (wrappedHeight(s) <= r.height()) {
            wrapped = s;
            break;
        }
    }
    if (wrapped == 0 && single == 0) // too long for the box at any legible size: lines, clipped
        return {floor, true, true};
    // A box that asked for lines gets them before its text shrinks; otherwise lines are kept
    // only when they give a clearly larger text.
    const bool preferLines = style.wrap
        ? wrapped >= single
        : wrapped > single * 1.08 && (single == 0 || single < style.size * kMinSingleLineScale);
    if (wrapped > 0 && preferLines)
        return {wrapped, true};
    return {single, false};
}

void ReportCanvas::text(const SheetBox &b, const QString &text, const SheetTextStyle &style, qreal padding) const
{
    if (text.isEmpty())
        return;
    if (style.perPage ? !drawsValue()
                      : !drawsForm('T', b, text, style.size, style.bold, style.wrap, int(style.align), style.minSize,
                          style.color, padding))
        return;
    const QRectF r = device(b).adjusted(px(padding), px(padding * 0.4), -px(padding), -px(padding * 0.4));
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // The same caption recurs in the same box on every property page: its shaped lines are kept.
    const QString key = text + QChar(0x1F) + QString::number(style.size, 'f', 2) + QChar(style.bold ? u'b' : u'n')
        + QChar(style.wrap ? u'w' : u's') + QString::number(int(style.align)) + u'/' + QString::number(style.minSize)
        + u'|' + QString::number(qRound(r.width())) + u'x' + QString::number(qRound(r.height()));
    SheetTextCache::Entry entry = m_cache.layouts.value(key);
    std::shared_ptr<QTextLayout> &layout = entry.layout;
    if (!layout) {
        auto build = [&](qreal size, bool wrap) {
            auto l = std::make_shared<QTextLayout>(wrap ? withBreaks(text) : text, font(size, style.bold), m_device);
            l->setCacheEnabled(true);
            l->setTextOption(optionFor(text, style, wrap));
            breakLines(*l, r.width());
            return l;
        };
        layout = build(style.size, false);
        const qreal natural = layout->lineCount() == 1 ? layout->lineAt(0).naturalTextWidth() : r.width() * 2;
        if (natural > r.width()) {
            const SheetTextFit f = fit(r, text, style, natural);
            layout = build(f.size, f.wrap);
            entry.clip = f.clip;
        }
        const int n = layout->lineCount();
        const qreal em = emPixels(layout->font(), m_device), pitch = kLinePitchEm * em;
        const qreal total = n * pitch;
        qreal top = 0;
        if (total > r.height())
            top = 0; // what does not fit is cut at the bottom, the start stays readable
        else if (style.align & Qt::AlignBottom)
            top = r.height() - total;
        else if (!(style.align & Qt::AlignTop))
            top = (r.height() - total) / 2;
        for (int i = 0; i < n; ++i) {
            QTextLine line = layout->lineAt(i);
            line.setPosition(QPointF(0, top + i * pitch + kBaselineEm * em - line.ascent()));
        }
        if (m_cache.layouts.size() > 6000)
            m_cache.layouts.clear();
        m_cache.layouts.insert(key, entry);
    }
    if (m_painter.pen().color() != style.color || m_painter.pen().style() != Qt::SolidLine)
        m_painter.setPen(style.color);
    if (!entry.clip) {
        layout->draw(&m_painter, r.topLeft());
        return;
    }
    m_painter.save();
    m_painter.setClipRect(r, Qt::IntersectClip);
    layout->draw(&m_painter, r.topLeft());
    m_painter.restore();
}

void ReportCanvas::frame(const SheetBox &b, qreal penMm, const QColor &fillColour, qreal radiusMm) const
{
    if (!drawsForm('F', b, penMm, fillColour, radiusMm))
        return;
    QPen pen(ReportColours::Line, px(penMm));
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(penMm > 0 ? pen : QPen(Qt::NoPen));
    m_painter.setBrush(fillColour.isValid() ? QBrush(fillColour) : QBrush(Qt::NoBrush));
    if (radiusMm > 0)
        m_painter.drawRoundedRect(device(b), px(radiusMm), px(radiusMm));
    else
        m_painter.drawRect(device(b));
}

void ReportCanvas::fill(const SheetBox &b, const QColor &colour) const
{
    if (!drawsForm('f', b, colour))
        return;
    m_painter.fillRect(device(b), colour);
}

void ReportCanvas::hline(qreal x, qreal y, qreal w, qreal penMm) const
{
    if (!drawsForm('H', x, y, w, penMm))
        return;
    const QRectF r = device({x, y, w, 0});
    m_painter.setPen(QPen(ReportColours::Line, px(penMm)));
    m_painter.drawLine(r.topLeft(), r.topRight());
}

void ReportCanvas::vline(qreal x, qreal y, qreal h, qreal penMm) const
{
    if (!drawsForm('V', x, y, h, penMm))
        return;
    const QRectF r = device({x, y, 0, h});
    m_painter.setPen(QPen(ReportColours::Line, px(penMm)));
    m_painter.drawLine(r.topLeft(), r.bottomLeft());
}

void ReportCanvas::cell(
    const SheetBox &b, const QString &text, const SheetTextStyle &style, const QColor &fillColour) const
{
    frame(b, 0.2, fillColour);
    this->text(b, text, style);
}

void ReportCanvas::diagonal(const QString &text, const QColor &colour, qreal maxPoints) const
{
    if (text.isEmpty())
        return;
    if (!drawsForm('D', text, colour, maxPoints))
        return;
    const qreal w = px(width()), h = px(height());
    const qreal angle = std::atan2(h, w);
    const qreal room = std::hypot(w, h) * 0.78;
    QFont f = font(maxPoints, true);
    const qreal advance = QFontMetricsF(f, m_device).horizontalAdvance(text);
    if (advance > room)
        f.setPointSizeF(maxPoints * room / advance);
    const qreal lineHeight = QFontMetricsF(f, m_device).height();

    m_painter.save();
    m_painter.translate(w / 2, h / 2);
    // Rising from the lower left to the upper right, the way a stamp is put across a form.
    m_painter.rotate(-angle * 180.0 / M_PI);
    m_painter.setFont(f);
    m_painter.setPen(colour);
    QTextOption o;
    o.setTextDirection(hasRightToLeft(text) ? Qt::RightToLeft : Qt::LeftToRight);
    o.setAlignment(Qt::AlignCenter);
    o.setWrapMode(QTextOption::NoWrap);
    m_painter.drawText(QRectF(-room / 2, -lineHeight, room, 2 * lineHeight), text, o);
    m_painter.restore();
}
