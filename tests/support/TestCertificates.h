#pragma once

#include "transfer/SigningCertificate.h"

#include <QDateTime>
#include <QString>

// Makes a fresh RSA key and a self-signed certificate for signing tests (nothing is kept on
// disk). serialNumber goes into the subject attribute 2.5.4.5, as on the administration's
// tokens; an empty one is left out.
namespace TestCertificates {

SigningCertificate make(const QString &commonName, const QString &serialNumber,
    const QDateTime &notAfter = QDateTime::currentDateTimeUtc().addYears(1), int bits = 2048);

} // namespace TestCertificates
