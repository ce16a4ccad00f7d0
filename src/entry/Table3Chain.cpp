/*
 * Keeps the text of every Table3Line for the owner row shown from qOwnerInfo and runs each line's
 * handler the way typing into the form does. A handler stores the amount in the row, refreshes the
 * line's declaration total in qEstate, then recomputes the lines that depend on it, which cascades
 * through their own handlers. The area exemptions are shared out over the working copy
 * qTempOwnerInfo and written back into the shown row and into every other row whose stored share
 * differs. Each public operation opens a Scope, which records the texts beforehand and fills its
 * Update with the lines that changed, the flags raised and the estate fields written. The
 * AmountTyped and RelicExemptionError flags live in an EntryComputationState, either owned by the
 * chain or shared with its caller.
 */
#include "entry/Table3Chain.h"

#include "common/AmountText.h"
#include "common/TaxFormulas.h"
#include "data/TdmTaxreturn.h"
#include "entry/AreaExemption.h"
#include "entry/AreaExemptionExplanation.h"
#include "entry/FigureExplanation.h"
#include "entry/WorkingCopy.h"

#include <QHash>

using namespace Qt::StringLiterals;
using L = Table3Line;

namespace {

// The seven exemption shares passed to ExemptionTotalRule, in the order its array takes them; the
// count matches the arrays in recomputeExemptionTotal.
constexpr std::array<L, 7> shareLines = {L::Exempt_M137, L::Exempt_Helps, L::Exempt_EWageM84_M57, L::Exempt_ETC_T2M57,
    L::Exempt_DamageInExeM165, L::Exempt_Tashilat, L::Exempt_ETC};

// Tests the position in the line order, so it counts as a share every line from Exempt_M137
// through Exempt_ETC; this holds only while those lines stay adjacent in that order.
bool isShare(L line)
{
    return table3Index(line) >= table3Index(L::Exempt_M137) && table3Index(line) <= table3Index(L::Exempt_ETC);
}

} // namespace

// Marks one public operation: remembers what the form showed before and reports the
// difference at its end.
class Table3Chain::Scope
{
public:
    // Clears the per-operation flags and discards pending estate changes, so the takeChanges in
    // the destructor reports only what this operation wrote.
    Scope(Table3Chain &chain, Update &update)
        : m_chain(chain)
        , m_update(update)
    {
        m_chain.m_before = m_chain.m_text;
        m_chain.m_rowNumberShown = false;
        m_chain.m_relicChecked = false;
        m_chain.m_rowRulesDue = false;
        m_chain.m_estate.takeChanges();
    }
    // Any line whose text differs from the snapshot counts as changed, including lines changed by
    // nested handlers; the result goes into the Update the operation was given.
    ~Scope()
    {
        for (int i = 0; i < Table3LineCount; ++i) {
            if (m_chain.m_text[size_t(i)] != m_chain.m_before[size_t(i)])
                m_update.changed.append(table3LineAt(i));
        }
        m_update.rowNumberShown = m_chain.m_rowNumberShown;
        m_update.relicChecked = m_chain.m_relicChecked;
        m_update.rowRulesDue = m_chain.m_rowRulesDue;
        m_update.estateFields = m_chain.m_estate.takeChanges();
    }

private:
    Table3Chain &m_chain;
    Update &m_update;
};

// The chain owns its computation state here; the other constructor points at a state shared with
// the caller and owns none.
Table3Chain::Table3Chain(TdmTaxreturn &dm)
    : m_dm(dm)
    , m_ownState(std::make_unique<EntryComputationState>())
    , m_state(m_ownState.get())
    , m_estate(dm.qEstate, *m_state)
{
    findFields();
}

Table3Chain::Table3Chain(TdmTaxreturn &dm, EntryComputationState &sharedState)
    : m_dm(dm)
    , m_state(&sharedState)
    , m_estate(dm.qEstate, sharedState)
{
    findFields();
}

// Resolves the field indexes once, per line: its text field and numeric copy in the rows, its
// total field in the estate, and its aggregate in the rows. A missing sum field, total field or
// aggregate is kept as -1.
void Table3Chain::findFields()
{
    const TdmTaxreturn &dm = m_dm;
    const TClientDataSet &rows = dm.qOwnerInfo;
    for (int i = 0; i < Table3LineCount; ++i) {
        const Table3LineInfo &info = table3LineInfo(table3LineAt(i));
        m_field[size_t(i)] = rows.field(info.field);
        m_sumField[size_t(i)] = info.sumField.isEmpty() ? -1 : rows.field(info.sumField);
        m_totalField[size_t(i)] = info.totalField.isEmpty() ? -1 : dm.qEstate.field(info.totalField);
        m_aggregate[size_t(i)] = -1;
        for (int a = 0; a < rows.aggregateCount(); ++a) {
            if (!info.aggregate.isEmpty() && rows.aggregateDef(a).name == info.aggregate)
                m_aggregate[size_t(i)] = a;
        }
    }
}

