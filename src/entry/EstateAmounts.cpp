/*
 * Keeps the declaration record's amounts consistent as the bound edits would: each public edit
 * writes a field, replays that edit's live formatting and the recomputation the field drives,
 * posts, reopens edit state and returns the names of the fields whose value changed. Each accepted
 * amount of table 4 feeds that table's two totals, the accepted total feeds table 1 row 2, the
 * seven rows of table 1 feed ExemptSum and from it CExemption, and section B rows 1 and 2 feed row
 * 3. Each computed write also records an explanation, and explainAll runs the chain again with
 * writes suppressed to rebuild them.
 */
#include "entry/EstateAmounts.h"

#include "common/AmountText.h"
#include "data/TClientDataSet.h"
#include "entry/FigureExplanation.h"

using namespace Qt::StringLiterals;

namespace {

// The seven rows of table 1 in order: kindOf maps index i to row i + 1, and runSumMoafiat reads
// them in this order.
const QStringView table1Rows[7] = {u"Exempt_M137", u"Exempt_Helps", u"Exempt_EWageM84_M57", u"Exempt_ETC_T2M57",
    u"Exempt_DamageInExeM165", u"Exempt_Tashilat", u"Exempt_ETC"};

QString displayOf(const QVariant &v)
{
    return v.isValid() ? v.toString() : QString();
}

} // namespace

EstateAmounts::EstateAmounts(TClientDataSet &qEstate, EntryComputationState &state)
    : m_estate(qEstate)
    , m_state(state)
{
}

QString EstateAmounts::helpSuffix(int row)
{
    // The fifth row of table 4 uses the suffix "N" and rows 1 to 4 their number, so the names run
    // HelpPrice1 to HelpPrice4, then HelpPriceN.
    return row == 5 ? u"N"_s : QString::number(row);
}

QStringList EstateAmounts::takeChanges()
{
    // Swapping hands back the names gathered so far and leaves the list empty for the next edit.
    QStringList out;
    out.swap(m_changes);
    return out;
}

QString EstateAmounts::text(QStringView field) const
{
    return displayOf(m_estate.value(field));
}

long double EstateAmounts::read(QStringView field)
{
    // Passing AmountTyped lets the reader mark that an amount was entered when it meets a
    // non-empty text.
    return CalUnSeparate(text(field), &m_state.AmountTyped);
}

QString EstateAmounts::shown(long double v) const
{
    // Zero shows as empty until an amount has been typed; a non-zero value is always formatted.
    return m_state.AmountTyped || v != 0 ? FormatAmount(v) : QString();
}

void EstateAmounts::set(int field, const QVariant &value)
{
    const QVariant before = m_estate.value(field);
    m_estate.edit();
    m_estate.setValue(field, value);
    const QVariant after = m_estate.value(field);
    // Validity is compared on its own, so a null that becomes a valid value, or the reverse,
    // counts as a change; each field name is listed once.
    if (before.isValid() != after.isValid() || before != after) {
        const QString name = m_estate.fieldDefs()[field].name;
        if (!m_changes.contains(name))
            m_changes.append(name);
    }
}

EstateAmounts::Kind EstateAmounts::kindOf(QStringView field, int *row) const
{
    for (int i = 0; i < 7; ++i) {
        if (field == table1Rows[i]) {
            *row = i + 1;
            return Kind::Table1Row;
        }
    }
    for (int r = 1; r <= 5; ++r) {
        const QString suffix = helpSuffix(r);
        if (field == QString(u"HelpPrice"_s + suffix)) {
            *row = r;
            return Kind::HelpPrice;
        }
        if (field == QString(u"HelpAcceptable"_s + suffix)) {
            *row = r;
            return Kind::HelpAccepted;
        }
    }
    // Section B rows 1 and 2, whose changes recompute row 3.
    if (field == u"CRemainingPayableTaxFirstHand" || field == u"CRemainingPayableTaxSecondHand")
        return Kind::SectionBRow12;
    // These are only reformatted when they change; nothing is recomputed from them.
    static const QStringView formatted[] = {u"CRemainingPayableTax", u"CExemption", u"CTaxableIncome", u"CTax",
        u"CPaidTax", u"ExemptSum", u"HelpPriceS", u"HelpAcceptableS"};
    for (QStringView f : formatted) {
        if (field == f)
            return Kind::Formatted;
    }
    return Kind::None;
}

