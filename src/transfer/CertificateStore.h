#pragma once

#include "transfer/SigningCertificate.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What a token says of its user PIN when it is listed or opened.
struct TokenPinState {
    bool countLow = false; // a wrong PIN was given since the last right one
    bool finalTry = false; // one more wrong PIN locks it
    bool locked = false;
};

// One certificate the user can sign with: on a PKCS #11 token, or in a PKCS #12 file of the
// certificate folder.
struct CertificateEntry {
    enum class Source { Token, File };
    Source source = Source::Token;
    QString location; // the PKCS #11 module, or the PKCS #12 file
    QString tokenLabel; // tokens only
    QString tokenSerial; // tokens only
    QByteArray id; // the id the token's certificate shares with its private key
    QString objectLabel; // the certificate object's label on the token
    TokenPinState pinState; // tokens only, as the token reported it when listed
    // Null for a PKCS #12 file whose certificate only its password opens.
    std::shared_ptr<X509> certificate;

    // Subject CN, or OU when CN is empty; a file's name when its certificate is still locked.
    QString issuedTo() const;
    // Issuer CN, or OU when CN is empty.
    QString issuer() const;
    // The holder's identifier (the subject's serialNumber attribute); empty when absent.
    QString holderCode() const;
    // The certificate's serial number in hexadecimal, as certificate viewers show it.
    QString serialNumber() const;
    // Expiry (UTC); invalid when unknown.
    QDateTime notAfter() const;
};

// The user's certificates and their private keys. PINs and file passwords are asked through
// the prompter when a key is needed, used once and never kept.
class CertificateStore
{
public:
    // Every certificate of the initialised tokens of the Pkcs11Modules setting, then those of the
    // *.pfx and *.p12 files of the CertificateFolder setting (by file name). A module or file
    // that cannot be read is left out; why goes to problems.
    static QList<CertificateEntry> list(QStringList *problems = nullptr);
    static QList<CertificateEntry> tokenCertificates(const QString &module, QStringList *problems = nullptr);
    static std::optional<CertificateEntry> fileCertificate(const QString &path, QString *problem = nullptr);

    // The token certificates an RFC 7512 "pkcs11:" URI names (token, serial, manufacturer, model,
    // object, id; module-path in the query overrides the Pkcs11Modules setting).
    static QList<CertificateEntry> matchPkcs11Uri(const QString &uri, QString *error);

    enum class UnlockStatus { Unlocked, Cancelled, Refused };
    struct Unlocked {
        UnlockStatus status = UnlockStatus::Refused;
        std::optional<SigningCertificate> signer; // set when unlocked
        QString error; // Persian, when refused
    };
    // Opens the private key of entry: logs in to the token with its PIN, or opens the file with
    // its password (asked only when the empty password does not open it).
    // A token whose PIN is locked is refused before any PIN is asked; a low count or a final try
    // is told in the PIN prompt.
    static Unlocked unlock(const CertificateEntry &entry);

    // The warning of the PIN prompt for a token in this state; empty when there is none.
    static QString pinWarning(const TokenPinState &state);

    // A value of an X.500 name by attribute name (short or long name or dotted OID, any letter
    // case); empty when absent.
    static QString nameAttribute(const X509_NAME *name, QStringView attribute);
    // Does the certificate belong to the taxpayer with this national code? Its subject's
    // "Serialnumber" or "Serial number" attribute must equal the code exactly (an absent one
    // reads as the empty text).
    static bool belongsTo(const X509 *certificate, const QString &nationalCode);
};