Table3Chain::~Table3Chain() = default;

bool Table3Chain::haveRow() const
{
    return m_dm.qOwnerInfo.active() && !m_dm.qOwnerInfo.isEmpty();
}

void Table3Chain::setRentType(int rentType)
{
    // Only 0 and 1 are rent types; any other value, including a missing one, becomes -1. With -1,
    // recompute leaves every rent-type-specific line as it is.
    m_rentType = rentType == 0 || rentType == 1 ? rentType : -1;
}

long double Table3Chain::read(Table3Line line)
{
    // Passes the shared AmountTyped flag to the parse by pointer.
    return CalUnSeparate(text(line), &m_state->AmountTyped);
}

QString Table3Chain::shown(long double v) const
{
    // Empty only while nothing has been typed and the value is 0; any nonzero value is shown.
    return m_state->AmountTyped || v != 0 ? FormatAmount(v) : QString();
}

QString Table3Chain::clamped(long double v) const
{
    // Empty until an amount has been typed; after that, a value of zero or below shows as "0", so
    // -500 shows "0".
    if (!m_state->AmountTyped)
        return {};
    return v > 0 ? FormatAmount(v) : u"0"_s;
}

QString Table3Chain::nonZero(long double v) const
{
    // Zero stays empty even after typing, unlike clamped.
    return m_state->AmountTyped && v != 0 ? FormatAmount(v) : QString();
}

QString Table3Chain::signedRule(long double v) const
{
    // Negatives are kept, so a remaining tax of -200 shows as -200; zero shows as "0".
    if (!m_state->AmountTyped)
        return {};
    return v != 0 ? FormatAmount(v) : u"0"_s;
}

Table3Chain::Update Table3Chain::setInput(Table3Line line, const QString &newText)
{
    Update u;
    Scope scope(*this, u);
    followCurrentRow();
    const QString previous = text(line);
    // The snapshot takes the new text, so a line that ends with exactly this text is not reported
    // as changed. A refused text leaves the old text in the line, which differs from this
    // snapshot, so the Update reports the line and the edit goes back.
    m_before[size_t(table3Index(line))] = newText; // what the edit shows now
    // The cursor goes to the end of the previous text unless the edit is taken, in which case it
    // goes to the end of the text as formatted by the handlers.
    u.cursor = int(previous.size());
    if (newText == previous)
        return u;
    // The increase percent is no amount edit, so only the other lines go through the range check.
    if (line != L::IInCreasePercent && EdtSeparatorNumber(newText, previous).refused) {
        // Beyond the signed 64-bit range: the edit goes back to its previous text.
        u.refused = true;
        return u;
    }
    textRef(line) = newText;
    runHandler(line);
    u.cursor = int(text(line).size());
    return u;
}

// Runs one line's handler again on its current text without changing that text.
Table3Chain::Update Table3Chain::rerun(Table3Line line)
{
    Update u;
    Scope scope(*this, u);
    followCurrentRow();
    runHandler(line);
    return u;
}

// Explanations are cleared first so that only those of the newly shown row remain.
Table3Chain::Update Table3Chain::showRow()
{
    Update u;
    Scope scope(*this, u);
    m_explain.fill(QString());
    showRowTexts();
    explainShownRow();
    return u;
}

// Does nothing before any row has been shown. When the dataset's current record has moved since,
// the texts are reloaded first, so a handler never mixes two rows.
void Table3Chain::followCurrentRow()
{
    if (!m_shownRowIdns.isValid() || !haveRow())
        return;
    const QVariant current = m_dm.qOwnerInfo.value(u"RowIdns");
    if (current != m_shownRowIdns)
        showRowTexts();
}

void Table3Chain::showRowTexts()
{
    if (!haveRow())
        return;
    TClientDataSet &rows = m_dm.qOwnerInfo;
    m_shownRowIdns = rows.value(u"RowIdns");
    // The Update reports the record number whenever a row is shown.
    m_rowNumber = rows.recNo();
    m_rowNumberShown = true;
    const QVariant rentType = rows.value(u"IRentType");
    setRentType(rentType.isValid() ? int(rentType.toLongLong()) : -1);
    // Showing a row only shows it: the lines take the row's stored texts without running their
    // handlers, which would recompute lines from a mix of this row's and the previous row's
    // texts and store the result. Whether an amount has been entered is this row's own state,
    // never what was typed on another row.
    bool anyAmount = false;
    for (int i = 0; i < Table3LineCount; ++i) {
        const Table3Line line = table3LineAt(i);
        const QVariant v = rows.value(m_field[size_t(i)]);
        QString t = v.isValid() ? v.toString() : QString();
        // An empty increase percent shows as "0".
        if (line == L::IInCreasePercent) {
            if (t.isEmpty())
                t = u"0"_s;
        } else {
            anyAmount = anyAmount || !TrimControl(t).isEmpty();
            // The edit's own formatting, as typing the stored amount would show it.
            const AmountEditResult r = EdtSeparatorNumber(t, t);
            if (!r.refused)
                t = r.text;
        }
        textRef(line) = t;
    }
    m_state->AmountTyped = anyAmount;
    // The row's national-heritage exemption against its tax, as shown (its edit keeps the
    // state the row's control state gives it).
    m_state->RelicExemptionError = RelicExemptionExceeds(read(L::ITax), read(L::IExemptionNationalRelic));
}