void EstateAmounts::explain(
    QStringView field, const QString &formula, const QString &numbers, const QString &written, const QString &note)
{
    const QString name = field.toString();
    // m_explained keeps the order in which fields were first explained; a later explanation of the
    // same field replaces its text without moving it.
    if (!m_explain.contains(name))
        m_explained.append(name);
    m_explain.insert(name, ExplanationText(DeclarationFigureName(field), formula, numbers, written, note));
}

void EstateAmounts::explainAll()
{
    // Reading an amount notes that one was entered; explaining changes nothing, that neither.
    const bool typed = m_state.AmountTyped;
    const bool was = m_explainOnly;
    // The earlier mode is restored afterwards rather than cleared, so a call nested inside another
    // explain-only pass leaves it on.
    m_explainOnly = true;
    for (int r = 1; r <= 5; ++r)
        helpAccepted(r);
    helpPriceTotal();
    helpAcceptedTotal();
    runSumMoafiat();
    sectionBRow3();
    m_explainOnly = was;
    m_state.AmountTyped = typed;
}

void EstateAmounts::writeField(QStringView field, const QVariant &value)
{
    // In explain-only mode nothing reaches the record, so explanations are built from the values
    // already stored.
    if (m_explainOnly)
        return;
    const int f = m_estate.field(field);
    // The shown text is compared before and after, since the bound edit reacts only to a change in
    // its text: writing "0" over "0" starts no recomputation.
    const QString before = displayOf(m_estate.value(f));
    set(f, value);
    // The bound edit fires only when the text it shows changes.
    if (displayOf(m_estate.value(f)) != before)
        onChanged(f, before);
}

void EstateAmounts::onChanged(int f, const QString &before)
{
    const QString name = m_estate.fieldDefs()[f].name;
    int row = 0;
    const Kind kind = kindOf(name, &row);
    if (kind == Kind::None)
        return;
    // The live formatting of the bound edit; its own rewrite leaves the text stable.
    const QString now = displayOf(m_estate.value(f));
    // The formatter gets the new and the previous text; AmountTyped keeps its value unless the
    // formatter reports one.
    const AmountEditResult r = SeparatorNumber(now, before);
    m_state.AmountTyped = r.amountTyped.value_or(m_state.AmountTyped);
    // The formatted text is written with set and not writeField, so formatting does not start the
    // field's chain a second time.
    if (r.text != now)
        set(f, r.text);
    // For a changed price the row's accepted amount is recomputed; its write comes back here as
    // HelpAccepted and updates the accepted total, then the price total follows.
    switch (kind) {
    case Kind::Table1Row: runSumMoafiat(); break;
    case Kind::HelpPrice:
        helpAccepted(row);
        helpPriceTotal();
        break;
    case Kind::HelpAccepted: helpAcceptedTotal(); break;
    case Kind::SectionBRow12: sectionBRow3(); break;
    case Kind::Formatted:
    case Kind::None: break;
    }
}

QStringList EstateAmounts::setAmount(QStringView field, const QString &text)
{
    writeField(field, text);
    // Posting and reopening edit leaves the record in edit state for the next change, as every
    // public edit does.
    m_estate.post();
    m_estate.edit();
    return takeChanges();
}

QStringList EstateAmounts::setHelpPercent(int row, const QString &text)
{
    const int f = m_estate.field(QString(u"HelpTaxableIncomePercent"_s + helpSuffix(row)));
    const QString before = displayOf(m_estate.value(f));
    set(f, text);
    // The percent is checked and the row recomputed only when its text changed; AmountTyped is
    // overwritten by the check's result, not kept.
    if (displayOf(m_estate.value(f)) != before) {
        const PercentEditResult r = CheckNumberPointEnter(text);
        m_state.AmountTyped = r.amountTyped;
        if (r.text != text)
            set(f, r.text);
        helpAccepted(row);
        helpPriceTotal();
    }
    m_estate.post();
    m_estate.edit();
    return takeChanges();
}

