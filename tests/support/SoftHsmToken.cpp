/*
 * Builds a disposable SoftHSM token and a test CA in a temporary folder by running softhsm2-util,
 * openssl and pkcs11-tool as child processes. The constructor writes a private SoftHSM
 * configuration, points SOFTHSM2_CONF at it, initialises the token and makes the CA; the
 * destructor puts the variable back. Every external step goes through run(), which records the
 * first failure in m_error and refuses further steps once one is recorded, so a chain of calls
 * stops at its first failure and isValid() reports it. Identities are named by the hex of their id
 * in file names, serial numbers, token ids and labels.
 */
#include "support/SoftHsmToken.h"

#include "common/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>

using namespace Qt::StringLiterals;

SoftHsmToken::SoftHsmToken(const QString &label, const QString &pin)
    : m_label(label)
    , m_pin(pin)
{
    // The previous value is kept, whether set or not, so the destructor can restore the
    // environment exactly.
    m_hadConf = qEnvironmentVariableIsSet("SOFTHSM2_CONF");
    m_previousConf = qgetenv("SOFTHSM2_CONF");
    if (!m_dir.isValid()) {
        m_error = u"no temporary folder"_s;
        return;
    }
    QDir(m_dir.path()).mkpath(u"tokens"_s);
    QDir(m_dir.path()).mkpath(u"empty"_s);
    QFile conf(file(u"softhsm2.conf"_s));
    if (!conf.open(QIODevice::WriteOnly)) {
        m_error = u"cannot write softhsm2.conf"_s;
        return;
    }
    // The token directory is the fixture's tokens folder, so the token is created only inside this
    // temporary folder.
    conf.write("directories.tokendir = " + QFile::encodeName(file(u"tokens"_s))
        + "\nobjectstore.backend = file\nlog.level = ERROR\n");
    conf.close();
    // Set in this process's environment so the SoftHSM library loaded here and every tool started
    // afterwards read this configuration.
    qputenv("SOFTHSM2_CONF", QFile::encodeName(conf.fileName()));

    // A failed initialisation leaves m_error set, so returning early loses nothing: run() would
    // refuse the CA step anyway.
    if (!run(u"softhsm2-util"_s,
            {u"--init-token"_s, u"--free"_s, u"--label"_s, m_label, u"--so-pin"_s, u"000000"_s, u"--pin"_s, m_pin}))
        return;
    // The test CA that issues every identity.
    run(u"openssl"_s,
        {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, file(u"ca.key"_s), u"-out"_s,
            caFile(), u"-days"_s, u"3650"_s, u"-subj"_s, u"/CN="_s + caName()});
}

SoftHsmToken::~SoftHsmToken()
{
    if (m_hadConf)
        qputenv("SOFTHSM2_CONF", m_previousConf);
    else
        qunsetenv("SOFTHSM2_CONF");
}

QString SoftHsmToken::modulePath()
{
    return u"/usr/lib/softhsm/libsofthsm2.so"_s;
}

QString SoftHsmToken::caName() const
{
    return u"Kelvora Test CA"_s;
}

QString SoftHsmToken::caFile() const
{
    return file(u"ca.pem"_s);
}

QString SoftHsmToken::certificateFile(const QByteArray &id) const
{
    return file(QString::fromLatin1(id.toHex()) + u".cert.pem"_s);
}

QString SoftHsmToken::keyFile(const QByteArray &id) const
{
    return file(QString::fromLatin1(id.toHex()) + u".key.pem"_s);
}

bool SoftHsmToken::run(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    // Once a step has failed, later steps do nothing, which keeps the first error message intact.
    if (!m_error.isEmpty())
        return false;
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForStarted()) {
        m_error = program + u" cannot be started (is it installed?)"_s;
        return false;
    }
    // Closing stdin after writing lets a tool that reads input see its end instead of waiting
    // until the two-minute timeout.
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = program + u" "_s + arguments.join(u' ') + u": "_s + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

bool SoftHsmToken::makeIdentity(const QByteArray &id, const QString &subject)
{
    const QString hex = QString::fromLatin1(id.toHex());
    const QString csr = file(hex + u".csr"_s);
    // The serial is the id itself: id 0x1f gets a certificate with serial 0x1f, which the list
    // tests read back as hex.
    return run(u"openssl"_s,
               {u"req"_s, u"-new"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-utf8"_s, u"-keyout"_s, keyFile(id),
                   u"-out"_s, csr, u"-subj"_s, subject})
        && run(u"openssl"_s,
            {u"x509"_s, u"-req"_s, u"-in"_s, csr, u"-CA"_s, caFile(), u"-CAkey"_s, file(u"ca.key"_s), u"-set_serial"_s,
                u"0x"_s + hex, u"-days"_s, u"365"_s, u"-out"_s, certificateFile(id)});
}

