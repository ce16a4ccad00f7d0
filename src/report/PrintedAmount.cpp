#include "report/PrintedAmount.h"

#include "common/AmountText.h"

#include <QRegularExpression>

#include <cmath>

namespace PrintedAmount {

QString text(const QString &stored)
{
    QString plain = stored.trimmed();
    plain.remove(u',');
    if (plain.isEmpty())
        return {};
    // Digits with an optional sign, fraction or exponent (a share kept as a number).
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
    if (!number.match(plain).hasMatch())
        return stored;
    const long double value = CalUnSeparate(plain);
    if (!std::isfinite(value) || std::fabs(value) < 0.5L)
        return {};
    return FormatAmount(value);
}

} // namespace PrintedAmount