bool EstateAmounts::leaveHelpPercent(int row, QStringList *changed)
{
    const QString field = u"HelpTaxableIncomePercent"_s + helpSuffix(row);
    const QString t = text(field);
    bool ok = true;
    if (!t.isEmpty()) {
        // A lone "." is emptied and still counts as valid; a number above 100 is emptied and
        // returns false, while 100 itself and text that is not a number are left as they are.
        if (t == u"."_s) {
            setHelpPercent(row, QString());
        } else {
            bool number = false;
            const long double v = CalUnSeparate(t, nullptr, &number);
            if (number && v > 100) {
                setHelpPercent(row, QString());
                ok = false;
            }
        }
    }
    m_estate.post();
    m_estate.edit();
    const QStringList c = takeChanges();
    if (changed)
        *changed = c;
    return ok;
}

QStringList EstateAmounts::leaveAmount(QStringView field)
{
    // An amount that is only "-" after TrimControl is emptied through writeField, so its chain
    // runs on the empty value.
    if (TrimControl(text(field)) == u"-")
        writeField(field, QString());
    m_estate.post();
    m_estate.edit();
    return takeChanges();
}

EstateAmounts::HelpRowState EstateAmounts::helpTypeChanged(int row, int typeIndex, QStringList *changed)
{
    HelpRowState s;
    m_estate.edit();
    // A negative index, meaning no type is chosen, changes nothing and returns s as it was built.
    if (typeIndex >= 0) {
        s.amountEnabled = true;
        if (typeIndex == 0) {
            // Aid under article 172 is accepted at a fixed 20 %.
            setHelpPercent(row, u"20"_s);
            s.percentEnabled = false;
        } else {
            s.percentEnabled = true;
        }
    }
    m_estate.post();
    m_estate.edit();
    const QStringList c = takeChanges();
    if (changed)
        *changed = c;
    return s;
}

QStringList EstateAmounts::EmptyControlHelpM172()
{
    m_estate.edit();
    const int from = m_estate.field(u"HelpDesc1");
    const int to = m_estate.field(u"HelpAcceptableS");
    // Walks the fields by position from HelpDesc1 through HelpAcceptableS and empties only the
    // string fields, through writeField, so both totals and table 1 row 2 follow.
    for (int f = from; f <= to; ++f) {
        if (m_estate.fieldDefs()[f].type == FieldType::String)
            writeField(m_estate.fieldDefs()[f].name, QString());
    }
    // Rows 1 to 4 get type 3 and flag 2 through set, which starts no recomputation; the fifth
    // row's type and flag are not touched.
    for (int r = 1; r <= 4; ++r) {
        set(m_estate.field(QString(u"HelpType"_s + QString::number(r))), 3);
        set(m_estate.field(QString(u"HelpFlag"_s + QString::number(r))), 2);
    }
    m_estate.post();
    m_estate.edit();
    return takeChanges();
}

void EstateAmounts::helpAccepted(int row)
{
    const QString suffix = helpSuffix(row);
    const QString price = text(u"HelpPrice"_s + suffix);
    const QString percent = text(u"HelpTaxableIncomePercent"_s + suffix);
    const auto accepted = HelpAcceptedAmount(price, percent, &m_state.AmountTyped);
    const QString field = u"HelpAcceptable"_s + suffix;
    // When HelpAcceptedAmount gives no value, the accepted field is emptied and the other
    // explanation is recorded.
    const QString written = accepted ? shown(*accepted) : QString();
    if (accepted)
        explain(field, u"درصد × مبلغ ÷ 100"_s, u"%1 × %2 ÷ 100"_s.arg(percent, price), written);
    else
        explain(field, u"مبلغ يا درصد وارد نشده"_s, QString(), written);
    writeField(field, written);
}

// A column of table 4 (its field name without the row's suffix) summed over its five rows into
// its total.
void EstateAmounts::columnTotal(const QString &column, QStringView total)
{
    // An empty amount reads as 0, so an empty row adds nothing to the sum.
    long double sum = 0;
    QStringList names, amounts;
    for (int r = 1; r <= 5; ++r) {
        const long double v = read(QString(column + helpSuffix(r)));
        sum += v;
        names.append(u"رديف "_s + QString::number(r));
        amounts.append(FormatAmount(v));
    }
    // For example rows of 100, 0, 0, 0 and 50 give 150; five zeros give an empty total unless an
    // amount was typed.
    explain(total, names.join(u" + "_s), amounts.join(u" + "_s), shown(sum));
    writeField(total, shown(sum));
}

void EstateAmounts::helpPriceTotal()
{
    columnTotal(u"HelpPrice"_s, u"HelpPriceS");
}

