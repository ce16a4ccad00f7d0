#pragma once

#include "transfer/CertificateStore.h"
#include "transfer/SigningCertificate.h"

#include <QString>

#include <optional>

// Signing a declaration for the signed send: the certificate must be the taxpayer's, its key
// is opened (PIN or file password through the prompter), and the empty text is signed. The
// signed message goes out as the declaration's uniqueCode; the signer signs the payload again.
class DigitalSignature
{
public:
    enum class Status {
        Signed,
        WrongPerson, // the certificate is another person's
        Cancelled, // the user gave no PIN or password
        Refused, // the token or file refused (wrong PIN, no key, ...)
        Failed, // the key was open but no signature came out
    };
    struct Result {
        Status status = Status::Failed;
        QString signedMessage; // Base64 PKCS #7, when signed
        std::optional<SigningCertificate> signer; // once the key is open
        QString error; // why, when refused or failed
    };

    static Result signDeclaration(const CertificateEntry &entry, const QString &nationalCode);

    // The service client's SignText: attached PKCS #7 over the UTF-8 byte-order mark and the
    // text in Windows-1256, Base64. Empty on failure.
    static QString signText(const QString &text, const SigningCertificate &signer, QString *error = nullptr);
};
