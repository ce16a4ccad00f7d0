// The labels of section A's question 3 and of table 1's rows 3 and 4.
#include "entry/ui/TfrmEstate.h"

#include "ui_EstatePage2.h"
#include "ui_EstatePage4.h"

#include <QLabel>

using namespace Qt::StringLiterals;

void TfrmEstate::SetLblRelateExemption()
{
    p2->lbl_Q3->setText(u"آيا ساير درآمدهاي مشمول ماليات شما به جز اين ملک از مبلغ 216 ميليون ريال کمتر است؟"_s);
    p4->lbl_Exempt3->setText(
        u"معافيت ها تا ميزان 216 ميليون ريال براي اشخاص حقيقي فاقد هرگونه درآمد مشمول ماليات موضوع صدر ماده 57 (حسب مورد)"_s);
    p4->lbl_Exempt4->setText(
        u"ساير درآمدهاي مشمول ماليات در صورتيکه کمتر از مبلغ 216 ميليون ريال است قيد شود. (موضوع تبصره 2 ماده 57)"_s);
}
