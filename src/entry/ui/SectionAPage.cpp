/*
 * Drives section A's yes/no questions and the declaration's rent kind. load fills the radio pairs
 * from qEstate and replays the handlers of the checked answers. The click handlers keep the int
 * answer fields (0 no, 1 yes, 2 unanswered) and refuse a yes to question 1 standing together with
 * a no to question 3. saveAnswers reads the radios back into HeaderControls. What follows for
 * table 1 rows 3 and 4 and for table 4 leaves through signals. User clicks reach the handlers only
 * after setOpened and while the declaration is unsent.
 */
#include "entry/ui/SectionAPage.h"

#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntrySession.h"
#include "entry/HeaderSave.h"
#include "entry/Table3Chain.h"

#include "ui_SectionAPage.h"

#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

const char16_t kOnlyIncomeMessage[]
    = u"با توجه به اينکه پاسخ سوال 1 بلي مي باشد، امکان انتخاب گزينه خير در سوال 3 براي شما وجود ندارد. لذا در صورت "
      u"تمايل به انتخاب گزينه خير در سوال 3، نسبت به اصلاح پاسخ شماره 1 اقدام نماييد!";

void checkRadio(QRadioButton *button, bool checked)
{
    // Unchecking needs the group's exclusivity lifted for a moment.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(checked);
    // The previous exclusivity is restored, so the pair still behaves as one choice for the user's
    // clicks.
    button->setAutoExclusive(exclusive);
}

void setRadioPair(QRadioButton *no, QRadioButton *yes, const QVariant &value)
{
    // A missing value becomes -1 and checks neither button; a stored 1 checks yes and unchecks no,
    // and any value other than 0 or 1 leaves both unchecked.
    const int v = value.isValid() ? value.toInt() : -1;
    checkRadio(no, v == 0);
    checkRadio(yes, v == 1);
}

// The inverse of setRadioPair: 0 for no, 1 for yes, -1 when neither is checked.
int radioAnswer(const QRadioButton *no, const QRadioButton *yes)
{
    if (no->isChecked())
        return 0;
    if (yes->isChecked())
        return 1;
    return -1;
}

} // namespace

SectionAPage::SectionAPage(EntrySession &session, QWidget *page, const EntryPageTools &)
    : QObject(page)
    , m_session(session)
    , m_ui(std::make_unique<Ui::SectionAPage>())
{
    m_ui->setupUi(page);
    // An answer runs its rule when the user gives it; an answer set by code does not.
    const auto onClick = [this](QRadioButton *b, void (SectionAPage::*handler)()) {
        connect(b, &QRadioButton::clicked, this, [this, handler] {
            // The guard is read at click time, so handlers stay silent until setOpened and after
            // the declaration is sent.
            if (m_opened && !m_session.isSent())
                (this->*handler)();
        });
    };
    const Ui::SectionAPage &p = *m_ui;
    onClick(p.chYes1, &SectionAPage::chYes1Click);
    onClick(p.chNo1, &SectionAPage::chNo1Click);
    onClick(p.chYes2, &SectionAPage::chYes2Click);
    onClick(p.chNo2, &SectionAPage::chNo2Click);
    onClick(p.chYes3, &SectionAPage::chYes3Click);
    onClick(p.chNo3, &SectionAPage::chNo3Click);
    onClick(p.chYes5, &SectionAPage::chYes5Click);
    onClick(p.chNo5, &SectionAPage::chNo5Click);
    // The rent buttons store 1 to 3 in the session; load stores the saved type plus one, so 0
    // there means no rent type.
    for (auto [button, type] : {std::pair {p.chQEjare1, 1}, std::pair {p.chQEjare2, 2}, std::pair {p.chQEjare3, 3}})
        connect(button, &QRadioButton::clicked, this, [this, type] { m_session.declarationRentType() = qint16(type); });
}

SectionAPage::~SectionAPage() = default;

void SectionAPage::SetLblRelateExemption()
{
    m_ui->lbl_Q3->setText(u"آيا ساير درآمدهاي مشمول ماليات شما به جز اين ملک از مبلغ 216 ميليون ريال کمتر است؟"_s);
}

void SectionAPage::load()
{
    const TClientDataSet &e = m_session.dm().qEstate;
    const Ui::SectionAPage &p = *m_ui;
    // The stored TaxReturnRentType is zero-based, while the session keeps it one-based with 0 for
    // none; for example, a stored 1 becomes 2.
    m_session.declarationRentType()
        = e.isNull(u"TaxReturnRentType") ? 0 : qint16(e.asInteger(u"TaxReturnRentType") + 1);
    // The int answers are taken from the stored fields before the handlers replay, so each
    // replayed handler sees the other answers as stored, not as the defaults.
    rememberSectionAAnswers();
    setRadioPair(p.chNo1, p.chYes1, e.value(u"QJustIncomeFlag"));
    setRadioPair(p.chNo2, p.chYes2, e.value(u"QMinorChild"));
    setRadioPair(p.chNo3, p.chYes3, e.value(u"QJustIncomeFlagTbl1"));
    // Question 4 has no handler and no remembered answer; it is only shown and saved.
    setRadioPair(p.chNo4, p.chYes4, e.value(u"QNationalRelic"));
    setRadioPair(p.chNo5, p.chYes5, e.value(u"QHelpM172"));
    // The rent radios use the zero-based stored value directly: 0 checks the first button, and
    // null checks none.
    const int rent = e.isNull(u"TaxReturnRentType") ? -1 : int(e.asInteger(u"TaxReturnRentType"));
    QRadioButton *rentButtons[] = {p.chQEjare1, p.chQEjare2, p.chQEjare3};
    for (int i = 0; i < 3; ++i)
        checkRadio(rentButtons[i], i == rent);

    // Checking an answer runs its handler, which opens or closes what depends on it.
    if (m_session.isSent())
        return;
    const std::pair<QRadioButton *, void (SectionAPage::*)()> handlers[]
        = {{p.chYes1, &SectionAPage::chYes1Click}, {p.chNo1, &SectionAPage::chNo1Click},
            {p.chYes2, &SectionAPage::chYes2Click}, {p.chNo2, &SectionAPage::chNo2Click},
            {p.chYes3, &SectionAPage::chYes3Click}, {p.chNo3, &SectionAPage::chNo3Click},
            {p.chYes5, &SectionAPage::chYes5Click}, {p.chNo5, &SectionAPage::chNo5Click}};
    // Replaying the handlers emits the same table1Rows34Due and helpTableDue signals a click
    // would, so the dependent pages follow the stored answers.
    for (const auto &[button, handler] : handlers) {
        if (button->isChecked())
            (this->*handler)();
    }
}

