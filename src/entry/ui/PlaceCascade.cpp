// The place of a property row: province, then city, then county. Each list is filled from the
// rows of the province's group; a lower list is emptied whenever a higher choice changes.
#include "entry/ui/TfrmEstate.h"

#include "common/ReferenceTables.h"
#include "common/ui/CityCombo.h"
#include "data/TdmTaxreturn.h"

#include "ui_EstatePage5.h"
#include "ui_Table3Page.h"

#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace {

// The lists follow the province shown, never one chosen earlier on another row: no province,
// no cities and no counties.
int cityGroupOf(const QComboBox *province)
{
    return ProvinceIndexToCityGroup(province->currentIndex());
}

} // namespace

void TfrmEstate::fillCityList()
{
    QComboBox *city = p5->cmb_OwnerCity;
    QComboBox *county = p5->cmb_OwnerCity2;
    const QSignalBlocker b1(city), b2(county);
    city->clear();
    county->clear();
    city->addItems(CityNamesInRange(CityRangeOfGroup(cityGroupOf(p5->cmb_OwnerOstan))));
    city->setCurrentIndex(-1);
    city->setEnabled(true);
    county->setEnabled(false);
}

void TfrmEstate::fillCountyList()
{
    QComboBox *county = p5->cmb_OwnerCity2;
    // The counties belong to the province, not to the city.
    const QSignalBlocker block(county);
    county->clear();
    county->addItems(CountyNamesInRange(CountyRangeOfGroup(cityGroupOf(p5->cmb_OwnerOstan))));
    county->setCurrentIndex(-1);
    county->setEnabled(true);
}

void TfrmEstate::cmb_OwnerOstanChange()
{
    fillCityList();
    // The city and county of another province no longer apply: they are forgotten rather than
    // saved with the new province.
    SelectedCityCode.clear();
    SelectedCountyCode.clear();
    TClientDataSet &o = m_dm.qOwnerInfo;
    if (o.active() && !isSent() && !m_writeBlocked) {
        o.edit();
        for (QStringView f : {u"OwnerCityCode", u"OwnerCityDesc", u"OwnerMinyCityCode", u"OwnerMinyCityDesc"})
            o.setNull(f);
    }
    ProcSaveOwnerInfo();
}

void TfrmEstate::cmb_OwnerCityChange()
{
    fillCountyList();
    SelectedCityCode
        = CityCodeInRange(CityRangeOfGroup(cityGroupOf(p5->cmb_OwnerOstan)), p5->cmb_OwnerCity->currentIndex());
    SelectedCountyCode.clear();
    TClientDataSet &o = m_dm.qOwnerInfo;
    if (o.active() && !isSent() && !m_writeBlocked) {
        o.edit();
        o.setNull(u"OwnerMinyCityCode");
        o.setNull(u"OwnerMinyCityDesc");
    }
    ProcSaveOwnerInfo();
    applyOver3UnitRule();
}

void TfrmEstate::applyOver3UnitRule()
{
    if (SelectedCityCode.isEmpty())
        return;
    const int cityCode = SelectedCityCode.toInt();
    RowCityCode = qint16(cityCode);
    m_session.refreshRowChoices(RowChoiceField::Area);
    QLineEdit *over3 = p6->edt_IRentExemptionOver3Unit_1;
    bool open = Over3UnitAllowed(RowArea, cityCode);
    if (open) {
        m_session.refreshRowChoices(RowChoiceField::Use);
        open = RowUseType == 0 && RowRentType == 0;
    }
    if (open) {
        over3->setEnabled(true);
        setEditColor(over3, Qt::white);
    } else {
        over3->clear();
        over3->setEnabled(false);
        setEditColor(over3, InactiveColor);
    }
}

void TfrmEstate::cmb_OwnerCity2Change()
{
    SelectedCountyCode
        = CountyCodeInRange(CountyRangeOfGroup(cityGroupOf(p5->cmb_OwnerOstan)), p5->cmb_OwnerCity2->currentIndex());
    ProcSaveOwnerInfo();
}

void TfrmEstate::loadRowPlace()
{
    // The lists follow the row's province and city; nothing is saved while a row is shown.
    const TClientDataSet &o = m_dm.qOwnerInfo;
    QComboBox *province = p5->cmb_OwnerOstan;
    QComboBox *city = p5->cmb_OwnerCity;
    QComboBox *county = p5->cmb_OwnerCity2;
    {
        const QSignalBlocker block(province);
        province->setCurrentIndex(o.isNull(u"OwnerProvince") ? -1 : ProvinceStrToIndex(o.asString(u"OwnerProvince")));
    }
    SelectedCityCode = o.isNull(u"OwnerCityCode") ? QString() : o.asString(u"OwnerCityCode");
    SelectedCountyCode = o.isNull(u"OwnerMinyCityCode") ? QString() : o.asString(u"OwnerMinyCityCode");
    if (province->currentIndex() < 0) {
        const QSignalBlocker b1(city), b2(county);
        city->clear();
        county->clear();
        city->setEnabled(false);
        county->setEnabled(false);
        return;
    }
    fillCityList();
    {
        const QSignalBlocker block(city);
        city->setCurrentIndex(FillCityCombo(city, CityRangeOfGroup(cityGroupOf(province)), SelectedCityCode));
    }
    if (city->currentIndex() < 0)
        return; // no city (or one of another province): the county waits for a city
    fillCountyList();
    const QSignalBlocker block(county);
    county->setCurrentIndex(CountyPositionInRange(CountyRangeOfGroup(cityGroupOf(province)), SelectedCountyCode));
}

void TfrmEstate::appendRowPlace(QList<std::pair<QString, QVariant>> &values) const
{
    const int province = p5->cmb_OwnerOstan->currentIndex();
    if (province >= 0) {
        values.append({u"OwnerProvince"_s, ProvinceIndexToStr(province).toInt()});
        values.append({u"OwnerProvinceDesc"_s, p5->cmb_OwnerOstan->currentText()});
    }
    // A code the lists do not show stays as stored until a new choice is made.
    if (!SelectedCityCode.isEmpty() && p5->cmb_OwnerCity->currentIndex() >= 0) {
        values.append({u"OwnerCityCode"_s, SelectedCityCode.toInt()});
        values.append({u"OwnerCityDesc"_s, p5->cmb_OwnerCity->currentText()});
    }
    if (!SelectedCountyCode.isEmpty() && p5->cmb_OwnerCity2->currentIndex() >= 0) {
        values.append({u"OwnerMinyCityCode"_s, SelectedCountyCode.toInt()});
        values.append({u"OwnerMinyCityDesc"_s, p5->cmb_OwnerCity2->currentText()});
    }
}
