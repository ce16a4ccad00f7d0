/*
 * Draws page 2: the repeated header, section A's title bar and a four-column table of five
 * questions. Each question shows its number, its text, an answer looked up from a coded field and
 * the consequence text. A shaded warning box and drawDraftMark with the no-blank mark follow.
 */
#include "report/Page2Sheet.h"

#include "report/DeclarationSnapshot.h"
#include "report/ReportLookups.h"
#include "report/ReportTexts.h"

void Page2Sheet::draw(const ReportPage &page, int) const
{
    const auto &c = page.canvas;
    const auto &d = page.data;
    const qreal W = contentWidth(page), x0 = kInset;
    drawPageFrame(page);
    qreal y = drawRepeatedHeader(page) + 2;

    drawTitleBar(page, y, 9, ReportTexts::SectionA.toString());
    y += 9;
    // The columns are 12 mm for the number, 124 mm for the question and 26 mm for the answer, with
    // the rest for the consequence.
    const qreal noW = 12, qW = 124, aW = 26, nW = W - noW - qW - aW;
    const SheetTextStyle head = labelStyle().withBold().aligned(Qt::AlignHCenter);
    c.cell({x0, y, noW, 8}, ReportTexts::RowNo.toString(), head, ReportColours::Caption);
    c.cell({x0 + noW, y, qW, 8}, ReportTexts::Description.toString(), head, ReportColours::Caption);
    c.cell({x0 + noW + qW, y, aW, 8}, ReportTexts::Answer.toString(), head, ReportColours::Caption);
    c.cell({x0 + noW + qW + aW, y, nW, 8}, ReportTexts::Consequence.toString(), head, ReportColours::Caption);
    y += 8;

    // The first four answers go through yesNo and the fifth through rentKind. The array order
    // fixes the printed row numbers 1 to 5.
    const struct {
        QStringView question;
        QString answer;
        QStringView consequence;
    } rows[] = {
        {ReportTexts::Question1, ReportLookups::yesNo(d.code(u"QJustIncomeFlag")), ReportTexts::Consequence1},
        {ReportTexts::Question2, ReportLookups::yesNo(d.code(u"QMinorChild")), ReportTexts::Consequence2},
        {ReportTexts::Question3, ReportLookups::yesNo(d.code(u"QJustIncomeFlagTbl1")), ReportTexts::Consequence3},
        {ReportTexts::Question4, ReportLookups::yesNo(d.code(u"QHelpM172")), ReportTexts::Consequence4},
        {ReportTexts::Question5, ReportLookups::rentKind(d.code(u"TaxReturnRentType")), ReportTexts::Consequence5},
    };
    // Five rows of 19 mm make 95 mm of table under the 8 mm header.
    const qreal rowH = 19;
    int n = 1;
    for (const auto &r : rows) {
        c.cell({x0, y, noW, rowH}, QString::number(n++), valueStyle().withBold());
        c.cell(
            {x0 + noW, y, qW, rowH}, r.question.toString(), valueStyle().withSize(9).aligned(Qt::AlignRight).wrapped());
        c.cell({x0 + noW + qW, y, aW, rowH}, r.answer, valueStyle().withSize(10).withBold());
        c.cell({x0 + noW + qW + aW, y, nW, rowH}, r.consequence.toString(),
            labelStyle().withSize(7.5).wrapped().coloured(ReportColours::Muted));
        y += rowH;
    }
    y += 5;
    // The warning box starts 5 mm below the last row, spans the full width, is 14 mm tall, and has
    // its text inset by 1.5 mm.
    const SheetBox warn {x0, y, W, 14};
    c.frame(warn, 0.3, QColor(0xf6, 0xf6, 0xf6), 1.5);
    c.text(
        warn.inset(1.5), ReportTexts::FalseStatementWarning.toString(), labelStyle().withSize(9).withBold().wrapped());

    drawDraftMark(page, ReportTexts::DraftMarkNoBlank);
}
