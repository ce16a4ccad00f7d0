#pragma once

#include "common/Expected.h"
#include "entry/Table3Chain.h"
#include "entry/ui/EntryPageTools.h"
#include "entry/ui/StoredChoice.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>

class CarriedOverConfirm;
class EntrySession;
class QLineEdit;
class QWidget;
class RowPlace;
class RowPostalCodePanel;
class TClientDataSet;

namespace Ui {
class PropertyRowsPage;
} // namespace Ui

// Table 2: the property rows, one owner and contract each, in a grid with the detail of the
// current row below it. New rows start in the postal-code panel; a row sharing its postal code
// with an earlier row is a duplicate that carries only its own deposit. The page loads and
// saves the current row; what the row's choices mean for table 3 it says by its signals, which
// the form hands to table 3.
class PropertyRowsPage : public QObject
{
    Q_OBJECT

public:
    // Lays the page's controls out on `page`, a tab of the form.
    PropertyRowsPage(EntrySession &session, QWidget *page, EntryPageTools tools);
    ~PropertyRowsPage() override;

    Ui::PropertyRowsPage &ui() const { return *m_ui; }
    RowPlace &place() const { return *m_place; }
    RowPostalCodePanel &postalCodePanel() const { return *m_panel; }

    // The edits show the current row's fields. Bound once the form has emptied its choice
    // lists: emptying a bound list would empty the row's field.
    void bindFields();
    // Table 3's choice boxes, stored in the same row as the page's own.
    void setTable3Choices(QList<RowChoiceBox> boxes) { m_table3Choices = std::move(boxes); }
    // The form has opened: from now on the user's choices run their rules.
    void setOpened();
    // The lists of provinces and directorates, nothing chosen.
    void fillReferenceLists(const QStringList &directorates);

    void Page5Show();

    // ---- The current row ----------------------------------------------------------------
    void ProcLoadOwnerInfo();
    void ProcSaveOwnerInfo();
    // The row's choices into its fields and the working copy, without writing the files.
    void saveOwnerRowInMemory();
    // The row's choices into its fields only; false when the row cannot change.
    bool storeOwnerRow();
    void refreshRowFromDataSet();
    // What the screen shows of the current row, as the row stores it.
    Table3Chain::ShownRow shownRowValues() const;
    // The current row in the controls, its share type shown but not chosen.
    void showOwnerRow();
    void showRowNumbers();
    // The row made current by a click in the grid (or the keyboard) is shown with all of its
    // own state.
    void grdOwnerIdnCellClick();

    // ---- Rows -----------------------------------------------------------------------------
    void BitBtn9Click();
    void btn_DeleteClick();
    void btn_ImportRowsClick();

Q_SIGNALS:
    // The header as the pages show it is to be saved (before an import starts from it).
    void headerSaveDue();
    // The shown row's choices were loaded: table 3 shows its own.
    void rowChoicesLoaded();
    // A row was shown (by a click, a deletion, a confirmed code): its control state applies.
    void rowShown(bool duplicate);
    // A new row was appended, its choices empty: table 3 starts it.
    void newRowStarted();
    // The number of the current row.
    void rowNumberShown(const QString &number);
    // A confirmed postal code made the row a duplicate of an earlier row, or not.
    void postalCodeApplied(bool duplicate);
    // The rows were replaced by imported ones.
    void rowsReplaced();
    // A choice of the row: table 3's control state applies again.
    void rowRulesDue();
    // A choice of the row: the area exemptions are shared out again.
    void areaExemptionsDue();
    // A choice of the row: a duplicate row keeps only its deposit.
    void duplicateRowDue();
    // The share or its type was changed: the share is checked against its type.
    void shareCheckDue();
    // The row's area and city decide whether line "over three units" of table 3 is open.
    void over3UnitLineOpen(bool open);

private:
    void setUpCarriedOver();
    // The area was left: the row is saved and its exemptions shared out again.
    void areaChanged();
    void procEmpty();
    void applyPostalCode(const QString &code, bool correction);
    void showDuplicateArea(bool duplicate);
    bool takesChoices() const;

    EntrySession &m_session;
    QWidget *m_page;
    EntryPageTools m_tools;
    QList<RowChoiceBox> m_table3Choices;
    std::unique_ptr<Ui::PropertyRowsPage> m_ui;
    RowPlace *m_place = nullptr;
    RowPostalCodePanel *m_panel = nullptr;
    CarriedOverConfirm *m_carriedOver = nullptr;
    bool m_opened = false;
};
