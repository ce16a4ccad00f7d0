#include "transfer/DigitalSignature.h"

#include "transfer/TClientEncryptDecrypt.h"

DigitalSignature::Result DigitalSignature::signDeclaration(const CertificateEntry &entry, const QString &nationalCode)
{
    Result r;
    // A token's certificate is tested before its PIN is asked; a locked file's once it is open.
    if (entry.certificate && !CertificateStore::belongsTo(entry.certificate.get(), nationalCode)) {
        r.status = Status::WrongPerson;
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
    r.signer = std::move(unlocked.signer);
    r.signedMessage = signText(QString(), *r.signer, &r.error);
    r.status = r.signedMessage.isEmpty() ? Status::Failed : Status::Signed;
    return r;
}

QString DigitalSignature::signText(const QString &text, const SigningCertificate &signer, QString *error)
{
    return TClientEncryptDecrypt::SignText(text, signer, error);
}
