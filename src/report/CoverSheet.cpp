/*
 * Paints the cover sheet of the printed declaration from a DeclarationSnapshot onto the page's
 * canvas, in the canvas's units, from top to bottom. Whether the declaration is sent decides four
 * things: the date running across the page, the letterhead, the signature mark and the filing
 * notice. Every copy gets the title, the type caption, the summary box and the footer. The
 * previous trace code appears only when there is one.
 */
#include "report/CoverSheet.h"

#include "report/DeclarationSnapshot.h"
#include "report/ReportArtwork.h"
#include "report/ReportTexts.h"

#include <QPainter>

using namespace Qt::StringLiterals;

// The cover is a single page, so the page index is not used.
void CoverSheet::draw(const ReportPage &page, int) const
{
    const auto &c = page.canvas;
    const auto &d = page.data;
    const qreal W = c.width();
    const bool sent = d.isSent();
    drawPageFrame(page);

    // The date sent runs large across a filed copy; a draft carries the draft mark instead.
    if (sent)
        c.diagonal(d.text(u"ExportDate"), QColor(0x90, 0x90, 0x90, 0x30), 110);

    if (sent) {
        // The letterhead band is 34 high, split by two rules 33 in from either side. The two outer
        // cells hold the emblems, each 26 square with 3.5 of margin. The three title lines stack
        // in the middle cell at 3, 13 and 22 from its top.
        const qreal top = 5, h = 34, emblem = 26;
        c.frame({5, top, W - 10, h}, 0.35, QColor(), 2);
        c.vline(5 + 33, top, h, 0.25);
        c.vline(W - 5 - 33, top, h, 0.25);
        c.picture({5 + 3.5, top + 4, emblem, emblem}, u"state emblem"_s, ReportArtwork::drawStateEmblem);
        c.picture({W - 5 - 3.5 - emblem, top + 4, emblem, emblem}, u"administration emblem"_s,
            ReportArtwork::drawAdministrationEmblem);
        const qreal mid = 5 + 33, midW = W - 10 - 66;
        c.text({mid, top + 3, midW, 10}, ReportTexts::CountryIran.toString(), titleStyle().withSize(13));
        c.text({mid, top + 13, midW, 9}, ReportTexts::LetterheadMinistry.toString(), titleStyle().withSize(11));
        c.text({mid, top + 22, midW, 9}, ReportTexts::LetterheadAdministration.toString(), titleStyle().withSize(11));
    }

    const SheetTextStyle big = titleStyle();
    c.text({10, 48, W - 20, 14}, ReportTexts::CoverTitle.toString(), big.withSize(20));
    c.text({10, 63, W - 20, 9}, ReportTexts::CoverSubject.toString(), big.withSize(12).withBold(false));

    const QString caption = typeCaption(d);
    c.text({10, 76, W - 20, 9}, caption, big.withSize(13));
    // This row appears only when ResField5 holds more than blanks, and it is centred as label plus
    // value. With a width of 190, x0 = (190 - 102) / 2 = 44.
    if (!d.trimmed(u"ResField5").isEmpty()) {
        const qreal lw = 62, vw = 40, x0 = (W - lw - vw) / 2;
        c.cell({x0, 87, lw, 8}, ReportTexts::PreviousTraceCode.toString(), labelStyle().withSize(8.5),
            ReportColours::Caption);
        c.cell({x0 + lw, 87, vw, 8}, d.text(u"ResField5"), valueStyle().withSize(10).withBold());
    }

    // The summary box.
    const qreal bx = 22, bw = W - 44, rowH = 11, by = 102;
    const QString name = (d.text(u"TaxPayerFirstName") + u' ' + d.text(u"TaxPayerLastName")).trimmed();
    const struct {
        QStringView label;
        QString value;
    } rows[] = {
        {ReportTexts::TaxpayerName, name},
        {ReportTexts::YearEnding, d.text(u"ToDate")},
        {ReportTexts::NationalCodeShort, d.text(u"NationalCode")},
        {ReportTexts::TraceCodeLabel, d.text(u"TraceCode")},
        {ReportTexts::DateSent, d.text(u"ExportDate")},
    };
    const qreal lw = 56;
    qreal y = by;
    // Five rows of 11 starting at 102 end at 157, where the frame around them closes. The
    // signature mark starts at 165, and its 42 height ends at 207, clear of the notice box at 214.
    for (const auto &r : rows) {
        c.cell({bx, y, lw, rowH}, r.label.toString(), labelStyle().withSize(10), ReportColours::Caption);
        c.cell({bx + lw, y, bw - lw, rowH}, r.value, valueStyle().withSize(12).withBold());
        y += rowH;
    }
    c.frame({bx, by, bw, y - by}, 0.5);

    if (sent && d.isSignedSend())
        drawSignatureMark(page, {(W - 46) / 2, y + 8, 46, 42});

    if (sent) {
        const QString notice
            = d.isSignedSend() ? ReportTexts::NoticeSigned.toString() : ReportTexts::NoticeUnsigned.toString();
        const SheetBox nb {16, 214, W - 32, 24};
        c.frame(nb, 0.3, QColor(0xf6, 0xf6, 0xf6), 2);
        c.text(nb.inset(1.5), notice.trimmed(), labelStyle().withSize(10.5).wrapped().aligned(Qt::AlignHCenter));
    }

    const qreal footY = c.height() - 12;
    c.hline(kInset + 4, footY - 1, W - 2 * kInset - 8, 0.2);
    c.text({kInset + 6, footY, 60, 8}, ReportTexts::CoverPageOne.toString(), labelStyle().withSize(9));
    c.text({W - kInset - 66, footY, 60, 8}, ReportTexts::Version.toString() + u' ' + d.text(u"VersionNo"),
        labelStyle().withSize(9).aligned(Qt::AlignLeft));

    // Painted last, so the draft mark lies over everything drawn before it.
    drawDraftMark(page, ReportTexts::DraftMark);
}