// Runs the handler of every line in line order; each handler also cascades into the lines that
// depend on it.
Table3Chain::Update Table3Chain::recomputeRow()
{
    Update u;
    Scope scope(*this, u);
    followCurrentRow();
    for (int i = 0; i < Table3LineCount; ++i)
        runHandler(table3LineAt(i));
    return u;
}

Table3Chain::Update Table3Chain::MoafiatM53Calculate()
{
    Update u;
    Scope scope(*this, u);
    followCurrentRow();
    areaExemptions();
    return u;
}

// Unless both questions are answered 1, both income lines are cleared and the percent is set to
// "0". Those writes run their handlers, which recompute the percent in turn.
Table3Chain::Update Table3Chain::Controlcmb(int lastYearQuestion, int currentYearQuestion, bool recomputeRatio)
{
    Update u;
    Scope scope(*this, u);
    followCurrentRow();
    if (!haveRow())
        return u;
    // The row is put in edit state before the writes so the handlers' setValue calls land on it.
    m_dm.qOwnerInfo.edit();
    if (lastYearQuestion != 1 || currentYearQuestion != 1) {
        writeLine(L::ILastYearIncome, QString());
        writeLine(L::ICurrentYearIncome, QString());
        writeLine(L::IInCreasePercent, u"0"_s);
    }
    if (recomputeRatio)
        recompute(L::IInCreasePercent);
    postRow();
    return u;
}

// Clears every line from IIncomeOfMortgage onward in line order. Each cleared line runs its
// handler, so totals and dependent lines follow; the percent becomes "0", not empty.
Table3Chain::Update Table3Chain::emptyDuplicateRowAmounts()
{
    Update u;
    Scope scope(*this, u);
    followCurrentRow();
    for (int i = table3Index(L::IIncomeOfMortgage); i < Table3LineCount; ++i) {
        const Table3Line line = table3LineAt(i);
        writeLine(line, line == L::IInCreasePercent ? u"0"_s : QString());
    }
    return u;
}

// Needs no current row: the sum covers every record of the rows dataset.
Table3Chain::Update Table3Chain::SumRemainingByRentType()
{
    Update u;
    Scope scope(*this, u);
    sumRemainingByRentType();
    return u;
}

// Adds up the remaining payable tax per rent type over all records. Rows with no type, a type
// other than 0 or 1, or an empty amount are skipped. For example, two type-0 rows of 1,000 and
// 2,500 put 3,500 in the first-hand field. A type with no rows writes a null.
void Table3Chain::sumRemainingByRentType()
{
    const TClientDataSet &rows = m_dm.qOwnerInfo;
    struct Column {
        long double sum = 0;
        int count = 0;
        QStringList rows, amounts; // the explanation's terms
    };
    std::array<Column, 2> columns; // first-hand, second-hand
    if (rows.active()) {
        const int rentType = rows.field(u"IRentType");
        const int remaining = rows.field(u"IRemainingPayableTax");
        const int rowIdns = rows.field(u"RowIdns");
        for (const RecordValues &r : rows.records()) {
            const QVariant &type = r[rentType];
            const QString t = r[remaining].isValid() ? r[remaining].toString() : QString();
            if (!type.isValid() || t.isEmpty() || (type.toLongLong() != 0 && type.toLongLong() != 1))
                continue;
            // The check above limits the type to 0 or 1, so it can index the two columns.
            Column &c = columns[size_t(type.toLongLong())];
            const long double v = CalUnSeparate(t);
            c.sum += v;
            ++c.count;
            c.rows.append(rowName(r[rowIdns].toLongLong()));
            c.amounts.append(FormatAmount(v));
        }
    }
    // In explain-only mode the explanations are still recorded, but the estate is neither put in
    // edit state nor posted.
    const bool write = !m_estate.explainOnly();
    TClientDataSet &estate = m_dm.qEstate;
    if (write)
        estate.edit();
    const QStringView fields[] = {u"CRemainingPayableTaxFirstHand", u"CRemainingPayableTaxSecondHand"};
    for (size_t k = 0; k < 2; ++k) {
        const Column &c = columns[k];
        const QString written = c.count > 0 ? FormatAmount(c.sum) : QString();
        const QString kind = k == 0 ? u"دست اول"_s : u"دست دوم"_s;
        if (c.count > 0)
            m_estate.explain(
                fields[k], u"z3 رديف هاي %1: "_s.arg(kind) + c.rows.join(u" + "_s), c.amounts.join(u" + "_s), written);
        else
            m_estate.explain(fields[k], u"رديف %1 با z3 ندارد"_s.arg(kind), QString(), written);
        m_estate.writeField(fields[k], c.count > 0 ? QVariant(written) : QVariant());
    }
    // Edit follows post so the estate stays in edit state, as the other writers expect.
    if (write) {
        estate.post();
        estate.edit();
    }
}

