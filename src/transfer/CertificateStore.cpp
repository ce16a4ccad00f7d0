/*
 * Finds signing certificates on PKCS #11 tokens, through libp11, and in .pfx/.p12 files, and
 * unlocks a chosen one into a signer that holds its private key. list() gathers entries from the
 * configured modules and the certificate folder. matchPkcs11Uri() filters token entries by a
 * pkcs11: URI. unlock() uses the entry's source to choose between a PIN login and a
 * password-protected file. Loaded modules are shared per path through a weak-pointer cache, so
 * each is initialised once while in use, and token signers keep their module alive. PINs and
 * passwords typed by the user are overwritten in memory right after use.
 */
#include "transfer/CertificateStore.h"

#include "common/Prompter.h"
#include "common/Settings.h"
#include "transfer/DesCipher.h"
#include "transfer/DigitalSignTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <libp11.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pkcs12.h>

#include <cstring>

using namespace Qt::StringLiterals;
namespace Texts = DigitalSignTexts;

namespace {

// A PKCS #12 file larger than this is no certificate file.
constexpr qint64 kMaxPkcs12Size = 1 << 20;

// PKCS #11 return values that mean the PIN was refused.
constexpr unsigned long kPinIncorrect = 0xA0;
constexpr unsigned long kPinInvalid = 0xA1;
constexpr unsigned long kPinLenRange = 0xA2;
constexpr unsigned long kPinLocked = 0xA4;

// Takes one extra reference, so the shared_ptr's X509_free releases only that reference and the
// owner's certificate stays valid. A null input or a failed up-ref gives an empty pointer.
std::shared_ptr<X509> shareCertificate(X509 *certificate)
{
    if (!certificate || X509_up_ref(certificate) != 1)
        return {};
    return std::shared_ptr<X509>(certificate, X509_free);
}

// Reads the oldest queued error, then clears the whole queue so that later calls do not report
// stale errors. An empty queue gives an empty string.
QString openSslError()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return {};
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    return QString::fromLatin1(buffer);
}

// Overwrites a secret before its memory is given back.
void wipe(QByteArray &secret)
{
    if (!secret.isEmpty())
        std::memset(secret.data(), 0, size_t(secret.size()));
    secret.clear();
}
void wipe(QString &secret)
{
    // Every character becomes U+0000 before clearing. Any UTF-8 copy made from the string needs
    // its own wipe.
    secret.fill(QChar(0));
    secret.clear();
}

// One loaded PKCS #11 module and its slots. A module is initialised once per process: a second
// context would finalise it under the first one's feet, so every user shares this object
// while any holds it (a signer keeps it alive until it is freed).
class Pkcs11Module
{
public:
    // Returns the live module for this path while any holder still has it; otherwise it loads,
    // initialises and enumerates a new one. The cache holds weak pointers only, so a module is
    // finalised when its last holder drops it, and the next acquire loads it again with freshly
    // enumerated slots. On failure, error gets OpenSSL's message and the pointer is empty.
    static std::shared_ptr<Pkcs11Module> acquire(const QString &path, QString *error)
    {
        static QHash<QString, std::weak_ptr<Pkcs11Module>> loaded;
        if (auto live = loaded.value(path).lock())
            return live;
        auto module = std::shared_ptr<Pkcs11Module>(new Pkcs11Module);
        module->m_ctx = PKCS11_CTX_new();
        if (!module->m_ctx) {
            *error = openSslError();
            return {};
        }
        // m_loaded is set only after a successful load, so the destructor unloads only a module
        // that was loaded.
        if (PKCS11_CTX_load(module->m_ctx, QFile::encodeName(path).constData()) != 0) {
            *error = openSslError();
            PKCS11_CTX_free(module->m_ctx);
            module->m_ctx = nullptr;
            return {};
        }
        module->m_loaded = true;
        // On failure the partly built module is destroyed on return, which unloads and frees the
        // context. The cache is filled only on success.
        if (PKCS11_enumerate_slots(module->m_ctx, &module->m_slots, &module->m_slotCount) != 0) {
            *error = openSslError();
            module->m_slots = nullptr;
            module->m_slotCount = 0;
            return {};
        }
        loaded.insert(path, module);
        return module;
    }

