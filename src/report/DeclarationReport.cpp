/*
 * Turns a DeclarationSnapshot into the printed declaration on a printer, a preview or a PDF. plan
 * expands the fixed list of sheets into one PagePlan for each page a sheet asks for. renderOn
 * draws the chosen pages through drawPage, which gives every page a canvas of its printable size
 * in millimetres. The printToPdf overloads wrap renderOn for a PDF written to a device, to a path
 * through QSaveFile, or from the data module's current state.
 */
#include "report/DeclarationReport.h"

#include "common/PrivateFiles.h"
#include "report/CoverSheet.h"
#include "report/DeclarationSnapshot.h"
#include "report/Page1Sheet.h"
#include "report/Page2Sheet.h"
#include "report/Page3Sheet.h"
#include "report/Page5Sheet.h"
#include "report/Page6Sheet.h"
#include "report/Page7Sheet.h"
#include "report/ReportCanvas.h"
#include "report/pdf/PdfDocument.h"

#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSaveFile>

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace DeclarationReport {

namespace {

// One instance of each sheet, made on first use. A PagePlan's sheet number is its index here, so
// the order of this array is the order of the printed document.
const std::array<const ReportSheet *, 7> &sheets()
{
    static const CoverSheet cover;
    static const Page1Sheet page1;
    static const Page2Sheet page2;
    static const Page3Sheet page3;
    static const Page5Sheet page5;
    static const Page6Sheet page6;
    static const Page7Sheet page7;
    static const std::array<const ReportSheet *, 7> all {&cover, &page1, &page2, &page3, &page5, &page6, &page7};
    return all;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

std::vector<PagePlan> plan(const DeclarationSnapshot &data)
{
    std::vector<PagePlan> pages;
    const auto &all = sheets();
    for (int s = 0; s < int(all.size()); ++s) {
        // A sheet that asks for no pages leaves no entry, so the plan can be shorter than the
        // sheet list.
        const int n = all[s]->pages(data);
        for (int i = 0; i < n; ++i)
            pages.push_back({s, i, all[s]->orientation()});
    }
    return pages;
}

QPageLayout pageLayout(QPageLayout::Orientation orientation)
{
    // A4 with 10 mm margins on every side: portrait gives a printable area of 190 by 277 mm,
    // landscape 277 by 190.
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

QSizeF printableSize(QPageLayout::Orientation orientation)
{
    return pageLayout(orientation).paintRect(QPageLayout::Millimeter).size();
}

void drawPage(QPainter &painter, const DeclarationSnapshot &data, const PagePlan &page, int pageNumber, int pageCount,
    const QSizeF &printableMm, SheetTextCache &cache)
{
    const ReportCanvas canvas(painter, printableMm, cache);
    const ReportPage p {canvas, data, pageNumber, pageCount};
    // The canvas lives only for this page; the text cache is passed in so it lasts across pages.
    canvas.drawSheet([&] { sheets()[size_t(page.sheet)]->draw(p, page.index); });
}

namespace {

// Draws the chosen pages on Qt's page devices (printer, preview) and on the PDF writer alike.
template <typename Device> bool renderOn(Device &device, const DeclarationSnapshot &data, QString *error)
{
    const std::vector<PagePlan> pages = plan(data);
    const int count = int(pages.size());
    // The pages chosen in the print dialog, or all; each keeps its number in the whole document.
    std::vector<int> chosen;
    // Ranges are numbered from 1 and the plan from 0; an empty range set takes every page.
    const QPageRanges ranges = device.pageRanges();
    for (int i = 0; i < count; ++i) {
        if (ranges.isEmpty() || ranges.contains(i + 1))
            chosen.push_back(i);
    }
    if (chosen.empty()) {
        setError(error, u"صفحه اي براي چاپ انتخاب نشده است"_s);
        return false;
    }
    // The form is A4 whatever the printer was set to; each sheet brings its own orientation.
    device.setPageLayout(pageLayout(pages[size_t(chosen.front())].orientation));

    QPainter painter;
    if (!painter.begin(&device)) {
        setError(error, u"چاپگر يا فايل خروجي آماده نيست"_s);
        return false;
    }
    SheetTextCache cache;
    // Each page gets its number and the count of the whole plan, not of the pages chosen. Printing
    // pages 3 and 4 of 9 gives 3 of 9 and 4 of 9.
    for (int i : chosen) {
        const PagePlan &p = pages[size_t(i)];
        if (i != chosen.front()) {
            // The orientation applies from the next page on, so it is set before newPage().
            device.setPageOrientation(p.orientation);
            if (!device.newPage()) {
                painter.end();
                setError(error, u"صفحه %1 چاپ نشد"_s.arg(i + 1));
                return false;
            }
        }
        // The size is read again for each page, since a change of orientation changes it.
        const QSizeF printable = device.pageLayout().paintRect(QPageLayout::Millimeter).size();
        drawPage(painter, data, p, i + 1, count, printable, cache);
    }
    if (!painter.end()) {
        setError(error, u"نوشتن اظهارنامه چاپي کامل نشد"_s);
        return false;
    }
    return true;
}

} // namespace

bool render(QPagedPaintDevice &device, const DeclarationSnapshot &data, QString *error)
{
    return renderOn(device, data, error);
}

bool printToPdf(const DeclarationSnapshot &data, QIODevice *out, QString *error, const QPageRanges &ranges)
{
    PdfDocument pdf(out);
    pdf.setPageRanges(ranges);
    pdf.setCreator(u"Kelvora"_s);
    pdf.setTitle(u"اظهارنامه ماليات بردرآمد اجاره املاک"_s);
    return renderOn(pdf, data, error);
}

bool printToPdf(const DeclarationSnapshot &data, const QString &pdfPath, QString *error)
{
    return printToPdf(data, pdfPath, QPageRanges(), error);
}

bool printToPdf(const DeclarationSnapshot &data, const QString &pdfPath, const QPageRanges &ranges, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed render
    // therefore leaves any earlier file at the path as it was.
    QSaveFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, u"فايل %1 براي نوشتن باز نشد"_s.arg(pdfPath));
        return false;
    }
    // The printed declaration shows the same names and codes as its files.
    file.setPermissions(PrivateFiles::kFileMode);
    if (!printToPdf(data, &file, error, ranges)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, u"فايل %1 نوشته نشد"_s.arg(pdfPath));
        return false;
    }
    return true;
}

bool printToPdf(const TdmTaxreturn &dm, const QString &pdfPath, QString *error)
{
    return printToPdf(DeclarationSnapshot::take(dm), pdfPath, error);
}

} // namespace DeclarationReport
