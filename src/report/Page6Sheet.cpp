/*
 * Draws page 6: the declaration-wide totals of table 3. There is one row for each PrintedTable3
 * line that names a total field, showing that line's number, its label and the amount read from
 * the estate record. It ends with drawDraftMark.
 */
#include "report/Page6Sheet.h"

#include "report/DeclarationSnapshot.h"
#include "report/PrintedTable3.h"
#include "report/ReportTexts.h"

void Page6Sheet::draw(const ReportPage &page, int) const
{
    const auto &c = page.canvas;
    const auto &d = page.data;
    const qreal W = contentWidth(page), x0 = kInset;
    drawPageFrame(page);
    qreal y = drawRepeatedHeader(page) + 2;

    drawTitleBar(page, y, 9, ReportTexts::Table3TotalsTitle.toString());
    y += 9;
    const qreal noW = 12, aW = 52, dW = W - noW - aW;
    const SheetTextStyle head = labelStyle().withBold().aligned(Qt::AlignHCenter);
    c.cell({x0, y, noW, 8}, ReportTexts::RowNo.toString(), head, ReportColours::Caption);
    c.cell({x0 + noW, y, dW, 8}, ReportTexts::Description.toString(), head, ReportColours::Caption);
    c.cell({x0 + noW + dW, y, aW, 8}, ReportTexts::AmountRials.toString(), head, ReportColours::Caption);
    y += 8;

    // The rows are counted first so they can share the height left down to kInset. The row height
    // is at most 9 mm, so 20 rows in 150 mm get 7.5 mm each.
    int count = 0;
    for (const PrintedLine &l : PrintedTable3::lines())
        count += l.totalField.isEmpty() ? 0 : 1;
    const qreal rowH = std::min(9.0, (c.height() - kInset - y) / count);
    for (const PrintedLine &l : PrintedTable3::lines()) {
        if (l.totalField.isEmpty())
            continue;
        // Without the shares above it, the exemptions total says itself that it is deducted.
        const QStringView prefix = l.rowField == u"IExemption" ? ReportTexts::Deduct : l.prefix;
        const QString text
            = prefix.isEmpty() ? l.label.toString().trimmed() : prefix.toString() + u' ' + l.label.toString().trimmed();
        c.cell({x0, y, noW, rowH}, QString::number(l.number), labelStyle().aligned(Qt::AlignHCenter),
            ReportColours::Caption);
        c.cell({x0 + noW, y, dW, rowH}, text, labelStyle().withSize(8).wrapped());
        // The amount comes from the estate record's total field, not from any owner row.
        c.cell({x0 + noW + dW, y, aW, rowH}, d.amount(l.totalField), valueStyle().withSize(9.5).withBold());
        y += rowH;
    }

    drawDraftMark(page, ReportTexts::DraftMark);
}
