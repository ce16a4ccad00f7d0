#pragma once

#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>
#include <QTransform>

// A paint device that keeps what was drawn on it instead of pixels: every run of text with the
// transform it was drawn under, and every image. Lets a test ask what a sheet put on paper
// (the spelling of a mark, whether it was drawn at an angle, whether a bar code was drawn,
// whether a text stayed inside its cell) without reading it back out of a PDF.
class RecordingPaintDevice : public QPaintDevice
{
public:
    struct TextRun {
        QString text;
        QTransform transform;
        qreal points = 0; // size of the font it was set in
        QRectF ink; // where its glyphs are on the device, tightly
        bool rotated() const { return !qFuzzyIsNull(transform.m12()) || !qFuzzyIsNull(transform.m21()); }
    };

    explicit RecordingPaintDevice(int dpi = 300)
        : m_dpi(dpi)
        , m_engine(this)
    {
    }
    ~RecordingPaintDevice() override = default;

    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&m_engine); }

    QList<TextRun> texts;
    QList<QImage> images;
    QList<QRectF> rects; // every rectangle drawn or filled (the cells), on the device

    // The smallest rectangle drawn that holds point p: the cell a text at p belongs to.
    QRectF cellAt(const QPointF &p) const
    {
        QRectF best;
        for (const QRectF &r : rects) {
            if (r.contains(p) && (best.isNull() || r.width() * r.height() < best.width() * best.height()))
                best = r;
        }
        return best;
    }
    qreal dotsPerMm() const { return m_dpi / 25.4; }

    QStringList textList() const
    {
        QStringList l;
        for (const auto &t : texts)
            l << t.text;
        return l;
    }
    QString allText() const { return textList().join(u'\n'); }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 297 * m_dpi * 10 / 254;
        case PdmHeight: return 297 * m_dpi * 10 / 254;
        case PdmWidthMM:
        case PdmHeightMM: return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_dpi;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(RecordingPaintDevice *d)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , m_device(d)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & QPaintEngine::DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF &, const QPixmap &pm, const QRectF &) override
        {
            m_device->images << pm.toImage();
        }
        void drawImage(const QRectF &, const QImage &image, const QRectF &, Qt::ImageConversionFlags) override
        {
            m_device->images << image;
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // Across: the run's advance, as the layout placed it; up and down: its glyphs.
            const QRectF tight = QFontMetricsF(item.font(), m_device).tightBoundingRect(item.text());
            const QRectF ink(p.x(), p.y() + tight.top(), item.width(), tight.height());
            m_device->texts << TextRun {item.text(), m_transform, item.font().pointSizeF(), m_transform.mapRect(ink)};
        }
        void drawPath(const QPainterPath &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        void drawRects(const QRectF *r, int n) override
        {
            for (int i = 0; i < n; ++i)
                m_device->rects << m_transform.mapRect(r[i]);
        }
        void drawRects(const QRect *r, int n) override
        {
            for (int i = 0; i < n; ++i)
                m_device->rects << m_transform.mapRect(QRectF(r[i]));
        }
        void drawLines(const QLineF *, int) override { }
        void drawEllipse(const QRectF &) override { }
        void drawPoints(const QPointF *, int) override { }
        Type type() const override { return QPaintEngine::User; }

    private:
        RecordingPaintDevice *m_device;
        QTransform m_transform;
    };

    int m_dpi;
    Engine m_engine;
};
