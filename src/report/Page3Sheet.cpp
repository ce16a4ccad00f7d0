/*
 * Draws page 3: table 1 with seven exemption amounts and their total, each read through
 * DeclarationSnapshot::amount, under the repeated header and ending with drawDraftMark.
 */
#include "report/Page3Sheet.h"

#include "report/DeclarationSnapshot.h"
#include "report/ReportTexts.h"

void Page3Sheet::draw(const ReportPage &page, int) const
{
    const auto &c = page.canvas;
    const auto &d = page.data;
    const qreal W = contentWidth(page), x0 = kInset;
    drawPageFrame(page);
    qreal y = drawRepeatedHeader(page) + 2;

    drawTitleBar(page, y, 9, ReportTexts::Table1Title.toString());
    y += 9;
    const qreal noW = 12, aW = 50, dW = W - noW - aW;
    const SheetTextStyle head = labelStyle().withBold().aligned(Qt::AlignHCenter);
    c.cell({x0, y, noW, 8}, ReportTexts::RowNo.toString(), head, ReportColours::Caption);
    c.cell({x0 + noW, y, dW, 8}, ReportTexts::Description.toString(), head, ReportColours::Caption);
    c.cell({x0 + noW + dW, y, aW, 8}, ReportTexts::AmountRials.toString(), head, ReportColours::Caption);
    y += 8;

    // The array order fixes the printed numbers 1 to 8. The total must stay eighth, because the n
    // == 8 test marks it.
    const struct {
        QStringView label;
        QStringView field;
    } rows[] = {
        {ReportTexts::Table1Row1, u"Exempt_M137"},
        {ReportTexts::Table1Row2, u"Exempt_Helps"},
        {ReportTexts::Table1Row3, u"Exempt_EWageM84_M57"},
        {ReportTexts::Table1Row4, u"Exempt_ETC_T2M57"},
        {ReportTexts::Table1Row5, u"Exempt_DamageInExeM165"},
        {ReportTexts::Table1Row6, u"Exempt_Tashilat"},
        {ReportTexts::Table1Row7, u"Exempt_ETC"},
        {ReportTexts::Total, u"ExemptSum"},
    };
    // Eight rows of 14 mm make 112 mm of table under the 8 mm header.
    const qreal rowH = 14;
    int n = 1;
    for (const auto &r : rows) {
        // The total row is shaded in the caption colour, with its label centred and bold.
        const bool total = (n == 8);
        const QColor fill = total ? ReportColours::Caption : QColor();
        c.cell({x0, y, noW, rowH}, QString::number(n), valueStyle().withBold(), fill);
        c.cell({x0 + noW, y, dW, rowH}, r.label.toString().trimmed(),
            valueStyle().withSize(9).aligned(total ? Qt::AlignHCenter : Qt::AlignRight).wrapped().withBold(total),
            fill);
        c.cell({x0 + noW + dW, y, aW, rowH}, d.amount(r.field), valueStyle().withSize(10).withBold(total), fill);
        y += rowH;
        ++n;
    }

    drawDraftMark(page, ReportTexts::DraftMark);
}
