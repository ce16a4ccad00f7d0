#pragma once

#include "entry/EntryComputationState.h"

#include <QHash>
#include <QStringList>

class TClientDataSet;

// The amount edits bound to the declaration record (qEstate): table 1 (exemptions), table 4
// (aid paid) and section B. A change of one of these fields is handled as the field's bound
// edit handles it: the live formatting (which sets or clears AmountTyped), then the field's
// follow-ups (the table 1 total, table 4's accepted amounts and totals, section B row 3).
//
// The form calls setAmount() from the text change of each bound amount edit (typed or set by
// code) and setHelpPercent() from the percentage edits of table 4; both return the fields whose
// text changed, so their edits can be refreshed. Messages stay with the form: leaveHelpPercent()
// only says whether "enter the percentage correctly" is due.
class EstateAmounts
{
public:
    EstateAmounts(TClientDataSet &qEstate, EntryComputationState &state);

    // Table 1 rows 1-7, the aid amounts and accepted amounts of table 4 (rows 1-4 and "N"),
    // section B and the totals. Other fields are stored as given, without follow-ups.
    QStringList setAmount(QStringView field, const QString &text);
    // Percentage of table 4 row 1-5 (row 5 is the attachment row "N").
    QStringList setHelpPercent(int row, const QString &text);
    // Leaving a percentage: "." is emptied; above 100 it is emptied and false is returned
    // (the form shows its message and focuses the edit again).
    bool leaveHelpPercent(int row, QStringList *changed = nullptr);
    // Leaving any bound amount edit: a lone "-" becomes empty.
    QStringList leaveAmount(QStringView field);

    // Type of table 4 row 1-4 chosen (0 = "1", 1 = "2", 2 = "3", -1 = none). Type "1" fixes the
    // percentage at 20. Returns which of the row's edits are open.
    struct HelpRowState {
        bool amountEnabled = false;
        bool percentEnabled = false;
    };
    HelpRowState helpTypeChanged(int row, int typeIndex, QStringList *changed = nullptr);
    // Question 4 answered "no" after "yes": table 4 is cleared (types to 3, manners to 2).
    QStringList EmptyControlHelpM172();

    // The table 1 total and its section-B copy (SumMoafiat).
    QStringList SumMoafiat();
    // Section B row 3 from rows 1 and 2.
    void sectionBRow3();
    // Every accepted amount, both table 4 totals and the table 1 total again, as re-entering
    // the amounts of tables 4 and 1 would (used by the headless recompute).
    QStringList refreshAll();

    // Writes one field as the program does (a total, a section-B copy), running the handler of
    // its bound edit when its shown text changes. A null value shows as an empty text.
    void writeField(QStringView field, const QVariant &value);
    QString text(QStringView field) const;

    static QString helpSuffix(int row); // "1".."4", "N" for row 5

    // Names of the fields changed since the last call (in order of change, once each).
    QStringList takeChanges();

    // How a computed field was reached, with the declaration's own numbers, as the step that
    // computed it last wrote it (see FigureExplanation.h); empty for a field no step computes.
    QString explanation(QStringView field) const { return m_explain.value(field.toString()); }
    // The explained fields, in the order they were first explained.
    const QStringList &explainedFields() const { return m_explained; }
    // Records a field's explanation; the steps of the table-3 chain that write into the
    // record (its column totals, section B) use it too.
    void explain(QStringView field, const QString &formula, const QString &numbers, const QString &written,
        const QString &note = QString());
    // Every computation of the record's fields once more, for its explanation only.
    void explainAll();
    // While set, writeField writes nothing: the steps run for their explanations.
    void setExplainOnly(bool on) { m_explainOnly = on; }
    bool explainOnly() const { return m_explainOnly; }

private:
    enum class Kind { None, Table1Row, HelpPrice, HelpAccepted, SectionBRow12, Formatted };
    Kind kindOf(QStringView field, int *row) const;
    void onChanged(int field, const QString &before);
    void runSumMoafiat();
    void helpAccepted(int row);
    void helpPriceTotal();
    void columnTotal(const QString &column, QStringView total);
    void helpAcceptedTotal();
    QString shown(long double v) const;
    long double read(QStringView field);
    void set(int field, const QVariant &value);

    TClientDataSet &m_estate;
    EntryComputationState &m_state;
    QStringList m_changes;
    QHash<QString, QString> m_explain;
    QStringList m_explained;
    bool m_explainOnly = false;
};