void SectionAPage::rememberSectionAAnswers()
{
    const TClientDataSet &e = m_session.dm().qEstate;
    // A null field counts as 2, unanswered.
    const auto answer = [&](QStringView field) { return e.isNull(field) ? 2 : int(e.asInteger(field)); };
    OnlyIncomeAnswer = answer(u"QJustIncomeFlag");
    MinorChildAnswer = answer(u"QMinorChild");
    OtherIncomeAnswer = answer(u"QJustIncomeFlagTbl1");
    HelpPaymentsAnswer = answer(u"QHelpM172");
}

void SectionAPage::saveAnswers(HeaderControls &c) const
{
    const Ui::SectionAPage &p = *m_ui;
    c.justIncome = radioAnswer(p.chNo1, p.chYes1);
    c.minorChild = radioAnswer(p.chNo2, p.chYes2);
    c.justIncomeTbl1 = radioAnswer(p.chNo3, p.chYes3);
    c.nationalRelic = radioAnswer(p.chNo4, p.chYes4);
    c.helpM172 = radioAnswer(p.chNo5, p.chYes5);
    // The rent type is saved zero-based, matching what load reads, or -1 when no button is
    // checked.
    c.rentType = p.chQEjare1->isChecked() ? 0 : p.chQEjare2->isChecked() ? 1 : p.chQEjare3->isChecked() ? 2 : -1;
}

void SectionAPage::Page2Show()
{
    Q_EMIT saveDue();
}

void SectionAPage::chYes1Click()
{
    OnlyIncomeAnswer = 1;
    // A yes to question 1 is refused while question 3 is no: a warning shows and the pair is set
    // back to no.
    if (OtherIncomeAnswer == 0) {
        MessageDlgRtl(QString::fromUtf16(kOnlyIncomeMessage), u"خطا"_s, mtWarning, mbOK);
        OnlyIncomeAnswer = 0;
        checkRadio(m_ui->chNo1, true);
        checkRadio(m_ui->chYes1, false);
    }
}

void SectionAPage::chNo1Click()
{
    OnlyIncomeAnswer = 0;
}

void SectionAPage::chYes2Click()
{
    MinorChildAnswer = 1;
    Q_EMIT table1Rows34Due(false);
}

void SectionAPage::chNo2Click()
{
    MinorChildAnswer = 0;
    // Rows 3 and 4 of table 1 open only when the minor-child answer is no and the other-income
    // answer is yes; chYes3Click checks the same pair from the other side.
    Q_EMIT table1Rows34Due(OtherIncomeAnswer == 1);
}

void SectionAPage::chYes3Click()
{
    OtherIncomeAnswer = 1;
    Q_EMIT table1Rows34Due(MinorChildAnswer == 0);
}

void SectionAPage::chNo3Click()
{
    OtherIncomeAnswer = 0;
    Q_EMIT table1Rows34Due(false);
    // With question 1 at yes, a no to question 3 is undone: the radios go back to yes and
    // chYes3Click runs, so the answer and the rows signal emitted above are restored.
    if (OnlyIncomeAnswer == 1) {
        MessageDlgRtl(QString::fromUtf16(kOnlyIncomeMessage), u"خطا"_s, mtWarning, mbOK);
        checkRadio(m_ui->chYes3, true);
        checkRadio(m_ui->chNo3, false);
        chYes3Click();
    }
}

void SectionAPage::chYes5Click()
{
    HelpPaymentsAnswer = 1;
    Q_EMIT helpTableDue(true);
}

void SectionAPage::chNo5Click()
{
    // A no without an earlier yes only closes table 4; after a yes the user must confirm first,
    // because confirming empties table 4's data.
    if (HelpPaymentsAnswer != 1) {
        HelpPaymentsAnswer = 0;
        Q_EMIT helpTableDue(false);
        return;
    }
    const int answer = MessageDlgRtl(
        u"در صورت تغيير جواب سوال مربوط به کمک هاي پرداختي، محتواي جدول مربوطه پاک مي شود. آيا از صحت اين عمليات اطمينان داريد؟"_s,
        u"توجه"_s, mtWarning, mbYes | mbNo);
    if (answer == mrYes) {
        HelpPaymentsAnswer = 0;
        Q_EMIT helpTableDue(false);
        m_session.chain().estate().EmptyControlHelpM172();
        Q_EMIT helpTableEmptied();
    } else {
        // Declining puts the yes back and reopens table 4, undoing the radio change the click
        // made.
        checkRadio(m_ui->chYes5, true);
        checkRadio(m_ui->chNo5, false);
        HelpPaymentsAnswer = 1;
        Q_EMIT helpTableDue(true);
    }
}