// Sets a line's text as code does on the form: nothing happens when the text stays the same.
void Table3Chain::writeLine(Table3Line line, const QString &newText)
{
    if (m_explainOnly || text(line) == newText)
        return;
    textRef(line) = newText;
    runHandler(line);
}

// The order of steps: format the text, store the amount, refresh the total, recompute dependents,
// then post.
void Table3Chain::runHandler(Table3Line line)
{
    // Step 1: the edit's live formatting (the increase percent is no amount edit). A computed
    // amount beyond the typing range is kept as written.
    if (line != L::IInCreasePercent) {
        const AmountEditResult r = EdtSeparatorNumber(text(line), text(line));
        if (!r.refused)
            textRef(line) = r.text;
    }
    // Without a current row only the formatting takes place; nothing is stored.
    if (!haveRow())
        return;
    TClientDataSet &rows = m_dm.qOwnerInfo;
    rows.edit();

    // The percent goes into its field as plain text, or empty when it does not parse. It has no
    // total, and it leads only to the rate discount.
    if (line == L::IInCreasePercent) {
        bool ok = false;
        const QString t = text(line);
        const long double v = CalUnSeparate(t, nullptr, &ok);
        rows.setValue(
            m_field[size_t(table3Index(line))], TrimControl(t).isEmpty() || !ok ? QString() : PlainAmountText(v));
        postRow();
        recompute(L::IDiscountInTaxM131);
        return;
    }
    if (line == L::IRentExemptionOver3Unit) {
        over3UnitHandler();
        return;
    }

    storeAmount(line);
    switch (line) {
    case L::IRentMinusPayment: postRow(); break;
    // The rent total re-aggregates the working copy by city and postal code before its own total
    // is refreshed.
    case L::IRentPriceSum:
        ProcSetAggregate_CityPostal(m_dm.qTempOwnerInfo);
        m_workingDirty = true;
        break;
    default: break;
    }
    refreshTotal(line);

    // Each case names the lines computed from this one; their handlers carry the chain on. Share
    // lines recompute the exemption total, which can in turn write a share line again; the chain
    // ends once the texts stop changing.
    switch (line) {
    case L::IMortgagePrice: break;
    case L::IIncomeOfMortgage:
    case L::IRentFurniturePrice:
    case L::IRentPriceInPeriod:
    case L::IPaidCostByRenter: recompute(L::IRentPriceSum); break;
    // The rent total also copies the rent into the working copy and saves it. It then
    // re-aggregates and shares out the area exemptions again; areaExemptions posts the row itself.
    case L::IRentPriceSum:
        recompute(L::IIncomeRentNpure);
        recompute(L::IRentMinusPayment);
        CopyRentToWorkingCopy(rows, m_dm.qTempOwnerInfo);
        procSaveTempFile(rows, m_dm.qTempOwnerInfo);
        ProcSetAggregate_CityPostal(m_dm.qTempOwnerInfo);
        areaExemptions();
        return; // no closing post for this line
    case L::IPaymentsForLeasedM53: recompute(L::IRentMinusPayment); break;
    case L::IRentMinusPayment:
    case L::ICostReceiptRentM53:
    case L::IConstructionByRenterT5M53:
    case L::IExemption: recompute(L::ITaxableIncome); break;
    case L::ILeasedLandT7M53:
    case L::IRentExemption150m:
    case L::IRentExemption300m: recompute(L::IDiscountSum); break;
    case L::IDiscountSum: recompute(L::IIncomeRentNpure); break;
    case L::IIncomeRentNpure:
    case L::IPaidRentM55: recompute(L::IPureIncome); break;
    case L::IPureIncome: recompute(L::ICostReceiptRentM53); break;
    case L::ITaxableIncome:
        recompute(L::ITax);
        recompute(L::IDiscountInTaxM131);
        break;
    case L::ITax:
    case L::IDiscountInTaxM131:
    case L::IExemptionNationalRelic: recompute(L::IPayableTax); break;
    case L::ILastYearIncome:
    case L::ICurrentYearIncome: recompute(L::IInCreasePercent); return; // no closing post for these lines
    case L::IPayableTax:
    case L::IPaidTax: recompute(L::IRemainingPayableTax); break;
    default:
        if (isShare(line))
            recomputeExemptionTotal();
        break;
    }
    postRow();
    // The first rent amounts also report the row number, as entering them does on the form.
    if (line == L::IIncomeOfMortgage || line == L::IRentFurniturePrice) {
        m_rowNumber = rows.recNo();
        m_rowNumberShown = true;
    }
    // Only the tax and the national-heritage exemption can change whether the exemption exceeds
    // the tax.
    if (line == L::ITax || line == L::IExemptionNationalRelic)
        checkRelic();
}

