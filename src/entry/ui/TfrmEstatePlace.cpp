// Places: the reference lists of the form and the province, city and county of a property row.
#include "entry/ui/TfrmEstate.h"

#include "common/ReferenceTables.h"
#include "data/TdmTaxreturn.h"
#include "entry/ui/TaxpayerPage.h"

#include "ui_EstatePage5.h"

using namespace Qt::StringLiterals;

void TfrmEstate::fillReferenceLists()
{
    InitCityTable();
    InitCountyTable();
    m_taxpayer->fillReferenceLists();
    p5->cmb_OwnerOstan->clear();
    p5->cmb_OwnerOstan->addItems(ReferenceTables::ProvinceNames());
    p5->cmbOwnerOrg->clear();
    p5->cmbOwnerOrg->addItems(ReferenceTables::DirectorateNames());
    for (QComboBox *c : {p5->cmb_OwnerOstan, p5->cmbOwnerOrg, p5->cmb_OwnerCity, p5->cmb_OwnerCity2})
        c->setCurrentIndex(-1);
}
