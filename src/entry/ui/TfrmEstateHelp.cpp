// Help boxes: small notes shown by a button or picture beside a field and hidden again by a
// click on the note or on the group around it.
#include "common/ui/FormAccessibility.h"
#include "entry/ui/TfrmEstate.h"

#include "ui_EstatePage2.h"
#include "ui_EstatePage4.h"
#include "ui_EstatePage5.h"
#include "ui_Table3Page.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// The table-3 lines that have a help button, by field.
const char16_t *const kTable3Help[] = {u"IMortgagePrice", u"IIncomeOfMortgage", u"IRentPriceInPeriod",
    u"IPaidCostByRenter", u"ILeasedLandT7M53", u"IRentExemption150m", u"IRentExemption300m", u"IRentExemptionOver3Unit",
    u"IPaidRentM55", u"IConstructionByRenterT5M53", u"IExemptionNationalRelic"};
} // namespace

void TfrmEstate::SetLblRelateExemption()
{
    p2->lbl_Q3->setText(u"آيا ساير درآمدهاي مشمول ماليات شما به جز اين ملک از مبلغ 216 ميليون ريال کمتر است؟"_s);
    p4->lbl_Exempt3->setText(
        u"معافيت ها تا ميزان 216 ميليون ريال براي اشخاص حقيقي فاقد هرگونه درآمد مشمول ماليات موضوع صدر ماده 57 (حسب مورد)"_s);
    p4->lbl_Exempt4->setText(
        u"ساير درآمدهاي مشمول ماليات در صورتيکه کمتر از مبلغ 216 ميليون ريال است قيد شود. (موضوع تبصره 2 ماده 57)"_s);
}

// Each help button shows its note by a direct connection. Clicks on the notes, their texts and the
// groups around them reach this form through the event filters installed here, and handleClick
// decides which notes close.
void TfrmEstate::setUpHelpBoxes()
{
    const auto shows
        = [this](QToolButton *button, QGroupBox *box) { connect(button, &QToolButton::clicked, box, &QWidget::show); };
    shows(p5->img_helpAshar, p5->Grp_helpAshar);
    shows(p5->img_helpPriority, p5->grpHelpPriority);
    shows(p5->img_helpUser, p5->Grp_helpUser);
    shows(p5->img_helpUse, p5->Grp_helpUse);
    shows(p2->img_q1, p2->Grp_q1);
    shows(p6->btn_HelpRenet, p6->Grp_helpRenet);
    // The table-3 notes are found by name: "btn_help_" or "Grp_help_" plus the field, so
    // IPaidRentM55 gives btn_help_IPaidRentM55 and Grp_help_IPaidRentM55.
    for (const char16_t *f : kTable3Help) {
        const QString field = QString::fromUtf16(f);
        auto *button = findChild<QToolButton *>(u"btn_help_"_s + field);
        auto *box = findChild<QGroupBox *>(u"Grp_help_"_s + field);
        // A line's note explains why it is switched off; it is shown while the line applies.
        connect(button, &QToolButton::clicked, this, [this, box, field] {
            // The line's edit is found through table3EditName. If no edit turns up, the note is
            // shown anyway; if the edit is disabled, the click does nothing.
            const QWidget *row = findChild<QWidget *>(table3EditName(field));
            if (!row || row->isEnabled())
                box->show();
        });
        // The box and the first label in it both get the filter, so a click on the text closes the
        // note just as a click on its frame does.
        box->installEventFilter(this);
        box->findChild<QLabel *>()->installEventFilter(this);
    }
    // activated fires only on a choice the user makes, so a manner the rules set through
    // setCurrentIndex leaves the note open.
    connect(p6->cmb_GetRenetType, &QComboBox::activated, p6->Grp_helpRenet, &QWidget::hide);
    prepareFormForKeyboardAndReaders(this);

    // Clicks on these widgets close the notes of their area. A widget that handleClick tests must
    // be in this list, or its branch never runs.
    const QList<QWidget *> clickable
        = {p5->Grp_helpAshar, p5->lbl_helpAshar, p5->grpHelpPriority, p5->lbl_helpPriority, p5->Grp_helpUser,
            p5->lbl_helpUser, p5->Grp_helpUse, p5->lbl_helpUse, p5->GroupBox5, p5->grp_New, p2->Grp_q1, p2->lbl_Grp_q1,
            p2->grp_SectionA, p2->lbl_Q1, p2->lbl_Q2, p2->lbl_Q3, p2->lbl_Q5, p2->lbl_QEjare, p6->Grp_helpRenet,
            p6->lbl_helpRenet, p6->grp_OwnerIdn2, p6->cmb_GetRenetType, p5->GrpErrPostNumber, p5->lbl_ErrPostNumber};
    for (QWidget *w : clickable)
        w->installEventFilter(this);
}