// Step 3: the amount into the row's numeric copy (posted) and then into its text field as
// plain number text. An empty edit leaves an empty field, so showing a row whose lines were
// never filled writes back exactly what it read.
void Table3Chain::storeAmount(Table3Line line)
{
    TClientDataSet &rows = m_dm.qOwnerInfo;
    const size_t i = size_t(table3Index(line));
    bool ok = true;
    const long double v = CalUnSeparate(text(line), &m_state->AmountTyped, &ok);
    rows.setValue(m_sumField[i], static_cast<double>(v));
    postRow();
    const QStringView t = TrimControl(text(line));
    rows.setValue(m_field[i], t.isEmpty() || t == u"-" || !ok ? QString() : PlainAmountText(v));
}

// Step 4: the line's declaration total from the aggregate of the rows, and its section-B copy.
void Table3Chain::refreshTotal(Table3Line line)
{
    // Lines with no declaration total stop here, before any explanation.
    const size_t i = size_t(table3Index(line));
    if (m_totalField[i] < 0)
        return;
    const QVariant total = m_dm.qOwnerInfo.aggregateAt(m_aggregate[i]);
    // A null aggregate counts as 0, which shown turns into an empty total until an amount has been
    // typed.
    const long double v = total.isValid() ? static_cast<long double>(total.toDouble()) : 0;
    TClientDataSet &estate = m_dm.qEstate;
    explainTotal(line, shown(v));
    if (!m_explainOnly)
        estate.edit();
    m_estate.writeField(estate.fieldDefs()[m_totalField[i]].name, shown(v));
    if (line == L::ITaxableIncome)
        copyTotalToSectionB(line, u"CTaxableIncome");
    else if (line == L::ITax)
        copyTotalToSectionB(line, u"CTax");
    else if (line == L::IPaidTax)
        copyTotalToSectionB(line, u"CPaidTax");
}

// An empty declaration total leaves the section-B field as it is, and the explanation notes why;
// otherwise the section-B field takes the total as plain number text.
void Table3Chain::copyTotalToSectionB(Table3Line line, QStringView field)
{
    const QString total = m_estate.text(table3LineInfo(line).totalField);
    const QString name = DeclarationFigureName(table3LineInfo(line).totalField);
    if (total.isEmpty()) {
        m_estate.explain(field, name, QString(), m_estate.text(field), name + u" خالي است و اين مبلغ همان مي ماند"_s);
        return;
    }
    const QString copy = PlainAmountText(CalUnSeparate(total, &m_state->AmountTyped));
    m_estate.explain(field, name, QString(), copy);
    m_estate.writeField(field, copy);
}

// Posting and then editing again keeps the row in edit state for the next setValue.
void Table3Chain::postRow()
{
    m_dm.qOwnerInfo.post();
    m_dm.qOwnerInfo.edit();
}

void Table3Chain::saveRow()
{
    TClientDataSet &rows = m_dm.qOwnerInfo;
    // Only a writable shown row with an open dataset is written back.
    if (!m_shownRow.writable || !rows.active())
        return;
    rows.edit();
    for (const auto &[field, value] : m_shownRow.values)
        rows.setValue(field, value);
    postRow();
    procSaveTempFile(m_dm.qOwnerInfo, m_dm.qTempOwnerInfo);
    m_workingDirty = true;
}

void Table3Chain::checkRelic()
{
    const long double tax = read(L::ITax);
    const long double relic = read(L::IExemptionNationalRelic);
    m_state->RelicExemptionError = RelicExemptionExceeds(tax, relic);
    // The flag tells the form, through the Update, to apply the new error state.
    m_relicChecked = true;
}

// Line l: a row takes either this exemption or an area exemption.
void Table3Chain::over3UnitHandler()
{
    TClientDataSet &rows = m_dm.qOwnerInfo;
    const QString t = text(L::IRentExemptionOver3Unit);
    if (!t.isEmpty() && t != u"0"_s) {
        for (const bool tehran : {true, false})
            explainArea(tehran, ExplainAreaExclusion(tehran, u"معافيت بيش از سه واحد (l) گرفته شده است"_s));
        writeLine(L::IRentExemption150m, QString());
        writeLine(L::IRentExemption300m, QString());
        rows.edit();
        rows.setValue(m_field[size_t(table3Index(L::IRentExemption150m))], QString());
        rows.setValue(m_field[size_t(table3Index(L::IRentExemption300m))], QString());
    }
    rows.edit();
    storeAmount(L::IRentExemptionOver3Unit);
    // An empty line l makes the row eligible for an area exemption again.
    if (t.isEmpty()) {
        // The control state ends with the rent total's handler; then the row is saved and the
        // area exemptions are shared out again. The row's own rules are the form's to apply.
        runHandler(L::IRentPriceSum);
        saveRow();
        areaExemptions();
        m_rowRulesDue = true;
    }
    refreshTotal(L::IRentExemptionOver3Unit);
    recompute(L::IDiscountSum);
    postRow();
}

