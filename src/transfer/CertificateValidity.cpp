/*
 * Sorts a certificate's end time into four cases against a caller-given now, and turns the Expired
 * and ExpiresSoon cases into notices filled with issuedTo, the end date through SolarDateText and,
 * for a near end, the days left.
 */
#include "transfer/CertificateValidity.h"

#include "common/SolarDateText.h"
#include "transfer/CertificateStore.h"
#include "transfer/DigitalSignTexts.h"

using namespace Qt::StringLiterals;

CertificateValidity certificateValidity(const QDateTime &notAfter, const QDateTime &now)
{
    if (!notAfter.isValid())
        return CertificateValidity::Unknown;
    // An end equal to now already counts as expired; with the 30-day window an end exactly 30 days
    // ahead is ExpiresSoon and one 31 days ahead is Valid.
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

QString expiryNotice(const CertificateEntry &entry, const QDateTime &now)
{
    const QDateTime end = entry.notAfter();
    switch (certificateValidity(end, now)) {
    case CertificateValidity::Expired:
        return DigitalSignTexts::CertificateExpired.toString().arg(entry.issuedTo(), SolarDateText(end));
    case CertificateValidity::ExpiresSoon:
        // daysTo can give 0 for an end later on the same day, so at least 1 day is shown.
        return DigitalSignTexts::CertificateExpiresSoon.toString().arg(
            entry.issuedTo(), SolarDateText(end), QString::number(std::max<qint64>(1, now.daysTo(end))));
    case CertificateValidity::Unknown:
    case CertificateValidity::Valid: break;
    }
    return {};
}
