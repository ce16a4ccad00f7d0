#pragma once

#include <QPageLayout>
#include <QPageRanges>
#include <QSizeF>
#include <QString>

#include <vector>

class QIODevice;
class QPagedPaintDevice;
class QPainter;
struct SheetTextCache;
class DeclarationSnapshot;
class TdmTaxreturn;

// The printed declaration: seven sheets (cover, pages 1, 2, 3, 5, 6 and 7; page 5 once per
// property row) drawn on any page device, A4 with 10 mm margins, each sheet in its own
// orientation. It reads a snapshot only and changes no dataset.
namespace DeclarationReport {

struct PagePlan {
    int sheet; // 0 cover, 1 page 1, 2 page 2, 3 page 3, 4 page 5, 5 page 6, 6 page 7
    int index; // page within the sheet (the property row on page 5)
    QPageLayout::Orientation orientation;
};

// The pages the declaration takes, in print order.
std::vector<PagePlan> plan(const DeclarationSnapshot &data);

// The size of the printable area of an A4 page in this orientation, in millimetres.
QSizeF printableSize(QPageLayout::Orientation orientation);
// The A4 page with the report's margins in this orientation.
QPageLayout pageLayout(QPageLayout::Orientation orientation);

// Draws one page on a painter whose origin is the top-left corner of the printable area and
// whose device resolution gives the scale. cache keeps shaped captions between the pages of
// one document.
void drawPage(QPainter &painter, const DeclarationSnapshot &data, const PagePlan &page, int pageNumber, int pageCount,
    const QSizeF &printableMm, SheetTextCache &cache);

// Draws every page on device, which is set to A4 with 10 mm margins. False with a Persian
// error when the device refuses a page.
bool render(QPagedPaintDevice &device, const DeclarationSnapshot &data, QString *error);

// Writes the declaration as a PDF; the file is replaced only when the whole document was made.
// ranges: the pages chosen, each keeping its number in the whole document; empty: all.
bool printToPdf(const DeclarationSnapshot &data, const QString &pdfPath, QString *error);
bool printToPdf(const DeclarationSnapshot &data, const QString &pdfPath, const QPageRanges &ranges, QString *error);
bool printToPdf(const TdmTaxreturn &dm, const QString &pdfPath, QString *error);
// Writes the PDF to an open device.
bool printToPdf(const DeclarationSnapshot &data, QIODevice *out, QString *error, const QPageRanges &ranges = {});

} // namespace DeclarationReport
