/*
 * Builds, in a TdmTaxreturn, a declaration that passes the completeness checks: fill writes one
 * declaration record and the given number of identical owner rows, then calls syncTotals to put
 * the row sums into the record. makeSublease reshapes the current row, and writeFiles saves the
 * record, the rows and the temporary rows through TClientEncryptDecrypt into the taxpayer folder.
 * Every function that edits ends by putting the datasets back in edit mode, so tests can call
 * setValue straight after.
 */
#include "support/CompleteDeclaration.h"

#include "app/CompletenessTexts.h"
#include "common/AmountText.h"
#include "common/ReferenceTables.h"
#include "data/TdmTaxreturn.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace CompleteDeclaration {

QString nationalCode()
{
    return u"0084575948"_s;
}

QString residencePostalCode()
{
    return u"1314667891"_s;
}

// A directorate of the province of residence, so that the signed send asks no question.
static int directorateOf(int province)
{
    for (int i = 0; i < 39; ++i) {
        if (IsEdareKolInProvince(i, ProvinceStrToIndex(QString::number(province))))
            return EdareKolIndexToCode(i).toInt();
    }
    return 0;
}

QString postalCode(int row)
{
    // Row 0 gives 1314567891 and row 3 gives 1314567894. The code stays ten digits up to row
    // 32108.
    return u"13145"_s + QString::number(67891 + row);
}

QString tenantCode(int row)
{
    static const QStringList codes = {u"1284567893"_s, u"0041234561"_s};
    // Even rows get the first code and odd rows the second.
    return codes[row % codes.size()];
}

static void fillRecord(TClientDataSet &e)
{
    // The directorate is looked up from province 7, the same province as WorkPlaceProvince1, so
    // record and directorate agree.
    const std::pair<const char16_t *, QVariant> values[] = {
        {u"EdareKolCode", directorateOf(7)},
        {u"TaxPayerFirstName", u"علي"_s},
        {u"TaxPayerLastName", u"احمدي"_s},
        {u"TaxPayerFatherName", u"محمد"_s},
        {u"MaleOrFemaleFlag", 0},
        {u"TaxPayerBirthDate", u"1350/01/01"_s},
        {u"TaxPayerBirthPlace", u"تهران"_s},
        {u"TaxPayerIDNO", u"1234"_s},
        {u"TaxPayerSerial", u"123456"_s},
        {u"TaxPayerNationality", 0},
        {u"NationalCode", nationalCode()},
        {u"TaxPayerCellPhone", u"09121234567"_s},
        {u"TaxPayerPreTel", u"021"_s},
        {u"TaxPayerTel", u"88888888"_s},
        {u"WorkPlaceProvince1", 7},
        {u"WorkPlaceCity1", u"تهران"_s},
        {u"WorkPlaceAddress1", u"خيابان آزادي، پلاک 1"_s},
        {u"WorkPlacePostCode1", residencePostalCode()},
        {u"FromDate", u"1397/01/01"_s},
        {u"ToDate", u"1397/12/29"_s},
        {u"QJustIncomeFlag", 0},
        {u"QJustIncomeFlagTbl1", 0},
        {u"QMinorChild", 1},
        {u"QHelpM172", 0},
        {u"TaxReturnRentType", 0},
        {u"AgentFirstName", u"رضا"_s},
        {u"AgentLastName", u"کريمي"_s},
    };
    for (const auto &[name, value] : values)
        e.setValue(QStringView(name), value);
}

static void fillRow(TClientDataSet &r, int i)
{
    // Each row's amounts agree: 120,000,000 rent minus 30,000,000 costs gives 90,000,000 taxable,
    // and 9,000,000 tax is payable in full. FId numbers rows from 1.
    const std::pair<const char16_t *, QVariant> values[] = {
        {u"OwnerFlag", 0},
        {u"OwnerNationality", 0},
        {u"OwnerLastName", u"رضايي"_s},
        {u"OwnerFirstName", u"حسن"_s},
        {u"OwnerNationalCode", tenantCode(i)},
        {u"OwnerContractDate", u"1397/01/01"_s},
        {u"OwnerShareType", 0},
        {u"OwnerShareAmount", 6.0},
        {u"OwnerContractTime", 12},
        {u"OwnerContractType", 0},
        {u"OwnerPostNumber", postalCode(i)},
        {u"OwnerStateType", 0},
        {u"OwnerStateArea", 120.0},
        {u"OwnerStateUserType", 0},
        {u"OwnerStateUseType", 0},
        {u"OwnerEdareKol", 1},
        {u"OwnerProvince", 7},
        {u"OwnerCityCode", 1},
        {u"OwnerMinyCityCode", 1},
        {u"OwnerAddress", u"خيابان انقلاب، پلاک 2"_s},
        {u"Priority", 1},
        {u"IRentType", 0},
        {u"IPeriodOfPayRent", 0},
        {u"IMortgagePrice", u"0"_s},
        {u"IIncomeOfMortgage", u"0"_s},
        {u"IRentPriceInPeriod", u"120000000"_s},
        {u"IRentFurniturePrice", u"0"_s},
        {u"IPaidCostByRenter", u"0"_s},
        {u"IRentPriceSum", u"120000000"_s},
        {u"IDiscountSum", u"0"_s},
        {u"IIncomeRentNpure", u"120000000"_s},
        {u"IPaidRentM55", u"0"_s},
        {u"IPureIncome", u"120000000"_s},
        {u"ICostReceiptRentM53", u"30000000"_s},
        {u"IConstructionByRenterT5M53", u"0"_s},
        {u"IExemption", u"0"_s},
        {u"ITaxableIncome", u"90000000"_s},
        {u"ITax", u"9000000"_s},
        {u"IDiscountInTaxM131", u"0"_s},
        {u"IPayableTax", u"9000000"_s},
        {u"IPaidTax", u"0"_s},
        {u"IRemainingPayableTax", u"9000000"_s},
        {u"FlagPostNumber", false},
        {u"FId", i + 1},
    };
    for (const auto &[name, value] : values)
        r.setValue(QStringView(name), value);
}

