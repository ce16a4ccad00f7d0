#pragma once

#include <QList>
#include <QObject>

#include <memory>

class EntrySession;
class QLineEdit;
class QWidget;
struct EntryPageTools;

namespace Ui {
class SectionBPage;
} // namespace Ui

// Section B: the tax still payable for this declaration and the amounts it comes from. The tab
// is hidden; its edits only show what the declaration's rules wrote into qEstate, and the form
// hands a changed amount to those rules as it does for the other amounts.
class SectionBPage : public QObject
{
    Q_OBJECT

public:
    // Lays the page's controls out on `page`, a tab of the form, binds its edits and gives them
    // their key rule.
    SectionBPage(EntrySession &session, QWidget *page, const EntryPageTools &tools);
    ~SectionBPage() override;

    Ui::SectionBPage &ui() const { return *m_ui; }

    // The page's amount edits, each showing a field of qEstate.
    QList<QLineEdit *> amountEdits() const;

private:
    std::unique_ptr<Ui::SectionBPage> m_ui;
};
