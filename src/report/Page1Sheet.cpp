/*
 * Draws page 1 in millimetres measured from the inset corner. It starts with a 36 mm header
 * holding the form name, a four-line period block and the tax office box. Below that come the type
 * caption, the original trace code and the page number. Then the natural-person and postal-address
 * blocks follow as rows of label/value pairs, with coded fields turned into names by
 * ReportLookups. The bar code appears only for a sent declaration whose trace code Code128Barcode
 * accepts, and the page ends with drawDraftMark.
 */
#include "report/Page1Sheet.h"

#include "report/Code128Barcode.h"
#include "report/DeclarationSnapshot.h"
#include "report/ReportLookups.h"
#include "report/ReportTexts.h"

using namespace Qt::StringLiterals;

namespace {
// Adds the caption separator, so "Sex" becomes "Sex :".
QString label(QStringView t)
{
    return t.toString() + u" :"_s;
}
} // namespace

void Page1Sheet::draw(const ReportPage &page, int) const
{
    const auto &c = page.canvas;
    const auto &d = page.data;
    const qreal W = contentWidth(page), x0 = kInset;
    drawPageFrame(page);

    // Form header: the form's name, the period and the tax office box.
    const qreal top = kInset, headH = 36;
    // The three header columns share W: 66 mm for the name, 60 mm for the period and the rest for
    // the tax office box. With W = 180, for example, the box is 54 mm wide.
    const qreal nameW = 66, midW = 60, boxW = W - nameW - midW;
    c.frame({x0, top, nameW, headH}, 0.3);
    c.text({x0, top + 2, nameW, 16}, ReportTexts::CoverTitle.toString(), titleStyle().withSize(11.5).wrapped());
    c.text({x0, top + 18, nameW, 8}, ReportTexts::CoverSubject.toString(),
        labelStyle().withSize(7.5).aligned(Qt::AlignHCenter));
    c.text({x0, top + 27, nameW, 7}, ReportTexts::FormCode.toString() + u"   "_s + ReportTexts::FormEdition.toString(),
        labelStyle().withSize(7).coloured(ReportColours::Muted).aligned(Qt::AlignHCenter));

    const qreal mx = x0 + nameW, rowH = 9;
    const struct {
        QStringView label;
        QString value;
    } period[] = {
        {ReportTexts::PeriodFrom, d.text(u"FromDate")},
        {ReportTexts::PeriodTo, d.text(u"ToDate")},
        {ReportTexts::DateSent, d.text(u"ExportDate")},
        {ReportTexts::FormCodeLabel, ReportTexts::FormCode.toString()},
    };
    // Four 9 mm rows fill the 36 mm header height exactly. Each row has a 24 mm caption and a 36
    // mm value. A caption that already ends in a colon gets no second one.
    for (int i = 0; i < 4; ++i) {
        const QString l = period[i].label.toString();
        c.cell(
            {mx, top + i * rowH, 24, rowH}, l.endsWith(u':') ? l : l + u" :"_s, labelStyle(), ReportColours::Caption);
        c.cell({mx + 24, top + i * rowH, midW - 24, rowH}, period[i].value, valueStyle().withBold());
    }

    // The box caption takes the top 8.5 mm. The bar code band starts 10 mm down and is 16 mm tall,
    // with the trimmed trace code printed in the 6 mm under it.
    const SheetBox office {mx + midW, top, boxW, headH};
    c.frame(office, 0.3);
    c.text({office.x, office.y + 0.5, office.w, 8}, ReportTexts::TaxOfficeBox.toString().trimmed(),
        labelStyle().withSize(7).wrapped().aligned(Qt::AlignHCenter));
    // isSent means TraceCode is not blank. A code that Code128Barcode rejects prints nothing in
    // the box, not even its text.
    if (d.isSent()) {
        const Code128Barcode barcode(d.text(u"TraceCode"));
        if (barcode.isValid()) {
            // The quiet zone on both sides stays inside the box, or a scanner cannot find the
            // symbol; a short code keeps modules of half a millimetre.
            const SheetBox band {office.x, office.y + 10, office.w, 16};
            c.picture(band, u"bar code "_s + d.text(u"TraceCode"),
                [&](QPainter &painter, const QRectF &r) { barcode.draw(painter, barcode.barsIn(r, c.px(0.5))); });
            c.text({office.x, band.y + band.h + 0.5, office.w, 6}, d.trimmed(u"TraceCode"), valueStyle().withSize(8.5));
        }
    }

    // Type caption, the original's trace code and the page number.
    const qreal capY = top + headH + 1.5, capH = 7;
    c.text({x0, capY, 48, capH}, typeCaption(d), titleStyle().withSize(10).aligned(Qt::AlignRight));
    // The original's trace code cells are drawn only when ResField5 is not blank.
    if (!d.trimmed(u"ResField5").isEmpty()) {
        c.cell(
            {x0 + 50, capY, 42, capH}, ReportTexts::OriginalTraceCode.toString(), labelStyle(), ReportColours::Caption);
        c.cell({x0 + 92, capY, 34, capH}, d.text(u"ResField5"), valueStyle().withBold());
    }
    c.text({x0 + W - 50, capY, 50, capH}, pageOf(page), labelStyle().withSize(8.5).aligned(Qt::AlignLeft));

    // The natural person.
    qreal y = capY + capH + 4;
    // Four pairs of a 25 mm label and a W/4 − 25 value add up to W exactly.
    const qreal h = 11, l = 25, v = W / 4 - 25;
    drawTitleBar(page, y, 8.5, ReportTexts::NaturalPerson.toString());
    y += 8.5;
    drawPairs(page, y, h,
        {{label(ReportTexts::Sex), ReportLookups::sex(d.code(u"MaleOrFemaleFlag")), l, v},
            {label(ReportTexts::FirstName), d.text(u"TaxPayerFirstName"), l, v},
            {label(ReportTexts::LastName), d.text(u"TaxPayerLastName"), l, v},
            {label(ReportTexts::FatherName), d.text(u"TaxPayerFatherName"), l, 0}});
    y += h;
    drawPairs(page, y, h,
        {{label(ReportTexts::BirthDate), d.text(u"TaxPayerBirthDate"), l, v},
            {label(ReportTexts::BirthPlace), d.text(u"TaxPayerBirthPlace"), l, v},
            {label(ReportTexts::IdNumber), d.text(u"TaxPayerIDNO"), l, v},
            {label(ReportTexts::IdSerial), d.text(u"TaxPayerSerial"), l, 0}});
    y += h;
    // The series is split across two half-width values, the second with no label of its own.
    drawPairs(page, y, h,
        {{label(ReportTexts::IdSeries), d.text(u"TaxPayerSeri1"), l, v / 2},
            {QString(), d.text(u"TaxPayerSeri2"), 0, v / 2},
            {label(ReportTexts::Nationality), ReportLookups::nationality(d.code(u"TaxPayerNationality")), l, v},
            {label(ReportTexts::NatCountry), ReportLookups::countryName(d.code(u"TaxPayerNatCountry")), l, v},
            {label(ReportTexts::LivingCountry), ReportLookups::countryName(d.code(u"TaxPayerLivingCountry")), l, 0}});
    y += h;
    // The two identity codes each get a 45 mm label and a W/2 − 45 value, printed bold at size 9.
    drawPairs(page, y, h,
        {{ReportTexts::NationalCodeIranian.toString(), d.text(u"NationalCode"), 45, W / 2 - 45},
            {ReportTexts::ForeignCode.toString(), d.text(u"OtherNationalityCode"), 45, 0}},
        valueStyle().withBold().withSize(9));
    // 8 mm separate the identity block from the address block.
    y += h + 8;

    // The postal address of the residence.
    drawTitleBar(page, y, 8.5, ReportTexts::PostalAddress.toString());
    y += 8.5;
    drawPairs(page, y, h,
        {{label(ReportTexts::Province), ReportLookups::provinceName(d.code(u"WorkPlaceProvince1")), l, v},
            {label(ReportTexts::ResidenceCounty), d.text(u"WorkPlaceCity1"), l, v},
            {label(ReportTexts::PostCode), d.text(u"WorkPlacePostCode1"), l, v},
            {label(ReportTexts::CellPhone), d.text(u"TaxPayerCellPhone"), l, 0}});
    y += h;
    drawPairs(page, y, h,
        {{label(ReportTexts::AreaCode), d.text(u"TaxPayerPreTel"), l, v},
            {label(ReportTexts::Telephone), d.text(u"TaxPayerTel"), l, v},
            {label(ReportTexts::AreaCode), d.text(u"TaxPayerPreFax"), l, v},
            {label(ReportTexts::Fax), d.text(u"TaxPayerFax"), l, 0}});
    y += h;
    // The address row is 20 mm tall and wraps right-aligned, so a long address can take several
    // lines.
    drawPairs(page, y, 20, {{label(ReportTexts::Address), d.text(u"WorkPlaceAddress1"), l, 0}},
        valueStyle().withSize(9).aligned(Qt::AlignRight).wrapped());
    y += 20;
    // A plaque of up to 20 characters goes onto a second line before it is shrunk.
    drawPairs(page, y, h,
        {{ReportTexts::Plaque.toString(), QString(), l, -1},
            {label(ReportTexts::PlaqueMain), d.text(u"PelakAsli"), l, v},
            {label(ReportTexts::PlaqueSub), d.text(u"PelakFarei"), l, v},
            {label(ReportTexts::PlaqueSection), d.text(u"PelakBakhsh"), l, 0}},
        valueStyle().wrapped());

    drawDraftMark(page, ReportTexts::DraftMark);
}
