#pragma once

#include <QDateTime>
#include <QString>

struct CertificateEntry;

// Whether a certificate can still sign, and how the user is told.
enum class CertificateValidity {
    Unknown, // a file's certificate that only its password shows
    Valid,
    ExpiresSoon, // within kExpiryWarningDays
    Expired,
};

// A certificate that ends within this many days is marked, so the user renews it before a
// deadline rather than after.
inline constexpr int kExpiryWarningDays = 30;

CertificateValidity certificateValidity(const QDateTime &notAfter, const QDateTime &now);
CertificateValidity certificateValidity(const CertificateEntry &entry, const QDateTime &now);

// What the user is told about the certificate's end before a PIN is asked: the refusal of an
// expired certificate, the warning of one that ends soon, or nothing.
QString expiryNotice(const CertificateEntry &entry, const QDateTime &now);