// Only the eleven fields that have a help button are named here; any other field gives an empty
// string.
QString TfrmEstate::table3EditName(const QString &field) const
{
    // The row edit of a line sits beside its caption in the same grid row.
    static const QHash<QString, QString> names = {
        {u"IMortgagePrice"_s, u"edt_IMortgagePrice1"_s},
        {u"IIncomeOfMortgage"_s, u"edt_IncomeOfMortgage1"_s},
        {u"IRentPriceInPeriod"_s, u"edt_IRentPriceInPeriod1"_s},
        {u"IPaidCostByRenter"_s, u"edt_IPaidCostByRenter1"_s},
        {u"ILeasedLandT7M53"_s, u"edt_ILeasedLandT7M53_1"_s},
        {u"IRentExemption150m"_s, u"edt_IRentExemption150m_1"_s},
        {u"IRentExemption300m"_s, u"edt_IRentExemption300m_1"_s},
        {u"IRentExemptionOver3Unit"_s, u"edt_IRentExemptionOver3Unit_1"_s},
        {u"IPaidRentM55"_s, u"edt_IPaidRentM55_1"_s},
        {u"IConstructionByRenterT5M53"_s, u"edt_IConstructionByRenterT5M53_1"_s},
        {u"IExemptionNationalRelic"_s, u"edt_IExemptionNationalRelic1"_s},
    };
    // The edit names follow no single pattern: some end in "1", some in "_1", and
    // IIncomeOfMortgage's edit drops the leading I. So they are listed, not built.
    return names.value(field);
}

// The named areas are tried first; only a watched widget none of them names falls through to the
// table-3 case. Some areas close more than their own note: Grp_helpUser also closes
// grpHelpPriority, and grp_New closes all four page-5 notes.
void TfrmEstate::handleClick(QObject *watched)
{
    const auto hide = [](std::initializer_list<QWidget *> boxes) {
        for (QWidget *b : boxes)
            b->hide();
    };
    if (watched == p5->Grp_helpAshar || watched == p5->lbl_helpAshar)
        hide({p5->Grp_helpAshar});
    else if (watched == p5->grpHelpPriority || watched == p5->lbl_helpPriority)
        hide({p5->grpHelpPriority});
    else if (watched == p5->Grp_helpUser || watched == p5->lbl_helpUser)
        hide({p5->Grp_helpUser, p5->grpHelpPriority});
    else if (watched == p5->Grp_helpUse || watched == p5->lbl_helpUse)
        hide({p5->Grp_helpUse, p5->grpHelpPriority});
    else if (watched == p5->GroupBox5)
        hide({p5->Grp_helpAshar, p5->grpHelpPriority});
    else if (watched == p5->grp_New)
        hide({p5->Grp_helpAshar, p5->grpHelpPriority, p5->Grp_helpUser, p5->Grp_helpUse});
    else if (watched == p2->Grp_q1 || watched == p2->lbl_Grp_q1 || watched == p2->grp_SectionA || watched == p2->lbl_Q1
        || watched == p2->lbl_Q2 || watched == p2->lbl_Q3 || watched == p2->lbl_Q5 || watched == p2->lbl_QEjare)
        hide({p2->Grp_q1});
    else if (watched == p6->Grp_helpRenet || watched == p6->lbl_helpRenet || watched == p6->grp_OwnerIdn2
        || watched == p6->cmb_GetRenetType)
        hide({p6->Grp_helpRenet});
    else if (watched == p5->GrpErrPostNumber || watched == p5->lbl_ErrPostNumber)
        hide({p5->GrpErrPostNumber});
    else if (auto *w = qobject_cast<QWidget *>(watched)) {
        // A table-3 note, or its text.
        QWidget *box = qobject_cast<QGroupBox *>(w) ? w : w->parentWidget();
        // A clicked label counts through its parent group. Only a group named "Grp_help_…" is
        // hidden, so other watched widgets that reach this branch change nothing.
        if (box && box->objectName().startsWith(u"Grp_help_"_s))
            box->hide();
    }
}
