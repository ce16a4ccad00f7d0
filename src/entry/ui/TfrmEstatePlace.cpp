// The reference lists of the form: countries, provinces and directorates, on the pages that
// choose from them.
#include "entry/ui/TfrmEstate.h"

#include "common/ReferenceTables.h"
#include "entry/ui/PropertyRowsPage.h"
#include "entry/ui/TaxpayerPage.h"

void TfrmEstate::fillReferenceLists()
{
    InitCityTable();
    InitCountyTable();
    m_taxpayer->fillReferenceLists();
    m_rows->fillReferenceLists(ReferenceTables::DirectorateNames());
}
