#include "app/ui/TFrm_Help_Haghighi.h"

TFrm_Help_Haghighi::TFrm_Help_Haghighi(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Help_Haghighi"));
    setLayoutDirection(Qt::RightToLeft);
}