// ExemptionTotalRule decides between emptying share s3 (with or without the total), setting the
// total, or keeping it.
void Table3Chain::recomputeExemptionTotal()
{
    std::array<long double, 7> shares {};
    std::array<QString, 7> names;
    for (size_t k = 0; k < shareLines.size(); ++k) {
        shares[k] = read(shareLines[k]);
        names[k] = table3LineInfo(shareLines[k]).letter.toString();
    }
    const ExemptionTotalOutcome out = ExemptionTotalRule(shares, m_estate.text(u"ToDate"), m_state->taxYears, names);
    const auto explainT
        = [&](const QString &written) { explain(L::IExemption, out.formula, out.numbers, written, out.note); };
    switch (out.action) {
    case ExemptionTotalOutcome::Action::EmptyRow3AndTotal:
        explainT(QString());
        writeLine(L::Exempt_EWageM84_M57, QString());
        writeLine(L::IExemption, QString());
        break;
    case ExemptionTotalOutcome::Action::EmptyRow3:
        // In explain-only mode s3 cannot be emptied, so only an explanation marked as uncomputed
        // is recorded.
        if (m_explainOnly) {
            explain(L::IExemption, u"بدون محاسبه"_s, QString(), text(L::IExemption), out.note);
            break;
        }
        // Emptying s3 runs the rule again; t's explanation keeps what capped the share.
        writeLine(L::Exempt_EWageM84_M57, QString());
        // This is appended after writeLine because the write reruns the rule through the share's
        // handler, which rewrites t's explanation.
        m_explain[size_t(table3Index(L::IExemption))] += u"؛ "_s + out.note;
        break;
    case ExemptionTotalOutcome::Action::SetTotal:
        explainT(shown(out.total));
        writeLine(L::IExemption, shown(out.total));
        break;
    case ExemptionTotalOutcome::Action::KeepTotal: explainT(text(L::IExemption)); break;
    }
}

// The operands of a line, read once: their sum is the line's value, and their letters and
// amounts are its explanation.
class Table3Chain::Terms
{
public:
    explicit Terms(Table3Chain &chain)
        : m_chain(chain)
    {
    }
    Terms &plus(Table3Line line) { return add(line, false); }
    Terms &minus(Table3Line line) { return add(line, true); }
    long double value() const { return m_value; }
    const QString &formula() const { return m_formula; }
    const QString &numbers() const { return m_numbers; }

private:
    Terms &add(Table3Line line, bool negative)
    {
        const long double x = m_chain.read(line);
        m_value += negative ? -x : x;
        const QString sign = m_formula.isEmpty() ? (negative ? u"− "_s : QString()) : (negative ? u" − "_s : u" + "_s);
        m_formula += sign + table3LineInfo(line).letter.toString();
        m_numbers += sign + FormatAmount(x);
        return *this;
    }
    Table3Chain &m_chain;
    long double m_value = 0;
    QString m_formula;
    QString m_numbers;
};

namespace {

// Why a clamped line shows 0 or nothing.
QString clampNote(long double v, const QString &written)
{
    if (written.isEmpty())
        return u"تا مبلغي وارد نشده، خالي مي ماند"_s;
    return v <= 0 ? u"حاصل منفي يا صفر، صفر نوشته مي شود"_s : QString();
}

} // namespace

