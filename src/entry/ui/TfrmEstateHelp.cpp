// The labels of section A's question 3 and of table 1's rows 3 and 4.
#include "entry/ui/SectionAPage.h"
#include "entry/ui/Table1Page.h"
#include "entry/ui/TfrmEstate.h"

void TfrmEstate::SetLblRelateExemption()
{
    m_sectionA->SetLblRelateExemption();
    m_table1->SetLblRelateExemption();
}