    // Releases in the reverse order of acquisition: slots, then the loaded module, then the
    // context.
    ~Pkcs11Module()
    {
        if (m_slots)
            PKCS11_release_all_slots(m_ctx, m_slots, m_slotCount);
        if (m_loaded)
            PKCS11_CTX_unload(m_ctx);
        if (m_ctx)
            PKCS11_CTX_free(m_ctx);
    }

    // The slots whose token is present and initialised.
    QList<PKCS11_SLOT *> tokenSlots() const
    {
        QList<PKCS11_SLOT *> slots;
        for (unsigned int i = 0; i < m_slotCount; ++i) {
            PKCS11_SLOT *slot = &m_slots[i];
            // Readers without a token, or with an uninitialised one, are left out.
            if (slot->token && slot->token->initialized)
                slots.append(slot);
        }
        return slots;
    }

private:
    // Private, so every module comes from acquire() and its cache.
    Pkcs11Module() = default;
    PKCS11_CTX *m_ctx = nullptr;
    bool m_loaded = false;
    PKCS11_SLOT *m_slots = nullptr;
    unsigned int m_slotCount = 0;
};

// Copies the three user-PIN flags of the token as libp11 reports them.
TokenPinState pinStateOf(const PKCS11_TOKEN *token)
{
    TokenPinState state;
    state.countLow = token->userPinCountLow;
    state.finalTry = token->userPinFinalTry;
    state.locked = token->userPinLocked;
    return state;
}

// Token strings may be null or padded with spaces; both come back as a trimmed QString, and null
// gives an empty one.
QString tokenText(const char *text)
{
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

// The pointers point into libp11's token-owned array, so they stay valid only while the module
// that holds the slot lives. Certificates without a parsed X509 are left out. An enumeration error
// gives an empty list and clears the error queue.
QList<PKCS11_CERT *> certificatesOf(PKCS11_SLOT *slot)
{
    PKCS11_CERT *certs = nullptr;
    unsigned int count = 0;
    QList<PKCS11_CERT *> list;
    if (PKCS11_enumerate_certs(slot->token, &certs, &count) != 0) {
        ERR_clear_error();
        return list;
    }
    for (unsigned int i = 0; i < count; ++i) {
        if (certs[i].x509)
            list.append(&certs[i]);
    }
    return list;
}

// The certificate's id bytes, used at unlock time to find again the certificate that an entry was
// listed from.
QByteArray certificateId(const PKCS11_CERT *cert)
{
    return QByteArray(reinterpret_cast<const char *>(cert->id), qsizetype(cert->id_len));
}

// struct tm counts years from 1900 and months from 0, so tm_mon 0 becomes month 1. The result is
// in UTC; a null or unreadable time gives an invalid QDateTime.
QDateTime asn1Time(const ASN1_TIME *t)
{
    struct tm tm = {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    return QDateTime(
        QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec), Qt::UTC);
}

// Falls back to OU when the name has no CN or only an empty one.
QString cnOrOu(const X509_NAME *name)
{
    const QString cn = CertificateStore::nameAttribute(name, u"CN");
    return cn.isEmpty() ? CertificateStore::nameAttribute(name, u"OU") : cn;
}

struct Pkcs12Contents {
    ossl::PKey key;
    ossl::Cert certificate;
};

// Reads and DER-decodes the whole file without a password. Files over 1 MiB, unreadable files and
// parse failures all give FileUnreadable and a null pointer.
std::unique_ptr<PKCS12, decltype(&PKCS12_free)> readPkcs12(const QString &path, QString *problem)
{
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> none(nullptr, PKCS12_free);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPkcs12Size) {
        *problem = Texts::FileUnreadable.toString();
        return none;
    }
    const QByteArray bytes = file.readAll();
    // Older files are protected with RC2 or 3DES, which only the legacy provider has.
    DesCipher::ensureProviders();
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    // d2i advances p. The bytes stay owned by the QByteArray, which lives until the function
    // returns.
    PKCS12 *p12 = d2i_PKCS12(nullptr, &p, long(bytes.size()));
    if (!p12) {
        ERR_clear_error();
        *problem = Texts::FileUnreadable.toString();
        return none;
    }
    return std::unique_ptr<PKCS12, decltype(&PKCS12_free)>(p12, PKCS12_free);
}

