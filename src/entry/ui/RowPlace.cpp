/*
 * Drives three cascading combo boxes for a row's province, city and county, reading from and
 * writing to the owner dataset. A user choice, handled only after setOpened and while the session
 * is not sent, refills and clears the lower lists and kept codes. It also clears the matching
 * dataset fields when the row is writable, and emits placeChosen. Choosing a city also
 * re-evaluates the over-three-units line. loadRowPlace shows the stored place with signals blocked
 * and writes nothing; appendRowPlace gives the values to save.
 */
#include "entry/ui/RowPlace.h"

#include "common/ReferenceTables.h"
#include "common/ui/CityCombo.h"
#include "data/TdmTaxreturn.h"
#include "entry/ControlStateRules.h"
#include "entry/EntrySession.h"

#include <QComboBox>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

RowPlace::RowPlace(EntrySession &session, QComboBox *province, QComboBox *city, QComboBox *county,
    std::function<bool()> rowWritable, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_province(province)
    , m_city(city)
    , m_county(county)
    , m_rowWritable(std::move(rowWritable))
{
    // activated: the user's choice; a choice set by code runs nothing.
    const auto onUser = [this](QComboBox *combo, void (RowPlace::*handler)()) {
        // `activated` fires only on a user choice, never on setCurrentIndex, so the lists filled
        // by code run no handler.
        connect(combo, &QComboBox::activated, this, [this, handler] {
            if (m_opened && !m_session.isSent())
                (this->*handler)();
        });
    };
    onUser(m_province, &RowPlace::cmb_OwnerOstanChange);
    onUser(m_city, &RowPlace::cmb_OwnerCityChange);
    onUser(m_county, &RowPlace::cmb_OwnerCity2Change);
}

int RowPlace::cityGroup() const
{
    // The lists follow the province shown, never one chosen earlier on another row: no
    // province, no cities and no counties.
    return ProvinceIndexToCityGroup(m_province->currentIndex());
}

bool RowPlace::writable() const
{
    // A row is writable only when the dataset is open and the page's rule allows it.
    return m_session.dm().qOwnerInfo.active() && m_rowWritable();
}

void RowPlace::fillProvinces()
{
    m_province->clear();
    m_province->addItems(ReferenceTables::ProvinceNames());
    // Signals are not blocked here; `activated` still does not fire, so no handler runs.
    for (QComboBox *c : {m_province, m_city, m_county})
        c->setCurrentIndex(-1);
}

void RowPlace::clear()
{
    for (QComboBox *c : {m_province, m_city, m_county}) {
        // Blocked so that nothing watching the lists reacts. The codes are cleared too, so
        // appendRowPlace then adds no city or county.
        const QSignalBlocker block(c);
        c->setCurrentIndex(-1);
    }
    m_cityCode.clear();
    m_countyCode.clear();
}

void RowPlace::fillCityList()
{
    // Clearing and refilling would change the current index; blocking keeps those changes silent.
    const QSignalBlocker b1(m_city), b2(m_county);
    m_city->clear();
    m_county->clear();
    m_city->addItems(CityNamesInRange(CityRangeOfGroup(cityGroup())));
    m_city->setCurrentIndex(-1);
    m_city->setEnabled(true);
    // The county list stays disabled until a city is chosen.
    m_county->setEnabled(false);
}

void RowPlace::fillCountyList()
{
    // The counties belong to the province, not to the city.
    const QSignalBlocker block(m_county);
    m_county->clear();
    m_county->addItems(CountyNamesInRange(CountyRangeOfGroup(cityGroup())));
    m_county->setCurrentIndex(-1);
    m_county->setEnabled(true);
}

void RowPlace::cmb_OwnerOstanChange()
{
    fillCityList();
    // The city and county of another province no longer apply: they are forgotten rather than
    // saved with the new province.
    m_cityCode.clear();
    m_countyCode.clear();
    TClientDataSet &o = m_session.dm().qOwnerInfo;
    // Only the city and county fields are cleared here; the province field is not written by this
    // method.
    if (writable()) {
        o.edit();
        for (QStringView f : {u"OwnerCityCode", u"OwnerCityDesc", u"OwnerMinyCityCode", u"OwnerMinyCityDesc"})
            o.setNull(f);
    }
    Q_EMIT placeChosen();
}

void RowPlace::cmb_OwnerCityChange()
{
    fillCountyList();
    // The user has activated an entry, so the index is a valid position within the province's city
    // range.
    m_cityCode = CityCodeInRange(CityRangeOfGroup(cityGroup()), m_city->currentIndex());
    m_countyCode.clear();
    TClientDataSet &o = m_session.dm().qOwnerInfo;
    if (writable()) {
        o.edit();
        o.setNull(u"OwnerMinyCityCode");
        o.setNull(u"OwnerMinyCityDesc");
    }
    Q_EMIT placeChosen();
    // Runs after placeChosen, once the new city's code is kept.
    applyOver3UnitRule();
}

void RowPlace::applyOver3UnitRule()
{
    // With no city code, no signal is sent and the line keeps its previous state.
    if (m_cityCode.isEmpty())
        return;
    const int cityCode = m_cityCode.toInt();
    EntryRowChoices &row = m_session.row();
    row.cityCode = qint16(cityCode);
    // The area choice is refreshed before row.area is read. The use choice is refreshed only when
    // the area and city allow the line, and the line then opens only when both useType and
    // rentType are 0.
    m_session.refreshRowChoices(RowChoiceField::Area);
    bool open = Over3UnitAllowed(row.area, cityCode);
    if (open) {
        m_session.refreshRowChoices(RowChoiceField::Use);
        open = row.useType == 0 && row.rentType == 0;
    }
    Q_EMIT over3UnitLineOpen(open);
}

void RowPlace::cmb_OwnerCity2Change()
{
    // A county choice writes nothing to the dataset; it keeps the code and asks for a save.
    m_countyCode = CountyCodeInRange(CountyRangeOfGroup(cityGroup()), m_county->currentIndex());
    Q_EMIT placeChosen();
}

void RowPlace::loadRowPlace()
{
    // The lists follow the row's province and city; nothing is saved while a row is shown.
    const TClientDataSet &o = m_session.dm().qOwnerInfo;
    {
        const QSignalBlocker block(m_province);
        // A null province gives index -1, which the branch below treats as no place at all.
        m_province->setCurrentIndex(o.isNull(u"OwnerProvince") ? -1 : ProvinceStrToIndex(o.asString(u"OwnerProvince")));
    }
    m_cityCode = o.isNull(u"OwnerCityCode") ? QString() : o.asString(u"OwnerCityCode");
    m_countyCode = o.isNull(u"OwnerMinyCityCode") ? QString() : o.asString(u"OwnerMinyCityCode");
    // The codes read from the row are still kept, but appendRowPlace adds nothing while the lists
    // show no choice.
    if (m_province->currentIndex() < 0) {
        const QSignalBlocker b1(m_city), b2(m_county);
        m_city->clear();
        m_county->clear();
        m_city->setEnabled(false);
        m_county->setEnabled(false);
        return;
    }
    fillCityList();
    {
        const QSignalBlocker block(m_city);
        // FillCityCombo returns the position of the stored code, or a negative index when the list
        // lacks it; m_cityCode is kept either way.
        m_city->setCurrentIndex(FillCityCombo(m_city, CityRangeOfGroup(cityGroup()), m_cityCode));
    }
    if (m_city->currentIndex() < 0)
        return; // no city (or one of another province): the county waits for a city
    fillCountyList();
    const QSignalBlocker block(m_county);
    m_county->setCurrentIndex(CountyPositionInRange(CountyRangeOfGroup(cityGroup()), m_countyCode));
}

void RowPlace::appendRowPlace(QList<std::pair<QString, QVariant>> &values) const
{
    const int province = m_province->currentIndex();
    if (province >= 0) {
        // The province is stored as the integer of its code string, together with the name shown.
        values.append({u"OwnerProvince"_s, ProvinceIndexToStr(province).toInt()});
        values.append({u"OwnerProvinceDesc"_s, m_province->currentText()});
    }
    // A code the lists do not show stays as stored until a new choice is made.
    if (!m_cityCode.isEmpty() && m_city->currentIndex() >= 0) {
        values.append({u"OwnerCityCode"_s, m_cityCode.toInt()});
        values.append({u"OwnerCityDesc"_s, m_city->currentText()});
    }
    if (!m_countyCode.isEmpty() && m_county->currentIndex() >= 0) {
        values.append({u"OwnerMinyCityCode"_s, m_countyCode.toInt()});
        values.append({u"OwnerMinyCityDesc"_s, m_county->currentText()});
    }
}
