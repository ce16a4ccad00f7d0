/*
 * Maps each scalar XSD type to its zero value; String and every other type get an empty string.
 */
#include "SandboxService.h"

QVariant SandboxService::neutralValue(XsdType type)
{
    switch (type) {
    case XsdType::UnsignedByte: return QVariant(0u);
    case XsdType::Int: return QVariant(0);
    case XsdType::Long: return QVariant(qint64(0));
    case XsdType::Boolean: return QVariant(false);
    case XsdType::Double: return QVariant(0.0);
    default: return QVariant(QString());
    }
}
