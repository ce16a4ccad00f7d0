// The explanations the table-3 chain records: each computing step writes how it reached its
// figure; the passes here run those steps over what is shown or stored, writing nothing, so a
// row or a declaration that was only opened explains itself too.
#include "entry/Table3Chain.h"

#include "common/AmountText.h"
#include "data/TdmTaxreturn.h"
#include "entry/AreaExemption.h"
#include "entry/AreaExemptionExplanation.h"
#include "entry/FigureExplanation.h"
#include "entry/WorkingCopy.h"

using namespace Qt::StringLiterals;
using L = Table3Line;

void Table3Chain::explainShownRow()
{
    if (!haveRow())
        return;
    // Reading an amount notes that one was entered; explaining changes nothing, that neither.
    const bool typed = m_state->AmountTyped;
    m_explainOnly = true;
    for (const Table3Line line : {L::IRentPriceSum, L::IRentMinusPayment, L::IDiscountSum, L::IIncomeRentNpure,
             L::IPureIncome, L::ICostReceiptRentM53, L::ITaxableIncome, L::ITax, L::IInCreasePercent,
             L::IDiscountInTaxM131, L::IPayableTax, L::IRemainingPayableTax})
        recompute(line);
    recomputeExemptionTotal();
    if (m_dm.qTempOwnerInfo.active())
        explainAreaLines(AllocateAreaGroup(m_dm.qTempOwnerInfo, true), AllocateAreaGroup(m_dm.qTempOwnerInfo, false));
    m_explainOnly = false;
    m_state->AmountTyped = typed;
}

void Table3Chain::explainDeclaration()
{
    if (!m_dm.qEstate.active())
        return;
    const bool typed = m_state->AmountTyped;
    m_explainOnly = true;
    m_estate.setExplainOnly(true);
    if (m_dm.qOwnerInfo.active()) {
        for (int i = 0; i < Table3LineCount; ++i)
            refreshTotal(table3LineAt(i));
        sumRemainingByRentType();
    }
    m_estate.explainAll();
    m_estate.setExplainOnly(false);
    m_explainOnly = false;
    m_state->AmountTyped = typed;
}

void Table3Chain::explain(
    Table3Line line, const QString &formula, const QString &numbers, const QString &written, const QString &note)
{
    m_explain[size_t(table3Index(line))]
        = ExplanationText(table3LineInfo(line).letter, formula, numbers, written, note);
}

QString Table3Chain::rowName(qint64 rowIdns) const
{
    const TClientDataSet &rows = m_dm.qOwnerInfo;
    const int id = rows.field(u"RowIdns");
    for (int n = 1; n <= rows.recordCount(); ++n) {
        const RecordValues *r = rows.viewRecord(n);
        if (r && (*r)[id].isValid() && (*r)[id].toLongLong() == rowIdns)
            return u"رديف "_s + QString::number(n);
    }
    return u"رديف ؟"_s;
}

// A column total of table 3: the aggregate of the rows' amounts, each row named.
void Table3Chain::explainTotal(Table3Line line, const QString &written)
{
    const TClientDataSet &rows = m_dm.qOwnerInfo;
    const int field = m_sumField[size_t(table3Index(line))];
    QStringList names, amounts;
    for (int n = 1; field >= 0 && n <= rows.recordCount(); ++n) {
        const RecordValues *r = rows.viewRecord(n);
        if (!r || !(*r)[field].isValid())
            continue;
        names.append(u"رديف "_s + QString::number(n));
        amounts.append(FormatAmount(static_cast<long double>((*r)[field].toDouble())));
    }
    const QStringView total = table3LineInfo(line).totalField;
    if (names.isEmpty())
        m_estate.explain(total, u"بدون مبلغ در رديف ها"_s, QString(), written);
    else
        m_estate.explain(total, names.join(u" + "_s), amounts.join(u" + "_s), written);
}

void Table3Chain::explainArea(bool tehran, const QString &text)
{
    m_explain[size_t(table3Index(tehran ? L::IRentExemption150m : L::IRentExemption300m))] = text;
}

// Lines j and k of the shown row from the allocations of both groups.
void Table3Chain::explainAreaLines(const AreaAllocation &tehran, const AreaAllocation &others)
{
    explainArea(true, QString());
    explainArea(false, QString());
    if (!haveRow() || m_dm.qOwnerInfo.isNull(u"RowIdns"))
        return;
    const qint64 id = m_dm.qOwnerInfo.asInteger(u"RowIdns");
    const auto name = [this](qint64 rowIdns) { return rowName(rowIdns); };
    for (const AreaAllocation *a : {&tehran, &others}) {
        if (a->find(id)) {
            explainArea(a->tehran, ExplainAreaShare(*a, id, name));
            return;
        }
    }
    // Not shared in: the line of the row's city says why.
    TClientDataSet &working = m_dm.qTempOwnerInfo;
    WorkingRecords copy(working);
    const int at = copy.findRowIdns(id);
    if (at < 0)
        return;
    const QVariant &city = copy.value(size_t(at), working.field(u"OwnerCityCode"));
    if (!city.isValid())
        return;
    const QString why = AreaExemptionExclusion(working, copy.records()[size_t(at)]);
    if (!why.isEmpty())
        explainArea(
            city.toLongLong() == TehranCityCode, ExplainAreaExclusion(city.toLongLong() == TehranCityCode, why));
}