// Rent type 0 computes the first-hand lines and type 1 empties them, giving the second-hand
// reason; with -1 they are left untouched. IRentMinusPayment applies only to type 1.
void Table3Chain::recompute(Table3Line line)
{
    const int rentType = m_rentType;
    const auto sum = [this](std::initializer_list<std::pair<Table3Line, bool>> operands) {
        Terms t(*this);
        for (const auto &[operand, negative] : operands)
            negative ? t.minus(operand) : t.plus(operand);
        return t;
    };
    const auto write = [&](const Terms &t, const QString &written, const QString &note = QString()) {
        explain(line, t.formula(), t.numbers(), written, note);
        writeLine(line, written);
    };
    const auto empty = [&](const QString &why) {
        explain(line, why, QString(), QString());
        writeLine(line, QString());
    };
    const QString secondHand = u"اجاره دست دوم"_s;
    switch (line) {
    case L::IRentPriceSum: {
        const Terms t = sum({{L::IIncomeOfMortgage, false}, {L::IRentPriceInPeriod, false},
            {L::IPaidCostByRenter, false}, {L::IRentFurniturePrice, false}});
        write(t, shown(t.value()));
        break;
    }
    case L::IRentMinusPayment:
        if (rentType == 1) {
            const Terms t = sum({{L::IRentPriceSum, false}, {L::IPaymentsForLeasedM53, true}});
            const QString w = clamped(t.value());
            write(t, w, clampNote(t.value(), w));
        }
        break;
    case L::IDiscountSum:
        if (rentType == 0) {
            const Terms t = sum({{L::ILeasedLandT7M53, false}, {L::IRentExemption150m, false},
                {L::IRentExemption300m, false}, {L::IRentExemptionOver3Unit, false}});
            write(t, nonZero(t.value()));
        } else if (rentType == 1) {
            empty(secondHand);
        }
        break;
    case L::IIncomeRentNpure:
        if (rentType == 0) {
            const Terms t = sum({{L::IRentPriceSum, false}, {L::IDiscountSum, true}});
            const QString w = clamped(t.value());
            write(t, w, clampNote(t.value(), w));
        } else if (rentType == 1) {
            empty(secondHand);
        }
        break;
    case L::IPureIncome:
        if (rentType == 0) {
            const Terms t = sum({{L::IIncomeRentNpure, false}, {L::IPaidRentM55, true}});
            const QString w = clamped(t.value());
            write(t, w, clampNote(t.value(), w));
        } else if (rentType == 1) {
            empty(secondHand);
        }
        break;
    case L::ICostReceiptRentM53:
        if (rentType == 0) {
            const long double p = read(L::IPureIncome);
            // For example, p = 1,000,002 gives 250,000.5, which half-even rounding takes to
            // 250,000.
            const long double v = RoundHalfEven(p * 0.25L);
            const QString w = clamped(v);
            explain(line, u"25% × p"_s, u"25% × "_s + FormatAmount(p), w, clampNote(v, w));
            writeLine(line, w);
        } else if (rentType == 1) {
            empty(secondHand);
        }
        break;
    case L::ITaxableIncome: {
        const Terms t = sum({{L::IPureIncome, false}, {L::ICostReceiptRentM53, true},
            {L::IConstructionByRenterT5M53, false}, {L::IRentMinusPayment, false}, {L::IExemption, true}});
        const QString w = clamped(t.value());
        write(t, w, clampNote(t.value(), w));
        break;
    }
    case L::ITax: {
        const long double u = read(L::ITaxableIncome);
        const long double v = ProgressiveRentTax(u);
        const QString w = clamped(v);
        explain(line, u"ماليات پلکاني u"_s, u"ماليات پلکاني "_s + FormatAmount(u), w,
            u"15% تا 500,000,000، 20% تا 1,000,000,000، 25% مازاد"_s);
        writeLine(line, w);
        break;
    }
    case L::IInCreasePercent: {
        const auto ratio = CalculateDeclaredIncomeRatio(
            text(L::ILastYearIncome), text(L::ICurrentYearIncome), &m_state->AmountTyped);
        // When no ratio results, the percent keeps its current text and no explanation is
        // recorded.
        if (ratio) {
            explain(line, u"(w2 − w1) ÷ w1 × 100"_s,
                u"(%1 − %2) ÷ %2 × 100"_s.arg(text(L::ICurrentYearIncome), text(L::ILastYearIncome)), *ratio);
            writeLine(line, *ratio);
        }
        break;
    }
    case L::IDiscountInTaxM131: {
        const QString w = RateDiscountText(text(L::ITaxableIncome), text(L::IInCreasePercent), &m_state->AmountTyped);
        explain(line, u"تخفيف نرخ (u، w3)"_s,
            u"تخفيف نرخ (%1، %2%)"_s.arg(text(L::ITaxableIncome), text(L::IInCreasePercent)), w,
            u"از 10% افزايش، هر 10% يک درصد u تا پنج درصد"_s);
        writeLine(line, w);
        break;
    }
    case L::IPayableTax: {
        const Terms t = sum({{L::ITax, false}, {L::IDiscountInTaxM131, true}, {L::IExemptionNationalRelic, true}});
        const QString w = clamped(t.value());
        write(t, w, clampNote(t.value(), w));
        break;
    }
    case L::IRemainingPayableTax:
        // Empty only when both z1 and z2 are empty; one filled side is enough to compute the
        // difference.
        if (text(L::IPayableTax).isEmpty() && text(L::IPaidTax).isEmpty()) {
            empty(u"z1 و z2 خالي"_s);
        } else {
            const Terms t = sum({{L::IPayableTax, false}, {L::IPaidTax, true}});
            write(t, signedRule(t.value()));
        }
        break;
    default: break;
    }
}

