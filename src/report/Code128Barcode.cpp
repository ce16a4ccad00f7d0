/*
 * Encodes a trace code with zint into a one-pixel-high monochrome image of its bars, then places
 * and paints that image on a page. When the text is not Latin-1 or encoding fails, the constructor
 * leaves the image null and sets the error. draw and barsIn then do nothing.
 */
#include "report/Code128Barcode.h"

#include <QPainter>
#include <QRectF>

#include <zint.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

Code128Barcode::Code128Barcode(const QString &text)
{
    const QByteArray data = text.trimmed().toLatin1();
    // toLatin1 replaces characters it cannot hold, so a text that does not survive the round trip
    // is refused, as is an empty one.
    if (data.isEmpty() || text.trimmed() != QString::fromLatin1(data)) {
        m_error = u"کد رهگيري براي بارکد معتبر نيست"_s;
        return;
    }
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) {
        m_error = u"ساخت بارکد ممکن نشد"_s;
        return;
    }
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = DATA_MODE;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    symbol->output_options = BARCODE_NO_QUIET_ZONES;
    symbol->height = 1;
    symbol->scale = 0.5f; // one pixel per module
    const int rc = ZBarcode_Encode_and_Buffer(
        symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()), 0);
    // Return codes below ZINT_ERROR are warnings and still give bars.
    if (rc >= ZINT_ERROR || !symbol->bitmap || symbol->bitmap_width <= 0 || symbol->bitmap_height <= 0) {
        m_error = u"ساخت بارکد ممکن نشد: %1"_s.arg(QString::fromLatin1(symbol->errtxt));
        return;
    }
    // Only one row of the bitmap is needed: Code 128 bars run the full height.
    const int w = symbol->bitmap_width;
    const int row = symbol->bitmap_height / 2;
    QImage img(w, 1, QImage::Format_Mono);
    img.setColor(0, qRgb(255, 255, 255));
    img.setColor(1, qRgb(0, 0, 0));
    // The bitmap holds three bytes per pixel, row after row; a red value under 128 is taken as a
    // black module.
    const unsigned char *rgb = symbol->bitmap + size_t(row) * size_t(w) * 3;
    for (int x = 0; x < w; ++x)
        img.setPixel(x, 0, rgb[3 * x] < 128 ? 1 : 0);
    m_image = img;
}

void Code128Barcode::draw(QPainter &painter, const QRectF &r) const
{
    if (!isValid())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(r, m_image);
    painter.restore();
}

QRectF Code128Barcode::barsIn(const QRectF &box, qreal maxModule) const
{
    if (!isValid() || box.width() <= 0)
        return {};
    // The width is shared by the bars and 11 blank modules on each side. For example, 90 modules
    // in a 56-wide box give 56 / 112 = 0.5, unless maxModule is smaller.
    const qreal module = std::min(maxModule, box.width() / (modules() + 2 * (kQuietModules + 1)));
    const qreal w = module * modules();
    return {box.center().x() - w / 2, box.top(), w, box.height()};
}
