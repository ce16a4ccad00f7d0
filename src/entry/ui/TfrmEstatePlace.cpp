// Places: the reference lists of the form, the taxpayer's province and tax office on page "1",
// and the lists of the property rows.
#include "entry/ui/TfrmEstate.h"

#include "common/ReferenceTables.h"
#include "data/TdmTaxreturn.h"
#include "entry/ui/PropertyRowsPage.h"

#include "ui_EstatePage1.h"

using namespace Qt::StringLiterals;

void TfrmEstate::fillReferenceLists()
{
    InitCityTable();
    InitCountyTable();
    const QStringList countries = ReferenceTables::CountryNames();
    const QStringList provinces = ReferenceTables::ProvinceNames();
    const QStringList directorates = ReferenceTables::DirectorateNames();
    for (QComboBox *c : {p1->cmb_NatCountry, p1->cmb_LivingCountry}) {
        c->clear();
        c->addItems(countries);
    }
    p1->cmb_WorkProvince1->clear();
    p1->cmb_WorkProvince1->addItems(provinces);
    p1->cmb_Orgir->clear();
    p1->cmb_Orgir->addItems(directorates);
    m_rows->fillReferenceLists(directorates);
    for (QComboBox *c : {p1->cmb_NatCountry, p1->cmb_LivingCountry, p1->cmb_WorkProvince1, p1->cmb_Orgir})
        c->setCurrentIndex(-1);
}

void TfrmEstate::loadHeaderPlace()
{
    const TClientDataSet &e = m_dm.qEstate;
    if (!e.isNull(u"WorkPlaceProvince1"))
        p1->cmb_WorkProvince1->setCurrentIndex(ProvinceStrToIndex(e.asString(u"WorkPlaceProvince1")));
    if (!e.isNull(u"EdareKolCode")) {
        const QString code = e.asString(u"EdareKolCode");
        p1->cmb_Orgir->setCurrentIndex(EdareKolCodeToIndex(code));
        p1->Edt_Edare->setText(code);
    }
    p1->Edt_CodeHoze->setText(e.asString(u"Hoze").mid(2, 4));
}
