#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <utility>

class EntrySession;
class QLabel;
class QLineEdit;
class QWidget;
struct EntryPageTools;
struct HeaderControls;

namespace Ui {
class HelpPaymentsPage;
} // namespace Ui

// Table 4: the aid and donations the taxpayer paid, four rows of payments and the rows of
// other payments and totals. Its edits show fields of qEstate through the form's binder; its
// amounts are written by the declaration's exemption rules when they are left (amountLeft),
// after which it says so (estateChanged) for the form to show what the rules wrote.
class HelpPaymentsPage : public QObject
{
    Q_OBJECT

public:
    // Lays the page's controls out on `page`, a tab of the form.
    HelpPaymentsPage(EntrySession &session, QWidget *page, const EntryPageTools &tools);
    ~HelpPaymentsPage() override;

    Ui::HelpPaymentsPage &ui() const { return *m_ui; }

    // The amounts the exemption rules write, and the percent edits of rows 1 to 5.
    QList<QLineEdit *> amountEdits() const;
    QList<QLineEdit *> percentEdits() const;

    // The rows' choices as the declaration stores them.
    void load();
    // The rows' choices and payment dates into the header's controls, for saving.
    void saveChoices(HeaderControls &c) const;
    // The rows' choices emptied (the table was emptied).
    void clearChoices();

    // The table is open only while the taxpayer answered that aid was paid; a closed table
    // says what opens it.
    void setTableOpen(bool open);
    // A row's kind of aid chosen: its amount and percent follow.
    void helpTypeChange(int row);
    // The Delete key in a row's combo: the row's manner of payment is "none".
    void helpComboDeleteKey(int row);

Q_SIGNALS:
    void estateChanged();
    // An amount or percent of rows 1 to 5 was left: the rules write it.
    void amountLeft(QLineEdit *edit);

private:
    // The page's edits with the fields of qEstate they show.
    QList<std::pair<QLineEdit *, QString>> boundEdits() const;
    void bindFields(const EntryPageTools &tools);
    // What each of its edits accepts from the keyboard, and what leaving one does.
    void installInputRules(const EntryPageTools &tools);
    EntrySession &m_session;
    QWidget *m_page;
    std::unique_ptr<Ui::HelpPaymentsPage> m_ui;
    QLabel *m_closedHint = nullptr;
};
