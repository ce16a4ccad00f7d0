#include "transfer/ui/TFrm_DigitalSign.h"

TFrm_DigitalSign::TFrm_DigitalSign(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_DigitalSign"));
    setLayoutDirection(Qt::RightToLeft);
}