bool SoftHsmToken::reissue(const QByteArray &id, const QDateTime &notAfter)
{
    // openssl x509 cannot make a certificate that ended in the past: sign it here.
    const auto readPem = [](const QString &path, auto read) {
        BIO *bio = BIO_new_file(QFile::encodeName(path).constData(), "r");
        auto *object = bio ? read(bio, nullptr, nullptr, nullptr) : nullptr;
        BIO_free(bio);
        return object;
    };
    X509 *cert = readPem(certificateFile(id), PEM_read_bio_X509);
    EVP_PKEY *caKey = readPem(file(u"ca.key"_s), PEM_read_bio_PrivateKey);
    bool done = false;
    if (cert && caKey) {
        const time_t end = time_t(notAfter.toSecsSinceEpoch());
        // notBefore is one day before the end or one day before now, whichever is earlier: an end
        // 3 days ago gives a start 4 days ago, an end in 10 days gives a start yesterday.
        const time_t start = std::min<time_t>(end - 86400, time_t(QDateTime::currentSecsSinceEpoch()) - 86400);
        // Changing the dates voids the old signature, so the certificate is signed again with the
        // CA key.
        done = ASN1_TIME_set(X509_getm_notBefore(cert), start) && ASN1_TIME_set(X509_getm_notAfter(cert), end)
            && X509_sign(cert, caKey, EVP_sha256()) > 0;
        BIO *out = done ? BIO_new_file(QFile::encodeName(certificateFile(id)).constData(), "w") : nullptr;
        done = out && PEM_write_bio_X509(out, cert) == 1;
        BIO_free(out);
    }
    X509_free(cert);
    EVP_PKEY_free(caKey);
    if (!done)
        m_error = u"cannot re-issue the certificate"_s;
    return done;
}

bool SoftHsmToken::addUserPinFlags(quint64 flags)
{
    // The file store keeps the token's flags as attribute CKA_OS_TOKENFLAGS, an unsigned long
    // stored big-endian after its type and kind.
    const QByteArray marker = QByteArray::fromHex("000000008000534b0000000000000002");
    QDir tokens(file(u"tokens"_s));
    const QStringList folders = tokens.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Exactly one token folder must exist, otherwise the token to patch would be ambiguous.
    if (folders.size() != 1)
        return false;
    QFile object(tokens.filePath(folders.first() + u"/token.object"_s));
    if (!object.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = object.readAll();
    const qsizetype at = bytes.indexOf(marker);
    if (at < 0 || at + marker.size() + 8 > bytes.size())
        return false;
    quint64 value = qFromBigEndian<quint64>(bytes.constData() + at + marker.size());
    // OR keeps the flags already set, so flags only accumulate across calls.
    value |= flags;
    qToBigEndian(value, bytes.data() + at + marker.size());
    // The patched bytes have the same length as the file, so writing them from the start replaces
    // it in place.
    return object.seek(0) && object.write(bytes) == bytes.size();
}

bool SoftHsmToken::addIdentity(const QByteArray &id, const QString &subject, const QDateTime &notAfter)
{
    const QString hex = QString::fromLatin1(id.toHex());
    const QString keyDer = file(hex + u".key.der"_s);
    const QString certDer = file(hex + u".cert.der"_s);
    const QString module = modulePath();
    // The key goes onto the token as unencrypted PKCS #8 DER and the certificate as DER; both
    // objects get the same id and label so they pair up.
    return makeIdentity(id, subject) && (!notAfter.isValid() || reissue(id, notAfter))
        && run(u"openssl"_s,
            {u"pkcs8"_s, u"-topk8"_s, u"-nocrypt"_s, u"-in"_s, keyFile(id), u"-outform"_s, u"DER"_s, u"-out"_s, keyDer})
        && run(u"openssl"_s, {u"x509"_s, u"-in"_s, certificateFile(id), u"-outform"_s, u"DER"_s, u"-out"_s, certDer})
        && run(u"pkcs11-tool"_s,
            {u"--module"_s, module, u"--login"_s, u"--pin"_s, m_pin, u"--token-label"_s, m_label, u"--write-object"_s,
                keyDer, u"--type"_s, u"privkey"_s, u"--id"_s, hex, u"--label"_s, hex})
        && run(u"pkcs11-tool"_s,
            {u"--module"_s, module, u"--login"_s, u"--pin"_s, m_pin, u"--token-label"_s, m_label, u"--write-object"_s,
                certDer, u"--type"_s, u"cert"_s, u"--id"_s, hex, u"--label"_s, hex});
}

bool SoftHsmToken::exportPkcs12(const QByteArray &id, const QString &path, const QString &password, bool legacy)
{
    QStringList args {u"pkcs12"_s, u"-export"_s, u"-inkey"_s, keyFile(id), u"-in"_s, certificateFile(id), u"-out"_s,
        path, u"-passout"_s, u"pass:"_s + password};
    if (legacy)
        args += {u"-legacy"_s};
    // An empty password switches off key and certificate encryption and the MAC.
    if (password.isEmpty())
        args += {u"-keypbe"_s, u"NONE"_s, u"-certpbe"_s, u"NONE"_s, u"-nomac"_s};
    return run(u"openssl"_s, args);
}

void SoftHsmToken::useInSettings(const QString &certificateFolder) const
{
    Settings::instance().setValue(SettingKey::Pkcs11Modules, QStringList {modulePath()});
    Settings::instance().setValue(
        SettingKey::CertificateFolder, certificateFolder.isEmpty() ? file(u"empty"_s) : certificateFolder);
    Settings::instance().save();
}
