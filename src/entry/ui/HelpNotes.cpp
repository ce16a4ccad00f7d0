/*
 * Shows and hides the form's help notes, finding every control by its object name, so the lookups
 * rely on those names matching the form. Buttons in kShownBy show a note directly. Each table-3
 * help button shows its note only while the line's edit is enabled. Mouse presses reach
 * eventFilter from each note group, from its label and from every control in hiddenByClick. There
 * they hide the notes that control maps to, or the table-3 note that was clicked.
 */
#include "entry/ui/HelpNotes.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The notes shown by a button.
const std::pair<const char16_t *, const char16_t *> kShownBy[] = {
    {u"img_q1", u"Grp_q1"},
    {u"btn_HelpRenet", u"Grp_helpRenet"},
};

// A click on a control hides these notes.
const QHash<QString, QStringList> &hiddenByClick()
{
    // Built once, on first use, by a static local; each clicked name maps to its list of notes,
    // and a name added twice would keep only the later list, because QHash::insert replaces.
    static const QHash<QString, QStringList> rules = [] {
        QHash<QString, QStringList> r;
        const auto add = [&r](std::initializer_list<const char16_t *> clicked, const QStringList &notes) {
            for (const char16_t *c : clicked)
                r.insert(QString::fromUtf16(c), notes);
        };
        add({u"Grp_q1", u"lbl_Grp_q1", u"grp_SectionA", u"lbl_Q1", u"lbl_Q2", u"lbl_Q3", u"lbl_Q5", u"lbl_QEjare"},
            {u"Grp_q1"_s});
        add({u"Grp_helpRenet", u"lbl_helpRenet", u"grp_OwnerIdn2", u"cmb_GetRenetType"}, {u"Grp_helpRenet"_s});
        return r;
    }();
    return rules;
}

// The table-3 lines with a note, by field, with the edit of the line: a line's note explains
// why the line is switched off, so it is shown only while the line applies.
const std::pair<const char16_t *, const char16_t *> kTable3Notes[] = {
    {u"IMortgagePrice", u"edt_IMortgagePrice1"},
    {u"IIncomeOfMortgage", u"edt_IncomeOfMortgage1"},
    {u"IRentPriceInPeriod", u"edt_IRentPriceInPeriod1"},
    {u"IPaidCostByRenter", u"edt_IPaidCostByRenter1"},
    {u"ILeasedLandT7M53", u"edt_ILeasedLandT7M53_1"},
    {u"IRentExemption150m", u"edt_IRentExemption150m_1"},
    {u"IRentExemption300m", u"edt_IRentExemption300m_1"},
    {u"IRentExemptionOver3Unit", u"edt_IRentExemptionOver3Unit_1"},
    {u"IPaidRentM55", u"edt_IPaidRentM55_1"},
    {u"IConstructionByRenterT5M53", u"edt_IConstructionByRenterT5M53_1"},
    {u"IExemptionNationalRelic", u"edt_IExemptionNationalRelic1"},
};

} // namespace

HelpNotes::HelpNotes(QWidget *form)
    : QObject(form)
    , m_form(form)
{
    // The note itself is the receiver, so its show slot runs directly and the connection goes away
    // with the note.
    for (const auto &[button, note] : kShownBy) {
        auto *b = form->findChild<QToolButton *>(QString::fromUtf16(button));
        connect(b, &QToolButton::clicked, form->findChild<QWidget *>(QString::fromUtf16(note)), &QWidget::show);
    }
    for (const auto &[field, edit] : kTable3Notes) {
        const QString name = QString::fromUtf16(field);
        auto *button = form->findChild<QToolButton *>(u"btn_help_"_s + name);
        auto *note = form->findChild<QGroupBox *>(u"Grp_help_"_s + name);
        connect(
            button, &QToolButton::clicked, this, [note, line = form->findChild<QWidget *>(QString::fromUtf16(edit))] {
                if (!line || line->isEnabled())
                    note->show();
            });
        // Both the group and its label are filtered, so a press on the note's text hides it as
        // well; findChild takes the first QLabel under the group.
        note->installEventFilter(this);
        note->findChild<QLabel *>()->installEventFilter(this);
    }
    // Choosing how the rent is collected is what its note explains.
    auto *rentCollection = form->findChild<QComboBox *>(u"cmb_GetRenetType"_s);
    // QComboBox::activated fires only for a choice by the user, so setting the combo's index in
    // code leaves the note visible.
    connect(rentCollection, &QComboBox::activated, form->findChild<QWidget *>(u"Grp_helpRenet"_s), &QWidget::hide);
    // Every control named in hiddenByClick gets the filter, including the note groups Grp_q1 and
    // Grp_helpRenet themselves.
    for (auto it = hiddenByClick().cbegin(); it != hiddenByClick().cend(); ++it)
        form->findChild<QWidget *>(it.key())->installEventFilter(this);
}

bool HelpNotes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    // The watched control's object name is looked up first; a table-3 note such as
    // Grp_help_IMortgagePrice is not a key and falls to the branch below.
    if (const auto it = hiddenByClick().constFind(watched->objectName()); it != hiddenByClick().cend()) {
        for (const QString &note : *it)
            m_form->findChild<QWidget *>(note)->hide();
    } else if (auto *w = qobject_cast<QWidget *>(watched)) {
        // A table-3 note, or its text.
        QWidget *note = qobject_cast<QGroupBox *>(w) ? w : w->parentWidget();
        if (note && note->objectName().startsWith(u"Grp_help_"_s))
            note->hide();
    }
    // Always false, so the press still reaches the control (a combo still opens, a button still
    // clicks).
    return false;
}
