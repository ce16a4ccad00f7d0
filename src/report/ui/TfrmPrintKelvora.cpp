#include "report/ui/TfrmPrintKelvora.h"

TfrmPrintKelvora::TfrmPrintKelvora(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPrintKelvora"));
    setLayoutDirection(Qt::RightToLeft);
}