void fill(TdmTaxreturn &dm, int rows)
{
    // The record is reopened before it is filled and posted. The edit() after the post leaves it
    // editable.
    dm.qEstate.close();
    dm.qEstate.open();
    dm.qEstate.edit();
    fillRecord(dm.qEstate);
    dm.qEstate.post();
    dm.qEstate.edit();

    dm.qOwnerInfo.close();
    dm.qOwnerInfo.open();
    // Each row is appended, filled and posted on its own, so the rows stay separate records.
    for (int i = 0; i < rows; ++i) {
        dm.qOwnerInfo.append();
        fillRow(dm.qOwnerInfo, i);
        dm.qOwnerInfo.post();
    }
    // The first row is made current and editable before syncTotals, which restores that position
    // afterwards.
    dm.qOwnerInfo.first();
    dm.qOwnerInfo.edit();
    syncTotals(dm);
}

void makeSublease(TClientDataSet &r)
{
    // Rent 120,000,000 less 20,000,000 paid gives 100,000,000 taxable. The fields of the
    // first-hand path are emptied so they do not contradict it.
    const std::pair<const char16_t *, QString> values[] = {
        {u"IRentPriceSum", u"120000000"_s},
        {u"IPaymentsForLeasedM53", u"20000000"_s},
        {u"IRentMinusPayment", u"100000000"_s},
        {u"IDiscountSum", u""_s},
        {u"IIncomeRentNpure", u""_s},
        {u"IPureIncome", u""_s},
        {u"ICostReceiptRentM53", u""_s},
        {u"ITaxableIncome", u"100000000"_s},
    };
    r.setValue(u"IRentType", 1);
    for (const auto &[name, value] : values)
        r.setValue(QStringView(name), value);
    // Posts and reopens the edit, so the values are committed and the row stays editable.
    r.post();
    r.edit();
}

void syncTotals(TdmTaxreturn &dm)
{
    auto &rows = dm.qOwnerInfo;
    auto &e = dm.qEstate;
    // The sums below move the row cursor, so the current row is remembered and restored when
    // recNo() is above 0.
    const int keep = rows.recNo();
    // Each total column with a row field gets the sum of that field over every row. Values
    // CalUnSeparateMain cannot read count as 0. With three filled rows, IRentPriceSum sums to
    // 360,000,000.
    for (const auto &column : CompletenessTexts::TotalColumns) {
        if (column.rowField.isEmpty())
            continue;
        long double sum = 0;
        for (rows.first(); !rows.eof(); rows.next())
            sum += CalUnSeparateMain(rows.value(column.rowField).toString()).value_or(0);
        e.setValue(column.totalField, FormatAmount(sum));
    }
    // ExemptSum takes IExemptionS as it stands after the loop.
    e.setValue(u"ExemptSum", e.value(u"IExemptionS"));
    e.post();
    e.edit();
    if (keep > 0)
        rows.setRecNo(keep);
    rows.edit();
}

static QString taxpayerCode(const TdmTaxreturn &dm)
{
    // A taxpayer of nationality 1 is identified by OtherNationalityCode, any other by
    // NationalCode.
    return dm.qEstate.value(u"TaxPayerNationality").toInt() == 1 ? dm.qEstate.value(u"OtherNationalityCode").toString()
                                                                 : dm.qEstate.value(u"NationalCode").toString();
}

QString taxpayerFolder(const TdmTaxreturn &dm, const TestEnvironment &env)
{
    // The code is appended to dataDir() with no separator added here.
    return env.dataDir() + taxpayerCode(dm);
}

QString writeFiles(TdmTaxreturn &dm, const TestEnvironment &env, const QString &fileName)
{
    const QString folder = taxpayerFolder(dm, env);
    QDir().mkpath(folder);
    // For nationalCode() 0084575948 the default name is 10084.TST.
    const QString name = fileName.isEmpty() ? u"1"_s + taxpayerCode(dm).left(4) + u".TST"_s : fileName;
    // Pending edits are posted first, so the saved files hold them.
    dm.qEstate.post();
    dm.qOwnerInfo.post();
    auto &client = TClientEncryptDecrypt::instance();
    const QString main = folder + u'/' + name;
    bool ok = client.SaveDataSetToFile(dm.qEstate, main);
    // The earlier result sits to the right of &&, so every save is tried even after one fails.
    ok = client.SaveDataSetToFile(dm.qOwnerInfo, folder + u"/MK"_s + name) && ok;
    // The temporary rows are opened when inactive, so their file is written even when no test used
    // them.
    if (!dm.qTempOwnerInfo.active())
        dm.qTempOwnerInfo.open();
    ok = client.SaveDataSetToFile(dm.qTempOwnerInfo, folder + u"/TM"_s + name) && ok;
    dm.qEstate.edit();
    dm.qOwnerInfo.edit();
    // The main file's path comes back only when all three saves succeeded, otherwise an empty
    // string.
    return ok ? main : QString();
}

} // namespace CompleteDeclaration
