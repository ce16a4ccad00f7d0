#pragma once

#include <QObject>

#include <memory>

class EntrySession;
class QWidget;
struct EntryPageTools;
struct HeaderControls;

namespace Ui {
class SectionAPage;
} // namespace Ui

// Section A: the taxpayer's questions (only income, minor child, other income, aid paid,
// heritage) and the declaration's rent kind. Its answers open or close rows 3 and 4 of table 1
// and table 4; it says so by its signals, and the form hands that to those pages.
class SectionAPage : public QObject
{
    Q_OBJECT

public:
    // Lays the page's controls out on `page`, a tab of the form.
    SectionAPage(EntrySession &session, QWidget *page, const EntryPageTools &tools);
    ~SectionAPage() override;

    Ui::SectionAPage &ui() const { return *m_ui; }

    // The form has opened: from now on the user's answers run their rules.
    void setOpened() { m_opened = true; }

    // The answers as the declaration stores them; each given answer runs its rule, unless the
    // declaration was sent.
    void load();
    // The answers into the header's controls, for saving.
    void saveAnswers(HeaderControls &c) const;

    // The caption of question 3, which names the threshold of other income.
    void SetLblRelateExemption();
    // Entering the page saves the header.
    void Page2Show();

    // The answers while the form is open: 0 no, 1 yes, 2 not answered.
    int OnlyIncomeAnswer = 2;
    int MinorChildAnswer = 2;
    int OtherIncomeAnswer = 2;
    int HelpPaymentsAnswer = 2;

    void chYes1Click();
    void chNo1Click();
    void chYes2Click();
    void chNo2Click();
    void chYes3Click();
    void chNo3Click();
    void chYes5Click();
    void chNo5Click();

Q_SIGNALS:
    // Rows 3 and 4 of table 1 apply (or no longer do).
    void table1Rows34Due(bool open);
    // Table 4 applies (or no longer does).
    void helpTableDue(bool open);
    // The aid paid was answered no after yes and the user agreed: table 4 was emptied.
    void helpTableEmptied();
    void saveDue();

private:
    void rememberSectionAAnswers();

    EntrySession &m_session;
    std::unique_ptr<Ui::SectionAPage> m_ui;
    bool m_opened = false;
};
