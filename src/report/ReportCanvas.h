#pragma once

#include <QColor>
#include <QCryptographicHash>
#include <QFont>
#include <QHash>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;
class QRectF;

// A box on the sheet in millimetres, measured from the top-right corner of the printable area:
// the form reads right to left, so x is the distance of the box's right edge from the right
// margin and boxes are laid out by adding widths.
struct SheetBox {
    qreal x = 0;
    qreal y = 0;
    qreal w = 0;
    qreal h = 0;
    SheetBox inset(qreal d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

struct SheetTextStyle {
    qreal size = 8.0; // points
    bool bold = false;
    Qt::Alignment align = Qt::AlignRight; // absolute: right is where Persian text starts
    bool wrap = false; // break into lines; else one line, shrunk to fit
    QColor color = QColor(0x20, 0x20, 0x20);
    // Smallest size a long text may shrink to; 0: half its size. What does not fit at it is
    // broken into lines and cut at the box.
    qreal minSize = 0;
    // Differs from page to page of a sheet (values, page numbers); the rest is the sheet's form.
    bool perPage = false;

    SheetTextStyle withSize(qreal s) const
    {
        SheetTextStyle t = *this;
        t.size = s;
        return t;
    }
    SheetTextStyle withBold(bool b = true) const
    {
        SheetTextStyle t = *this;
        t.bold = b;
        return t;
    }
    SheetTextStyle aligned(Qt::Alignment a) const
    {
        SheetTextStyle t = *this;
        t.align = a;
        return t;
    }
    SheetTextStyle wrapped(bool w = true) const
    {
        SheetTextStyle t = *this;
        t.wrap = w;
        return t;
    }
    SheetTextStyle coloured(const QColor &c) const
    {
        SheetTextStyle t = *this;
        t.color = c;
        return t;
    }
    SheetTextStyle changingPerPage(bool p = true) const
    {
        SheetTextStyle t = *this;
        t.perPage = p;
        return t;
    }
};

struct SheetTextFit {
    qreal size = 0;
    bool wrap = false;
    bool clip = false; // longer than the box holds at the smallest legible size
};

// Texts already shaped and fitted into a box of a given size, kept between the pages of one
// document, where the same captions recur on every page.
struct SheetTextCache {
    struct Entry {
        std::shared_ptr<QTextLayout> layout;
        bool clip = false;
    };
    QHash<QString, Entry> layouts;
};

// Drawing on one sheet: boxes, lines and text in millimetres on any page device. Texts are
// shaped right to left when they hold Persian letters and left to right otherwise (numbers,
// dates, codes). A value longer than its box is broken into lines or shrunk, never below a
// legible size, and never drawn outside its box.
class ReportCanvas
{
public:
    ReportCanvas(QPainter &painter, const QSizeF &printableMm, SheetTextCache &cache);

    QPainter &painter() const { return m_painter; }
    qreal width() const { return m_sizeMm.width(); }
    qreal height() const { return m_sizeMm.height(); }
    qreal px(qreal mm) const { return mm * m_dotsPerMm; }
    QRectF device(const SheetBox &b) const;

    static QFont font(qreal points, bool bold);
    static bool hasRightToLeft(QStringView text);

    void text(const SheetBox &b, const QString &text, const SheetTextStyle &style, qreal padding = 0.8) const;
    // A framed box, optionally filled; radius rounds the corners.
    void frame(const SheetBox &b, qreal penMm = 0.2, const QColor &fill = QColor(), qreal radiusMm = 0) const;
    void fill(const SheetBox &b, const QColor &colour) const;
    void hline(qreal x, qreal y, qreal w, qreal penMm = 0.2) const;
    void vline(qreal x, qreal y, qreal h, qreal penMm = 0.2) const;
    // A framed cell with its text.
    void cell(const SheetBox &b, const QString &text, const SheetTextStyle &style, const QColor &fill = QColor()) const;
    // Text drawn large and diagonally across the whole sheet (the draft mark, the date sent).
    void diagonal(const QString &text, const QColor &colour, qreal maxPoints) const;

    // Draws a sheet through draw. On a PDF the sheet's form (frames, captions: all but the
    // texts that change per page) is written once and shown on every page that has the same
    // form; draw is run once to learn the form, once to draw it when it is new, and once for
    // what changes per page. Elsewhere draw simply runs once.
    void drawSheet(const std::function<void()> &draw) const;
    // A picture of the form (emblem, bar code) painted in the device rectangle of b; id names
    // what it shows.
    void picture(
        const SheetBox &b, const QString &id, const std::function<void(QPainter &, const QRectF &)> &paint) const;

private:
    enum class Layer { All, Form, Values, Fingerprint };
    // Whether a drawing of the form (or, with perPage, of a value) is made in this pass; in
    // the fingerprint pass it is only noted.
    template <typename... Parts> bool drawsForm(char kind, const Parts &...parts) const;
    bool drawsValue() const { return m_layer == Layer::All || m_layer == Layer::Values; }

    SheetTextFit fit(const QRectF &r, const QString &text, const SheetTextStyle &style, qreal naturalWidth) const;

    QPainter &m_painter;
    QPaintDevice *m_device;
    QSizeF m_sizeMm;
    qreal m_dotsPerMm;
    SheetTextCache &m_cache;
    mutable Layer m_layer = Layer::All;
    mutable QCryptographicHash m_form {QCryptographicHash::Sha1};
};

// Colours of the sheets: quiet greys that print well in black and white.
namespace ReportColours {
inline const QColor Caption {0xec, 0xec, 0xec};
inline const QColor Title {0xd4, 0xd9, 0xde};
inline const QColor Line {0x30, 0x30, 0x30};
inline const QColor Muted {0x60, 0x60, 0x60};
inline const QColor Watermark {0x70, 0x70, 0x70, 0x55};
} // namespace ReportColours
