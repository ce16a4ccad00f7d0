#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

// A real PKCS #11 token for tests: SoftHSM with its own store in a private SOFTHSM2_CONF
// folder (set for this process and every child it starts), one initialised token, keys and
// certificates made with the openssl command line and stored with pkcs11-tool. Certificates
// are issued by a small test CA of the fixture.
class SoftHsmToken
{
public:
    explicit SoftHsmToken(
        const QString &label = QStringLiteral("kelvora-test"), const QString &pin = QStringLiteral("1234"));
    ~SoftHsmToken();
    SoftHsmToken(const SoftHsmToken &) = delete;
    SoftHsmToken &operator=(const SoftHsmToken &) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    static QString modulePath();
    QString label() const { return m_label; }
    QString pin() const { return m_pin; }
    QString caName() const;

    // Makes an RSA key and a certificate for it with the subject given in openssl's form
    // ("/CN=.../serialNumber=..."), and stores both on the token under id.
    // A valid notAfter re-issues the certificate to end then (in the past for an expired one).
    bool addIdentity(const QByteArray &id, const QString &subject, const QDateTime &notAfter = {});
    // The same without storing anything on the token (for certificate files).
    bool makeIdentity(const QByteArray &id, const QString &subject);
    // The same key and certificate as a PKCS #12 file (password may be empty; legacy picks the
    // old RC2/3DES protection that needs OpenSSL's legacy provider).
    bool exportPkcs12(const QByteArray &id, const QString &path, const QString &password, bool legacy = false);
    // PEM files of an identity made by addIdentity.
    QString certificateFile(const QByteArray &id) const;
    QString keyFile(const QByteArray &id) const;
    // The CA certificate (PEM) that issued every identity.
    QString caFile() const;

    // Sets flags of the user PIN in the token's stored state, as a token reports them after wrong
    // PINs (CKF_USER_PIN_COUNT_LOW, _FINAL_TRY, _LOCKED); SoftHSM itself sets only the first.
    bool addUserPinFlags(quint64 flags);
    static constexpr quint64 kPinCountLow = 0x10000;
    static constexpr quint64 kPinFinalTry = 0x20000;
    static constexpr quint64 kPinLocked = 0x40000;

    // Points the Pkcs11Modules setting at SoftHSM and the certificate folder at folder (empty:
    // a folder of the fixture that holds no files).
    void useInSettings(const QString &certificateFolder = QString()) const;

private:
    bool reissue(const QByteArray &id, const QDateTime &notAfter);
    bool run(const QString &program, const QStringList &arguments, const QByteArray &input = {});
    QString file(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QByteArray m_previousConf;
    bool m_hadConf = false;
    QString m_label;
    QString m_pin;
    QString m_error;
};