// Opens the file with a password; nullopt when the password is wrong.
std::optional<Pkcs12Contents> parsePkcs12(PKCS12 *p12, const char *password)
{
    // A null password is passed on as null with length 0, which OpenSSL treats differently from an
    // empty string. The MAC, when present, is checked first, so a wrong password is caught before
    // parsing. Extra chain certificates are freed; only the key and the leaf certificate are kept.
    const int length = password ? int(std::strlen(password)) : 0;
    if (PKCS12_mac_present(p12) && PKCS12_verify_mac(p12, password, length) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    EVP_PKEY *key = nullptr;
    X509 *certificate = nullptr;
    STACK_OF(X509) *chain = nullptr;
    if (PKCS12_parse(p12, password, &key, &certificate, &chain) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    sk_X509_pop_free(chain, X509_free);
    return Pkcs12Contents {ossl::PKey(key), ossl::Cert(certificate)};
}

// The empty password, as files exported without one carry either no password or an empty one.
std::optional<Pkcs12Contents> parseWithoutPassword(PKCS12 *p12)
{
    // The empty string is tried before no password; each failed attempt leaves the error queue
    // clear.
    if (auto c = parsePkcs12(p12, ""))
        return c;
    return parsePkcs12(p12, nullptr);
}

// A Refused result carrying the message shown to the user; signer stays empty.
CertificateStore::Unlocked refused(QStringView text)
{
    CertificateStore::Unlocked u;
    u.status = CertificateStore::UnlockStatus::Refused;
    u.error = text.toString();
    return u;
}

// Finds the entry's token again by label and serial, logs in when needed, then looks up the
// certificate by id and takes its private key into a signer that also holds the module. Returns
// Cancelled when the prompt is dismissed and Refused with a message for every failure.
CertificateStore::Unlocked unlockToken(const CertificateEntry &entry)
{
    QString error;
    const auto module = Pkcs11Module::acquire(entry.location, &error);
    if (!module)
        return refused(Texts::ModuleUnusable.toString() + error);
    PKCS11_SLOT *slot = nullptr;
    for (PKCS11_SLOT *s : module->tokenSlots()) {
        if (tokenText(s->token->label) == entry.tokenLabel && tokenText(s->token->serialnr) == entry.tokenSerial) {
            slot = s;
            break;
        }
    }
    if (!slot)
        return refused(Texts::TokenMissing);

    // A failed query counts as not logged in, so the login is attempted rather than skipped.
    int loggedIn = 0;
    if (PKCS11_is_logged_in(slot, 0, &loggedIn) != 0)
        loggedIn = 0;
    // A token that is already logged in, or that needs no login, goes straight to the key lookup.
    if (!loggedIn && slot->token->loginRequired) {
        // Another wrong PIN cannot be tried on a locked token; the state is the token's as it is
        // now, since the module was enumerated afresh for this unlock.
        const TokenPinState pin = pinStateOf(slot->token);
        if (pin.locked)
            return refused(Texts::PinLockedRefusal.toString().arg(entry.tokenLabel));
        int rc = 0;
        if (slot->token->secureLogin) {
            // The reader has its own PIN pad.
            rc = PKCS11_login(slot, 0, nullptr);
        } else {
            QString label = Texts::PinLabel.toString().arg(entry.tokenLabel);
            // A warning about the remaining tries is placed above the prompt text, not in its
            // place.
            if (const QString warning = CertificateStore::pinWarning(pin); !warning.isEmpty())
                label = warning + u'\n' + label;
            std::optional<QString> secret = prompter().askSecret(Texts::PinTitle.toString(), label);
            if (!secret) {
                CertificateStore::Unlocked u;
                u.status = CertificateStore::UnlockStatus::Cancelled;
                return u;
            }
            // The plain PIN lives only until the wipe after login, and its QString copy is wiped
            // before PKCS11_login is called.
            QByteArray pin = secret->toUtf8();
            wipe(*secret);
            rc = PKCS11_login(slot, 0, pin.constData());
            wipe(pin);
        }
        if (rc != 0) {
            // The reason is read from the newest error before openSslError() clears the queue. It
            // is then compared with the PIN codes above, and the token's locked flag also counts
            // as a lock.
            const unsigned long reason = ERR_GET_REASON(ERR_peek_last_error());
            const QString detail = openSslError();
            if (reason == kPinLocked || slot->token->userPinLocked)
                return refused(Texts::PinLockedRefusal.toString().arg(entry.tokenLabel));
            if (reason == kPinIncorrect || reason == kPinInvalid || reason == kPinLenRange)
                return refused(Texts::WrongPin);
            // Any other login failure shows OpenSSL's text, or the wrong-PIN text when there is
            // none.
            return refused(detail.isEmpty() ? Texts::WrongPin.toString() : detail);
        }
    }

    // Only the certificate whose id equals the entry's is used; if two certificates share an id,
    // the first one listed wins.
    for (PKCS11_CERT *cert : certificatesOf(slot)) {
        if (certificateId(cert) != entry.id)
            continue;
        PKCS11_KEY *key = PKCS11_find_key(cert);
        EVP_PKEY *pkey = key ? PKCS11_get_private_key(key) : nullptr;
        if (!pkey) {
            ERR_clear_error();
            return refused(Texts::NoPrivateKey);
        }
        CertificateStore::Unlocked u;
        u.status = CertificateStore::UnlockStatus::Unlocked;
        // The key is freed right after the signer is built, so the signer must hold its own
        // reference. The module is passed so that the token stays loaded while the signer lives.
        u.signer.emplace(pkey, cert->x509, module);
        EVP_PKEY_free(pkey);
        return u;
    }
    return refused(Texts::NoPrivateKey);
}

// Tries without a password first, so files exported without one open with no prompt. Only then
// does it ask once for a password, refusing with WrongPassword if that fails too. A file that
// opens but lacks a key or a certificate is refused as having no private key.
CertificateStore::Unlocked unlockFile(const CertificateEntry &entry)
{
    QString problem;
    const auto p12 = readPkcs12(entry.location, &problem);
    if (!p12)
        return refused(problem);
    std::optional<Pkcs12Contents> contents = parseWithoutPassword(p12.get());
    if (!contents) {
        std::optional<QString> secret = prompter().askSecret(
            Texts::PasswordTitle.toString(), Texts::PasswordLabel.toString().arg(QFileInfo(entry.location).fileName()));
        if (!secret) {
            CertificateStore::Unlocked u;
            u.status = CertificateStore::UnlockStatus::Cancelled;
            return u;
        }
        QByteArray password = secret->toUtf8();
        wipe(*secret);
        contents = parsePkcs12(p12.get(), password.constData());
        wipe(password);
        if (!contents)
            return refused(Texts::WrongPassword);
    }
    if (!contents->key || !contents->certificate)
        return refused(Texts::NoPrivateKey);
    CertificateStore::Unlocked u;
    u.status = CertificateStore::UnlockStatus::Unlocked;
    // contents still owns the key and the certificate and frees them when it goes out of scope, so
    // the signer keeps its own references.
    u.signer.emplace(contents->key.get(), contents->certificate.get());
    return u;
}

// %-decoding of an URI attribute value.
QByteArray uriValue(QStringView text)
{
    // Each %XX sequence becomes one byte, so %20 is a space; the result stays bytes because an id
    // need not be text.
    return QByteArray::fromPercentEncoding(text.toUtf8());
}

} // namespace

// Without a certificate, as with a password-protected file not yet opened, the file name minus its
// last suffix is shown: my.cert.pfx shows as my.cert.
QString CertificateEntry::issuedTo() const
{
    if (!certificate)
        return QFileInfo(location).completeBaseName();
    return cnOrOu(X509_get_subject_name(certificate.get()));
}

// The subject's serialNumber attribute, or an empty string without a certificate.
QString CertificateEntry::holderCode() const
{
    return certificate ? CertificateStore::nameAttribute(X509_get_subject_name(certificate.get()), u"serialNumber")
                       : QString();
}

// Converts the serial through a BIGNUM to upper-case hex and pads an odd digit count to whole
// bytes, so serial 0xABC gives 0ABC. A negative serial keeps its minus sign and is not padded.
QString CertificateEntry::serialNumber() const
{
    if (!certificate)
        return {};
    const ASN1_INTEGER *serial = X509_get0_serialNumber(certificate.get());
    BIGNUM *bn = serial ? ASN1_INTEGER_to_BN(serial, nullptr) : nullptr;
    if (!bn)
        return {};
    char *hex = BN_bn2hex(bn);
    BN_free(bn);
    QString text = hex ? QString::fromLatin1(hex) : QString();
    OPENSSL_free(hex);
    // Whole bytes, as the certificate holds them.
    if (text.size() % 2 == 1 && !text.startsWith(u'-'))
        text.prepend(u'0');
    return text;
}

QString CertificateEntry::issuer() const
{
    return certificate ? cnOrOu(X509_get_issuer_name(certificate.get())) : QString();
}

QDateTime CertificateEntry::notAfter() const
{
    return certificate ? asn1Time(X509_get0_notAfter(certificate.get())) : QDateTime();
}

QList<CertificateEntry> CertificateStore::list(QStringList *problems)
{
    QList<CertificateEntry> entries;
    const QStringList modules = Settings::instance().value(SettingKey::Pkcs11Modules).toStringList();
    for (const QString &module : modules) {
        // Blank entries are skipped and the others trimmed before loading.
        if (!module.trimmed().isEmpty())
            entries += tokenCertificates(module.trimmed(), problems);
    }
    const QString folder = Settings::instance().text(SettingKey::CertificateFolder);
    if (!folder.isEmpty()) {
        const QDir dir(folder);
        const QStringList files
            = dir.entryList({u"*.pfx"_s, u"*.p12"_s}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : files) {
            QString problem;
            if (auto entry = fileCertificate(dir.filePath(name), &problem))
                entries.append(*entry);
            else if (problems)
                problems->append(name + u": "_s + problem);
        }
    }
    return entries;
}

// Gives one entry per certificate on each present token, carrying the token's label, serial and
// PIN state so that unlock() can find the token again. Each certificate gets its own reference, so
// the entries stay usable after the module is released on return. Certificates that cannot be
// referenced are dropped.
QList<CertificateEntry> CertificateStore::tokenCertificates(const QString &modulePath, QStringList *problems)
{
    QList<CertificateEntry> entries;
    QString error;
    const auto module = Pkcs11Module::acquire(modulePath, &error);
    if (!module) {
        if (problems)
            problems->append(modulePath + u": "_s + error);
        return entries;
    }
    for (PKCS11_SLOT *slot : module->tokenSlots()) {
        for (PKCS11_CERT *cert : certificatesOf(slot)) {
            CertificateEntry e;
            e.source = CertificateEntry::Source::Token;
            e.location = modulePath;
            e.tokenLabel = tokenText(slot->token->label);
            e.tokenSerial = tokenText(slot->token->serialnr);
            e.pinState = pinStateOf(slot->token);
            e.id = certificateId(cert);
            e.objectLabel = tokenText(cert->label);
            e.certificate = shareCertificate(cert->x509);
            if (e.certificate)
                entries.append(e);
        }
    }
    return entries;
}

// Gives an entry for any readable PKCS #12 file, even one whose password is unknown. Its
// certificate is filled in only when the file opens without a password, and the parsed key is
// freed on return.
std::optional<CertificateEntry> CertificateStore::fileCertificate(const QString &path, QString *problem)
{
    QString why;
    const auto p12 = readPkcs12(path, &why);
    if (!p12) {
        if (problem)
            *problem = why;
        return std::nullopt;
    }
    CertificateEntry e;
    e.source = CertificateEntry::Source::File;
    e.location = path;
    // A file protected by a password shows its certificate only once opened.
    if (auto contents = parseWithoutPassword(p12.get()); contents && contents->certificate)
        e.certificate = shareCertificate(contents->certificate.get());
    return e;
}

// Splits pkcs11:path?query. Path attributes are separated by ; and query attributes by &, each
// written as name=%-encoded value. Path names are lower-cased, and a later repeat replaces an
// earlier one. Only token, serial, object and id are compared, byte for byte; a missing attribute
// matches anything. module-path values choose the modules; without any, the configured modules are
// searched. For example, pkcs11:token=My%20Card;id=%01 matches the certificates with id byte 01 on
// tokens labelled My Card.
QList<CertificateEntry> CertificateStore::matchPkcs11Uri(const QString &uri, QString *error)
{
    QList<CertificateEntry> matches;
    if (!uri.startsWith(u"pkcs11:"_s, Qt::CaseInsensitive)) {
        *error = u"نشاني توکن بايد با pkcs11: آغاز شود."_s;
        return matches;
    }
    // 7 is the length of "pkcs11:".
    const QString rest = uri.mid(7);
    const qsizetype q = rest.indexOf(u'?');
    const QString path = q < 0 ? rest : rest.left(q);
    const QString query = q < 0 ? QString() : rest.mid(q + 1);

    QHash<QString, QByteArray> want;
    for (const QString &part : path.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        // A part with no = or with an empty name is ignored.
        if (eq > 0)
            want.insert(part.left(eq).toLower(), uriValue(QStringView(part).mid(eq + 1)));
    }
    QStringList modules;
    for (const QString &part : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq > 0 && part.left(eq).compare(u"module-path"_s, Qt::CaseInsensitive) == 0)
            modules.append(QString::fromUtf8(uriValue(QStringView(part).mid(eq + 1))));
    }
    if (modules.isEmpty())
        modules = Settings::instance().value(SettingKey::Pkcs11Modules).toStringList();

    QStringList problems;
    for (const QString &module : modules) {
        for (const CertificateEntry &e : tokenCertificates(module, &problems)) {
            const auto fits = [&](const char *attribute, const QByteArray &value) {
                const auto it = want.constFind(QString::fromLatin1(attribute));
                return it == want.constEnd() || *it == value;
            };
            if (fits("token", e.tokenLabel.toUtf8()) && fits("serial", e.tokenSerial.toUtf8())
                && fits("object", e.objectLabel.toUtf8()) && fits("id", e.id))
                matches.append(e);
        }
    }
    // With no match, error gets the modules' problems if any occurred, and the token-missing text
    // otherwise. When there are matches, error is left unchanged.
    if (matches.isEmpty())
        *error = problems.isEmpty() ? Texts::TokenMissing.toString() : problems.join(u"\n"_s);
    return matches;
}

