/*
 * Draws page 7 from top to bottom with one running y in millimetres, which each block moves on by
 * its own height plus a gap. The blocks are table 4, its note, the declarant's confirmation, the
 * preparer's block, the signature box, the tax office's empty block and the notes, and the draft
 * mark comes last. Values are read from the snapshot by field name, and the type and manner codes
 * go through the lookups to become text. Cells, frames and texts go through the page's canvas, and
 * the frame, header, title bars, pairs and marks come from the shared sheet helpers.
 */
#include "report/Page7Sheet.h"

#include "report/DeclarationSnapshot.h"
#include "report/ReportLookups.h"
#include "report/ReportTexts.h"

using namespace Qt::StringLiterals;

namespace {
// Appends " :" to a caption; used for every caption of the preparer's and the office's pairs.
QString label(QStringView t)
{
    return t.toString() + u" :"_s;
}
} // namespace

void Page7Sheet::draw(const ReportPage &page, int) const
{
    const auto &c = page.canvas;
    const auto &d = page.data;
    // Every box is placed from x0; W is the width the page leaves inside its inset.
    const qreal W = contentWidth(page), x0 = kInset;
    drawPageFrame(page);
    // The header returns the y where it ends; the table starts 2 mm below it.
    qreal y = drawRepeatedHeader(page) + 2;

    // Table 4.
    drawTitleBar(page, y, 8.5, ReportTexts::Table4Title.toString());
    y += 8.5;
    // The accepted amount takes what the other nine columns leave.
    const qreal colW[] = {8, 22, 22, 22, 12, 15, 18, 23, 20, W - 162};
    // One heading per entry of colW, in the same order.
    const QStringView heads[] = {ReportTexts::RowNo, ReportTexts::HelpColDesc, ReportTexts::HelpColReceiver,
        ReportTexts::HelpColAccount, ReportTexts::HelpColType, ReportTexts::HelpColManner, ReportTexts::HelpColDate,
        ReportTexts::HelpColAmount, ReportTexts::HelpColPercent, ReportTexts::HelpColAccepted};
    const qreal headH = 13, rowH = 7.5;
    qreal x = x0;
    for (int i = 0; i < 10; ++i) {
        c.cell({x, y, colW[i], headH}, heads[i].toString(),
            labelStyle().withSize(7).withBold().wrapped().aligned(Qt::AlignHCenter), ReportColours::Caption);
        x += colW[i];
    }
    y += headH;
    const SheetTextStyle v = valueStyle().withSize(7.6);
    // Each row reads the fields numbered with its own row number, so row 3 reads "HelpDesc3",
    // "HelpPrice3" and so on; the names must match the stored field names letter for letter.
    for (int n = 1; n <= 4; ++n) {
        const QString k = QString::number(n);
        const QString cells[] = {
            k,
            d.text(u"HelpDesc"_s + k),
            d.text(u"HelpRecieverName"_s + k),
            d.text(u"HelpRecieverAcountNo"_s + k),
            ReportLookups::supportType(d.code(u"HelpType"_s + k)),
            ReportLookups::paymentForm(d.code(u"HelpFlag"_s + k)),
            d.text(u"HelpPayDate"_s + k),
            d.amount(u"HelpPrice"_s + k),
            d.text(u"HelpTaxableIncomePercent"_s + k),
            d.amount(u"HelpAcceptable"_s + k),
        };
        x = x0;
        for (int i = 0; i < 10; ++i) {
            // The first column holds the row number as a caption with the caption fill; an invalid
            // QColor leaves the other cells unfilled.
            c.cell({x, y, colW[i], rowH}, cells[i], i == 0 ? labelStyle().aligned(Qt::AlignHCenter) : v,
                i == 0 ? ReportColours::Caption : QColor());
            x += colW[i];
        }
        y += rowH;
    }
    // The transferred row and the sum row span the first seven columns with their caption.
    const qreal spanW = colW[0] + colW[1] + colW[2] + colW[3] + colW[4] + colW[5] + colW[6];
    // The row carried over from the annex reads the fields ending in "N", and the sum row reads
    // those ending in "S".
    const struct {
        QStringView caption;
        QStringView price, percent, accepted;
    } tail[] = {
        {ReportTexts::FromAnnex, u"HelpPriceN", u"HelpTaxableIncomePercentN", u"HelpAcceptableN"},
        {ReportTexts::Total, u"HelpPriceS", u"HelpTaxableIncomePercentS", u"HelpAcceptableS"},
    };
    for (const auto &t : tail) {
        c.cell({x0, y, spanW, rowH}, t.caption.toString(), labelStyle().withBold().aligned(Qt::AlignHCenter),
            ReportColours::Caption);
        // The three values start where column 7 starts in the rows above, so they stand under the
        // price, percent and accepted columns.
        x = x0 + spanW;
        c.cell({x, y, colW[7], rowH}, d.amount(t.price), v.withBold());
        x += colW[7];
        c.cell({x, y, colW[8], rowH}, d.text(t.percent), v.withBold());
        x += colW[8];
        c.cell({x, y, colW[9], rowH}, d.amount(t.accepted), v.withBold());
        y += rowH;
    }
    // The note box is 9 mm high, and y moves on by 11 mm to leave a gap before the confirmation.
    c.text({x0, y + 0.5, W, 9}, ReportTexts::HelpTypeNote.toString(), labelStyle().withSize(6.8).wrapped());
    y += 11;

    // The declarant's confirmation.
    const SheetBox confirm {x0, y, W, 12};
    // A light grey box with a 0.3 mm pen and corners rounded by 1.5 mm.
    c.frame(confirm, 0.3, QColor(0xf6, 0xf6, 0xf6), 1.5);
    c.text(confirm.inset(1), ReportTexts::Confirmation.toString(), labelStyle().withSize(8.5).withBold().wrapped());
    y += confirm.h + 3;

    // The preparer: the taxpayer or the legal representative.
    drawTitleBar(page, y, 7.5, ReportTexts::PreparerTitle.toString());
    y += 7.5;
    const qreal h = 8;
    // Only an issuer code of 0 or 1 ticks a box; any other code leaves both empty.
    const auto issuer = d.code(u"IssuerType");
    c.cell({x0, y, 40, h}, ReportTexts::PreparerKind.toString(), labelStyle(), ReportColours::Caption);
    const struct {
        QStringView caption;
        int code;
    } kinds[] = {{ReportTexts::IssuerTaxpayer, 0}, {ReportTexts::IssuerRepresentative, 1}};
    x = x0 + 40;
    for (const auto &k : kinds) {
        // Each kind has a 40 mm slot, with a 4 mm tick box set 3 mm in from the slot's left and 2
        // mm down.
        const SheetBox tick {x + 3, y + 2, 4, 4};
        c.frame(tick, 0.25);
        if (issuer == k.code)
            c.text(tick.inset(-0.6), u"X"_s, valueStyle().withSize(8).withBold());
        c.text({x + 8, y, 30, h}, k.caption.toString(), valueStyle().aligned(Qt::AlignRight));
        x += 40;
    }
    // After the loop x is x0 + 120, so this frames the two 40 mm slots as one box, and the next
    // line frames the rest of the row up to the right edge.
    c.frame({x0 + 40, y, x - x0 - 40, h}, 0.2);
    c.frame({x, y, x0 + W - x, h}, 0.2);
    y += h;
    // The first two pairs of a row each take l + third = W / 3. In the first row the caption gains
    // 6 mm and the value loses 6 mm, which keeps that sum.
    const qreal l = 28, third = W / 3 - l;
    drawPairs(page, y, h,
        {{label(ReportTexts::LicenseNo), d.text(u"AgentLicenseNo"), l + 6, third - 6},
            {label(ReportTexts::LicenseDate), d.text(u"AgentLicenseDate"), l + 6, third - 6},
            {label(ReportTexts::EconomicNo), d.text(u"AgentTIN"), l, 0}});
    y += h;
    drawPairs(page, y, h,
        {{label(ReportTexts::FirstName), d.text(u"AgentFirstName"), l, third},
            {label(ReportTexts::LastName), d.text(u"AgentLastName"), l, third},
            {label(ReportTexts::FatherName), d.text(u"AgentFatherName"), l, 0}});
    y += h;
    drawPairs(page, y, h,
        {{label(ReportTexts::IdNumber), d.text(u"AgentIdNo"), l, third},
            {label(ReportTexts::NationalCodeLabel), d.text(u"AgentNationalCode"), l, third},
            {label(ReportTexts::Post), d.text(u"AgentPost"), l, 0}});
    y += h;
    const qreal signH = 24;
    c.cell({x0, y, l, signH}, label(ReportTexts::SignatureAndDate), labelStyle(), ReportColours::Caption);
    c.frame({x0 + l, y, W - l, signH}, 0.2);
    // The signature mark appears only for a declaration that was sent with a signature. It sits in
    // a 46 mm box at the right end of the signature frame.
    if (d.isSent() && d.isSignedSend())
        drawSignatureMark(page, {x0 + W - 48, y + 0.5, 46, signH - 1});
    y += signH + 3;

    // The tax office's part, left empty for the office.
    drawTitleBar(page, y, 7.5, ReportTexts::TaxOfficeBox.toString().trimmed());
    y += 7.5;
    // The office's pairs carry empty values so that the office can fill them in on paper. The rows
    // are 10 mm high and y moves on by 13.
    drawPairs(page, y, 10,
        {{label(ReportTexts::OfficeRegistrationNo), QString(), l, third},
            {label(ReportTexts::OfficeReceiptDate), QString(), l, third},
            {label(ReportTexts::OfficeReceiver), QString(), l + 8, 0}});
    y += 13;

    // Notes.
    c.text({x0, y, W, 6}, ReportTexts::NotesTitle.toString(), labelStyle().withSize(8).withBold());
    y += 6;
    // Four notes, one line of 5.5 mm each.
    for (QStringView note : {ReportTexts::Note1, ReportTexts::Note2, ReportTexts::Note3, ReportTexts::Note4}) {
        c.text({x0, y, W, 5.5}, note.toString(), labelStyle().withSize(7.2));
        y += 5.5;
    }

    // Drawn after everything else, so it is painted over the page's content.
    drawDraftMark(page, ReportTexts::DraftMark);
}
