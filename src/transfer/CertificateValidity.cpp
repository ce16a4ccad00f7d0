#include "transfer/CertificateValidity.h"

#include "transfer/CertificateStore.h"
#include "transfer/DigitalSignTexts.h"

#include <QCalendar>

using namespace Qt::StringLiterals;

CertificateValidity certificateValidity(const QDateTime &notAfter, const QDateTime &now)
{
    if (!notAfter.isValid())
        return CertificateValidity::Unknown;
    if (notAfter <= now)
        return CertificateValidity::Expired;
    if (now.addDays(kExpiryWarningDays) >= notAfter)
        return CertificateValidity::ExpiresSoon;
    return CertificateValidity::Valid;
}

CertificateValidity certificateValidity(const CertificateEntry &entry, const QDateTime &now)
{
    return certificateValidity(entry.notAfter(), now);
}

QString solarDateText(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    return instant.toLocalTime().date().toString(u"yyyy/MM/dd"_s, QCalendar(QCalendar::System::Jalali));
}

QString expiryNotice(const CertificateEntry &entry, const QDateTime &now)
{
    const QDateTime end = entry.notAfter();
    switch (certificateValidity(end, now)) {
    case CertificateValidity::Expired:
        return DigitalSignTexts::CertificateExpired.toString().arg(entry.issuedTo(), solarDateText(end));
    case CertificateValidity::ExpiresSoon:
        return DigitalSignTexts::CertificateExpiresSoon.toString().arg(
            entry.issuedTo(), solarDateText(end), QString::number(std::max<qint64>(1, now.daysTo(end))));
    case CertificateValidity::Unknown:
    case CertificateValidity::Valid: break;
    }
    return {};
}