// The area exemptions over the working copy; the shown row's own come back into lines j, k.
void Table3Chain::areaExemptions()
{
    TClientDataSet &working = m_dm.qTempOwnerInfo;
    // With no working copy open nothing is shared out, and the rows keep their stored exemptions.
    if (!working.active())
        return;
    ClearAreaExemptionsOfIneligibleRows(working);
    const AreaAllocation tehran = ProcqOwnerFilterdPostCode(working, true);
    const AreaAllocation others = ProcqOwnerFilterdPostCode(working, false);
    m_workingDirty = true;
    if (!haveRow())
        return;
    explainAreaLines(tehran, others);
    TClientDataSet &rows = m_dm.qOwnerInfo;
    QVariant ex150, ex300;
    if (!rows.isNull(u"RowIdns")) {
        WorkingRecords copy(working);
        const int at = copy.findRowIdns(rows.asInteger(u"RowIdns"));
        // A row missing from the working copy gets empty shares, which clear its lines.
        if (at >= 0) {
            ex150 = copy.value(size_t(at), working.field(u"IRentExemption150m"));
            ex300 = copy.value(size_t(at), working.field(u"IRentExemption300m"));
        }
    }
    const std::pair<Table3Line, QVariant> back[] = {{L::IRentExemption150m, ex150}, {L::IRentExemption300m, ex300}};
    for (const auto &[line, value] : back) {
        rows.edit();
        const QString t = value.isValid() ? value.toString() : QString();
        writeLine(line, t);
        rows.edit();
        // The text field stores "0" for no exemption, while the line itself stays empty.
        rows.setValue(m_field[size_t(table3Index(line))], t.isEmpty() ? u"0"_s : t);
        postRow();
    }
    saveRow();
    areaExemptionsOfOtherRows();
}

namespace {

// An area exemption as a number text; none (null, empty or "0") is an empty text.
QString exemptionValue(const QVariant &v)
{
    QString t = v.isValid() ? v.toString() : QString();
    t.remove(u',');
    return t == u"0"_s ? QString() : t;
}

} // namespace

// The other rows take their new share as well, with every line that follows from it: a row's
// stored exemption never waits for the row to be shown again, so the rows file, and what is
// sent from it, always holds the allocation of the rows as they are now.
void Table3Chain::areaExemptionsOfOtherRows()
{
    TClientDataSet &rows = m_dm.qOwnerInfo;
    TClientDataSet &working = m_dm.qTempOwnerInfo;
    const int rowIdns = rows.field(u"RowIdns");
    const int workingIdns = working.field(u"RowIdns");
    const Table3Line lines[] = {L::IRentExemption150m, L::IRentExemption300m};
    QHash<qint64, std::array<QString, 2>> allocated;
    for (const RecordValues &r : working.records()) {
        if (r[workingIdns].isValid())
            allocated.insert(r[workingIdns].toLongLong(),
                {exemptionValue(r[working.field(u"IRentExemption150m")]),
                    exemptionValue(r[working.field(u"IRentExemption300m")])});
    }
    QList<qint64> stale;
    for (const RecordValues &r : rows.records()) {
        // The shown row is skipped because areaExemptions has already written its shares.
        if (!r[rowIdns].isValid()
            || (m_shownRowIdns.isValid() && r[rowIdns].toLongLong() == m_shownRowIdns.toLongLong()))
            continue;
        const auto it = allocated.constFind(r[rowIdns].toLongLong());
        if (it == allocated.constEnd())
            continue;
        for (size_t k = 0; k < 2; ++k) {
            if (exemptionValue(r[m_field[size_t(table3Index(lines[k]))]]) != (*it)[k]) {
                stale.append(r[rowIdns].toLongLong());
                break;
            }
        }
    }
    if (stale.isEmpty())
        return;

    // The shown row's lines as they are (perhaps half typed) come back unchanged afterwards.
    const QVariant shown = m_shownRowIdns;
    const auto shownText = m_text;
    const bool amountTyped = m_state->AmountTyped;
    const bool relicError = m_state->RelicExemptionError;
    const int rentType = m_rentType;
    const int rowNumber = m_rowNumber;
    for (qint64 id : stale) {
        if (!rows.locate(u"RowIdns", id))
            continue;
        // Loading the row's stored texts first means writeLine compares against them and runs the
        // dependent lines only when a share really changes.
        showRowTexts();
        const auto &values = allocated[id];
        for (size_t k = 0; k < 2; ++k) {
            const QString t = values[k].isEmpty() ? QString() : FormatAmount(CalUnSeparate(values[k]));
            rows.edit();
            writeLine(lines[k], t);
            rows.edit();
            // Stores "0" for no exemption, like the shown row does.
            rows.setValue(m_field[size_t(table3Index(lines[k]))], t.isEmpty() ? u"0"_s : t);
            postRow();
        }
        procSaveTempFile(rows, working);
    }
    // The texts and state saved above come back without running any handler, so a half-typed shown
    // row stays exactly as it was.
    rows.locate(u"RowIdns", shown);
    rows.edit();
    m_shownRowIdns = shown;
    m_text = shownText;
    m_state->AmountTyped = amountTyped;
    m_state->RelicExemptionError = relicError;
    m_rentType = rentType;
    m_rowNumber = rowNumber;
    m_workingDirty = true;
}
