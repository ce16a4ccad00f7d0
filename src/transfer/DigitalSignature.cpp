#include "transfer/DigitalSignature.h"

#include "transfer/CertificateValidity.h"
#include "transfer/TClientEncryptDecrypt.h"

namespace {

// An expired certificate makes a signature the administration refuses: it is turned down
// before a PIN or password is spent on it.
std::optional<QString> expiredRefusal(const CertificateEntry &entry)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (certificateValidity(entry, now) != CertificateValidity::Expired)
        return std::nullopt;
    return expiryNotice(entry, now);
}

} // namespace

DigitalSignature::Result DigitalSignature::signDeclaration(const CertificateEntry &entry, const QString &nationalCode)
{
    Result r;
    // A token's certificate is tested before its PIN is asked; a locked file's once it is open.
    if (entry.certificate && !CertificateStore::belongsTo(entry.certificate.get(), nationalCode)) {
        r.status = Status::WrongPerson;
        return r;
    }
    if (auto refusal = expiredRefusal(entry)) {
        r.status = Status::Refused;
        r.error = *refusal;
        return r;
    }
    CertificateStore::Unlocked unlocked = CertificateStore::unlock(entry);
    switch (unlocked.status) {
    case CertificateStore::UnlockStatus::Cancelled: r.status = Status::Cancelled; return r;
    case CertificateStore::UnlockStatus::Refused:
        r.status = Status::Refused;
        r.error = unlocked.error;
        return r;
    case CertificateStore::UnlockStatus::Unlocked: break;
    }
    if (!CertificateStore::belongsTo(unlocked.signer->certificate(), nationalCode)) {
        r.status = Status::WrongPerson;
        return r;
    }
    // A password-protected file shows its certificate only now.
    CertificateEntry opened = entry;
    if (X509 *certificate = unlocked.signer->certificate(); X509_up_ref(certificate) == 1)
        opened.certificate = std::shared_ptr<X509>(certificate, X509_free);
    if (auto refusal = expiredRefusal(opened)) {
        r.status = Status::Refused;
        r.error = *refusal;
        return r;
    }
    r.signer = std::move(unlocked.signer);
    r.signedMessage = signText(QString(), *r.signer, &r.error);
    r.status = r.signedMessage.isEmpty() ? Status::Failed : Status::Signed;
    return r;
}

QString DigitalSignature::signText(const QString &text, const SigningCertificate &signer, QString *error)
{
    return TClientEncryptDecrypt::SignText(text, signer, error);
}
