#pragma once

#include <QList>
#include <QObject>

#include <memory>

class EntrySession;
class QLineEdit;
class QWidget;
struct EntryPageTools;

namespace Ui {
class Table1Page;
} // namespace Ui

// Table 1: the taxpayer's exemptions, seven rows and their total. Its edits show fields of
// qEstate written by the declaration's exemption rules; the form hands a changed amount to those
// rules. Rows 3 and 4 are open only while section A's answers allow them.
class Table1Page : public QObject
{
    Q_OBJECT

public:
    // Lays the page's controls out on `page`, a tab of the form, binds its edits, gives them
    // their key rule and watches them being left.
    Table1Page(EntrySession &session, QWidget *page, const EntryPageTools &tools);
    ~Table1Page() override;

    Ui::Table1Page &ui() const { return *m_ui; }

    // The page's amount edits, each showing a field of qEstate.
    QList<QLineEdit *> amountEdits() const;

    // The captions of rows 3 and 4, which name the threshold of other income.
    void SetLblRelateExemption();
    // Rows 3 and 4 opened or emptied and closed. Opening them fills an empty row 3 with the
    // threshold, says so and shows the row to the user.
    void setTable1Rows34(bool open);
    // Entering the page saves the header.
    void Page4Show();

Q_SIGNALS:
    // The exemption rules wrote qEstate: the form shows what they wrote.
    void estateChanged();
    // The user left an amount typed into a row.
    void amountLeft(QLineEdit *edit);
    // The page is to be shown (a row was changed for the user to review).
    void showRequested();
    void saveDue();
    // The jump arrows: to the exemptions total of table 3, to the accepted total of table 4.
    void exemptionTotalJump();
    void helpTotalJump();

private:
    EntrySession &m_session;
    std::unique_ptr<Ui::Table1Page> m_ui;
};