void EstateAmounts::helpAcceptedTotal()
{
    columnTotal(u"HelpAcceptable"_s, u"HelpAcceptableS");
    // Table 1 row 2 is this total. An emptied table 4 empties it too, so no aid that has been
    // taken back stays claimed as an exemption.
    const QString total = text(u"HelpAcceptableS");
    // Copied as plain amount text; an empty total leaves row 2 empty.
    const QString helps = total.isEmpty() ? QString() : PlainAmountText(read(u"HelpAcceptableS"));
    explain(u"Exempt_Helps", DeclarationFigureName(u"HelpAcceptableS"), QString(), helps);
    writeField(u"Exempt_Helps", helps);
}

QStringList EstateAmounts::SumMoafiat()
{
    runSumMoafiat();
    m_estate.post();
    m_estate.edit();
    return takeChanges();
}

void EstateAmounts::runSumMoafiat()
{
    std::array<long double, 7> rows {};
    std::array<QString, 7> names;
    for (int i = 0; i < 7; ++i) {
        rows[size_t(i)] = read(table1Rows[i]);
        names[size_t(i)] = u"رديف "_s + QString::number(i + 1);
    }
    // ExemptionTotalRule decides from the seven rows, ToDate and the tax years whether to set the
    // total, keep it, or empty row 3 with or without the total.
    const ExemptionTotalOutcome out = ExemptionTotalRule(rows, text(u"ToDate"), m_state.taxYears, names);
    switch (out.action) {
    case ExemptionTotalOutcome::Action::EmptyRow3AndTotal:
        explain(u"ExemptSum", out.formula, out.numbers, QString(), out.note);
        // When emptying row 3 changes its text, onChanged sees a table 1 row and runs this method
        // again, nested, before the total is emptied.
        writeField(u"Exempt_EWageM84_M57", QString());
        writeField(u"ExemptSum", QString());
        break;
    case ExemptionTotalOutcome::Action::EmptyRow3:
        // Emptying row 3 runs the rule again; its explanation keeps what capped the row.
        if (m_explainOnly)
            explain(u"ExemptSum", u"بدون محاسبه"_s, QString(), text(u"ExemptSum"), out.note);
        writeField(u"Exempt_EWageM84_M57", QString());
        // When emptying row 3 changed its text, the nested run has just explained ExemptSum, and
        // the note about what capped row 3 is added to that explanation.
        if (!m_explainOnly)
            m_explain[u"ExemptSum"_s] += u"؛ "_s + out.note;
        break;
    case ExemptionTotalOutcome::Action::SetTotal:
        explain(u"ExemptSum", out.formula, out.numbers, shown(out.total), out.note);
        writeField(u"ExemptSum", shown(out.total));
        break;
    case ExemptionTotalOutcome::Action::KeepTotal:
        // The stored total stays as it is and is explained as it stands.
        explain(u"ExemptSum", out.formula, out.numbers, text(u"ExemptSum"), out.note);
        break;
    }
    const QString total = text(u"ExemptSum");
    // CExemption mirrors ExemptSum as plain amount text; an empty total leaves it empty.
    const QString copy = total.isEmpty() ? QString() : PlainAmountText(read(u"ExemptSum"));
    explain(u"CExemption", DeclarationFigureName(u"ExemptSum"), QString(), copy);
    writeField(u"CExemption", copy);
}

void EstateAmounts::sectionBRow3()
{
    const long double first = read(u"CRemainingPayableTaxFirstHand");
    const long double second = read(u"CRemainingPayableTaxSecondHand");
    // For example 1000 + 250 gives 1250; two zeros give an empty row 3 unless an amount was typed.
    const long double sum = first + second;
    explain(u"CRemainingPayableTax", u"رديف 1 + رديف 2"_s, FormatAmount(first) + u" + "_s + FormatAmount(second),
        shown(sum));
    writeField(u"CRemainingPayableTax", shown(sum));
}

QStringList EstateAmounts::refreshAll()
{
    // The same chain as explainAll but with writes, and without section B row 3.
    for (int r = 1; r <= 5; ++r)
        helpAccepted(r);
    helpPriceTotal();
    helpAcceptedTotal();
    runSumMoafiat();
    m_estate.post();
    m_estate.edit();
    return takeChanges();
}
