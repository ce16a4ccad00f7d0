/*
 * Prints one page per property row. Each page has a badge with the row number, table 2's
 * label/value rows read from that owner row, and table 3's header line with the heritage question.
 * PrintedTable3's lines then follow in two columns. A declaration with no owner rows still gets
 * one page, drawn with every value empty.
 */
#include "report/Page5Sheet.h"

#include "report/DeclarationSnapshot.h"
#include "report/PrintedTable3.h"
#include "report/ReportTexts.h"

using namespace Qt::StringLiterals;

// Zero rows give one page, and three rows give three.
int Page5Sheet::pages(const DeclarationSnapshot &data) const
{
    return std::max(1, data.ownerCount());
}

void Page5Sheet::draw(const ReportPage &page, int index) const
{
    const auto &c = page.canvas;
    const auto &d = page.data;
    const qreal W = contentWidth(page), x0 = kInset;
    drawPageFrame(page);
    qreal y = drawRepeatedHeader(page) + 1.5;

    // With no owner rows the single page has index 0, so hasRow is false and f returns empty for
    // every field.
    const bool hasRow = index < d.ownerCount();
    auto f = [&](QStringView field) { return hasRow ? d.ownerText(index, field) : QString(); };

    // Block number and table 2.
    const qreal badgeW = 30, barH = 7.5;
    c.frame({x0, y, badgeW, barH}, 0.35, QColor(0x40, 0x40, 0x40));
    // The badge counts from 1, so index 2 prints row 3. Without a row the badge stays blank.
    c.text({x0, y, badgeW, barH},
        hasRow ? ReportTexts::PropertyRow.toString() + u' ' + QString::number(index + 1) : QString(),
        titleStyle().coloured(Qt::white).changingPerPage());
    // The table 2 title bar starts after the 30 mm badge and spans the remaining W − 30 mm.
    drawTitleBar(page, y, barH, ReportTexts::Table2Prefix.toString() + ReportTexts::Table2Title.toString(), x0 + badgeW,
        W - badgeW);
    y += barH;

    const qreal h = 6.6;
    const SheetTextStyle v = valueStyle().withSize(7.6);
    drawPairs(page, y, h,
        {{ReportTexts::OwnerPersonType.toString(), f(u"OwnerFlagDes"), 17, 18},
            {ReportTexts::OwnerNationality.toString(), f(u"OwnerNationalityDesc"), 14, 18},
            {ReportTexts::OwnerFirstName.toString(), f(u"OwnerFirstName"), 22, 38},
            {ReportTexts::OwnerLastName.toString(), f(u"OwnerLastName"), 36, 52},
            {ReportTexts::OwnerNationalCode.toString(), f(u"OwnerNationalCode"), 29, 0}},
        v);
    y += h;
    drawPairs(page, y, h,
        {{ReportTexts::ContractNo.toString(), f(u"OwnerContractNo"), 22, 30},
            {ReportTexts::ContractDate.toString(), f(u"OwnerContractDate"), 26, 22},
            {ReportTexts::ContractTraceCode.toString(), f(u"OwnerTraceCode"), 25, 34},
            {ReportTexts::ContractMonths.toString(), f(u"OwnerContractTime"), 27, 14},
            {ReportTexts::ContractType.toString(), f(u"OwnerContractTypeDes"), 19, 0}},
        v);
    y += h;
    drawPairs(page, y, h,
        {{ReportTexts::ShareType.toString(), f(u"OwnerShareTypeDesc"), 22, 16},
            {ReportTexts::ShareAmount.toString(), f(u"OwnerShareAmount"), 19, 14},
            {ReportTexts::RentedPart.toString(), f(u"OwnerStateTypeDes"), 17, 32},
            {ReportTexts::Area.toString(), f(u"OwnerStateArea"), 30, 16},
            {ReportTexts::ZonedUse.toString(), f(u"OwnerStateUserTypeDes"), 18, 22},
            {ReportTexts::ActualUse.toString(), f(u"OwnerStateUseTypeDes"), 20, 0}},
        v);
    y += h;
    drawPairs(page, y, h,
        {{ReportTexts::Province.toString(), f(u"OwnerProvinceDesc"), 13, 32},
            {ReportTexts::City.toString(), f(u"OwnerCityDesc"), 11, 34},
            {ReportTexts::County.toString(), f(u"OwnerMinyCityDesc"), 15, 36},
            {ReportTexts::Directorate.toString(), f(u"OwnerEdareKolDesc"), 30, 48},
            {ReportTexts::PostCode.toString(), f(u"OwnerPostNumber"), 15, 0}},
        v);
    y += h;
    // The plaque numbers take up to 20 characters and the section up to 50: at the value size
    // they fit their cells in two lines, and the longest address in two lines of what is left.
    drawPairs(page, y, h * 1.5,
        {{ReportTexts::Plaque.toString() + u" "_s + ReportTexts::PlaqueMain.toString(), f(u"OwnerRegPlaqueMain"), 22,
             26},
            {ReportTexts::PlaqueSub.toString(), f(u"OwnerRegPlaqueSub"), 10, 26},
            {ReportTexts::PlaqueSection.toString(), f(u"OwnerRegPlaquePart"), 10, 40},
            {ReportTexts::Address.toString(), f(u"OwnerAddress"), 13, 0}},
        v.aligned(Qt::AlignRight).wrapped());
    y += h * 1.5 + 2;

    // Table 3 of this property.
    drawTitleBar(page, y, barH, ReportTexts::Table3Prefix.toString() + ReportTexts::Table3Title.toString());
    y += barH;
    // A null or non-numeric IPeriod counts as 0, so only a non-zero count shows the IPeriod text.
    const qreal period = hasRow ? d.ownerCode(index, u"IPeriod").value_or(0) : 0;
    drawPairs(page, y, h,
        {{ReportTexts::RentKind.toString(), f(u"IRentTypeDes"), 18, 22},
            {ReportTexts::RentPaymentManner.toString(), f(u"IPeriodOfPayRentDes"), 30, 62},
            // No period was given when the count of months is 0.
            {ReportTexts::PeriodMonths.toString(), period != 0 ? f(u"IPeriod") : QString(), 26, 12}},
        v);
    // The heritage question takes the rest of the line, its answer at the far end.
    {
        // 170 mm is the sum of the three pairs' widths on this line, so the question cell starts
        // where they end. It takes what is left minus the answer's 22 mm at the far end.
        const qreal used = 18 + 22 + 30 + 62 + 26 + 12;
        const qreal rest = W - used;
        c.cell({x0 + used, y, rest - 22, h}, ReportTexts::HeritageQuestion.toString(), labelStyle(),
            ReportColours::Caption);
        c.cell({x0 + W - 22, y, 22, h}, f(u"IMortgagePriceTemp"), v);
    }
    y += h + 1.5;

    const auto &lines = PrintedTable3::lines();
    const int split = 18; // lines of the right-hand column; the exemptions start the left one
    const qreal colW = W / 2, noW = 6, amountW = 27, labelW = colW - noW - amountW;
    // Lines are the smaller of 6.2 mm and the space left above kInset + 1 mm from the bottom,
    // divided by the second column's line count. For example, 22 lines in 110 mm give 5 mm each.
    const qreal lineH = std::min(6.2, (c.height() - kInset - 1 - y) / qreal(lines.size() - split));
    const SheetTextStyle lineLabel = labelStyle().withSize(6.8).wrapped();
    for (int i = 0; i < lines.size(); ++i) {
        const PrintedLine &l = lines[i];
        const int row = i < split ? i : i - split;
        const qreal cx = x0 + (i < split ? 0 : colW);
        const qreal cy = y + row * lineH;
        // A line numbered 0 is a heading across the whole column, with no number or value.
        if (l.number == 0) {
            c.cell({cx, cy, colW, lineH}, l.label.toString(), labelStyle().withBold().aligned(Qt::AlignHCenter),
                ReportColours::Caption);
            continue;
        }
        const QString text = l.prefix.isEmpty() ? l.label.toString().trimmed()
                                                : l.prefix.toString() + u' ' + l.label.toString().trimmed();
        c.cell({cx, cy, noW, lineH}, QString::number(l.number), labelStyle().aligned(Qt::AlignHCenter),
            ReportColours::Caption);
        c.cell({cx + noW, cy, labelW, lineH}, text, lineLabel);
        // Amount lines go through ownerAmount; other lines print the raw text of their row field.
        const QString value = !hasRow ? QString() : l.amount ? d.ownerAmount(index, l.rowField) : f(l.rowField);
        c.cell({cx + noW + labelW, cy, amountW, lineH}, value, v.withSize(8));
    }

    drawDraftMark(page, ReportTexts::DraftMark);
}
