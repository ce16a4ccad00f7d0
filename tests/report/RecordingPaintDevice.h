#pragma once

#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>
#include <QTransform>

// A paint device that keeps what was drawn on it instead of pixels: every run of text with the
// transform it was drawn under, and every image. Lets a test ask what a sheet put on paper
// (the spelling of a mark, whether it was drawn at an angle, whether a bar code was drawn)
// without reading it back out of a PDF.
class RecordingPaintDevice : public QPaintDevice
{
public:
    struct TextRun {
        QString text;
        QTransform transform;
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
        void drawTextItem(const QPointF &, const QTextItem &item) override
        {
            m_device->texts << TextRun {item.text(), m_transform};
        }
        void drawPath(const QPainterPath &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        void drawRects(const QRectF *, int) override { }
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
