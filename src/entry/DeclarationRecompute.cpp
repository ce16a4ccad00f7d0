#include "entry/DeclarationRecompute.h"

#include "data/TdmTaxreturn.h"
#include "entry/Table3Chain.h"
#include "entry/WorkingCopy.h"

using namespace Qt::StringLiterals;

namespace {

int choice(const TClientDataSet &ds, QStringView field)
{
    const QVariant v = ds.value(field);
    return v.isValid() ? int(v.toLongLong()) : -1;
}

// The area exemptions the working copy holds for a row, as showing it would bring them back.
bool exemptionsUpToDate(TdmTaxreturn &dm)
{
    WorkingRecords copy(dm.qTempOwnerInfo);
    TClientDataSet &rows = dm.qOwnerInfo;
    for (int i = 1; i <= rows.recordCount(); ++i) {
        rows.setRecNo(i);
        const int at = copy.findRowIdns(rows.asInteger(u"RowIdns"));
        for (QStringView f : {u"IRentExemption150m", u"IRentExemption300m"}) {
            QString inCopy = at >= 0 ? copy.value(size_t(at), dm.qTempOwnerInfo.field(f)).toString() : QString();
            if (inCopy.isEmpty())
                inCopy = u"0"_s;
            if (!rows.isNull(u"RowIdns") && rows.asString(f) != inCopy)
                return false;
        }
    }
    return true;
}

} // namespace

void RecomputeRows(TdmTaxreturn &dm, Table3Chain &chain)
{
    TClientDataSet &rows = dm.qOwnerInfo;
    for (int i = 1; i <= rows.recordCount(); ++i) {
        rows.setRecNo(i);
        rows.edit();
        chain.showRow();
        if (rows.asBoolean(u"FlagPostNumber")) {
            // A second row of one postal code carries only its own deposit.
            chain.emptyDuplicateRowAmounts();
            chain.rerun(Table3Line::IMortgagePrice);
            continue;
        }
        chain.Controlcmb(choice(rows, u"QLastYearIncome"), choice(rows, u"QCurrentYearIncome"), false);
        // The heritage exemption belongs only to a first-hand row whose answer is yes.
        if (!(chain.rentType() == 0 && choice(rows, u"FieldTempInt3") == 1))
            chain.setInput(Table3Line::IExemptionNationalRelic, QString());
        chain.recomputeRow();
    }
}

void RecomputeDeclaration(TdmTaxreturn &dm, EntryComputationState &state)
{
    dm.qOwnerInfo.setIndexFieldNames({u"RowIdns"_s});
    ProcLoadTemp(dm.qOwnerInfo, dm.qTempOwnerInfo);
    Table3Chain chain(dm, state);
    RecomputeRows(dm, chain);
    // A row shown early may have shared the area exemption with rents that later rows changed.
    if (!exemptionsUpToDate(dm))
        RecomputeRows(dm, chain);
    if (!dm.qOwnerInfo.isEmpty())
        dm.qOwnerInfo.first();
    chain.SumRemainingByRentType();
    chain.estate().refreshAll();
    dm.qOwnerInfo.post();
    dm.qTempOwnerInfo.post();
    dm.qEstate.post();
}