// Any source other than Token is unlocked as a file.
CertificateStore::Unlocked CertificateStore::unlock(const CertificateEntry &entry)
{
    return entry.source == CertificateEntry::Source::Token ? unlockToken(entry) : unlockFile(entry);
}

// The final-try warning takes precedence over the low-count one. With both flags off the result is
// empty, which callers treat as no warning.
QString CertificateStore::pinWarning(const TokenPinState &state)
{
    if (state.finalTry)
        return Texts::PinFinalTry.toString();
    if (state.countLow)
        return Texts::PinCountLow.toString();
    return {};
}

QString CertificateStore::nameAttribute(const X509_NAME *name, QStringView attribute)
{
    if (!name)
        return {};
    const int count = X509_NAME_entry_count(name);
    for (int i = 0; i < count; ++i) {
        const X509_NAME_ENTRY *entry = X509_NAME_get_entry(name, i);
        const ASN1_OBJECT *object = X509_NAME_ENTRY_get_object(entry);
        const int nid = OBJ_obj2nid(object);
        char oid[80];
        // The last argument 1 gives the numeric dotted form, which is what the attribute is
        // compared with.
        OBJ_obj2txt(oid, sizeof oid, object, 1);
        // "SN" is OpenSSL's short name of the surname, as in the X.500 string form.
        const bool named = (nid != NID_undef
                               && (attribute.compare(QLatin1StringView(OBJ_nid2sn(nid)), Qt::CaseInsensitive) == 0
                                   || attribute.compare(QLatin1StringView(OBJ_nid2ln(nid)), Qt::CaseInsensitive) == 0))
            || attribute == QLatin1StringView(oid);
        if (!named)
            continue;
        unsigned char *utf8 = nullptr;
        const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(entry));
        if (n < 0)
            return {};
        const QString value = QString::fromUtf8(reinterpret_cast<const char *>(utf8), n);
        OPENSSL_free(utf8);
        return value;
    }
    return {};
}

// Tries two spellings of the attribute, each matched against OpenSSL's names in any case. The
// national code must equal the whole value; a null certificate never belongs to anyone.
bool CertificateStore::belongsTo(const X509 *certificate, const QString &nationalCode)
{
    if (!certificate)
        return false;
    const X509_NAME *subject = X509_get_subject_name(certificate);
    return nationalCode == nameAttribute(subject, u"Serialnumber")
        || nationalCode == nameAttribute(subject, u"Serial number");
}
