/*
 * Keeps the training taxpayers and permit holders as JSON objects read from registry.json in the
 * data folder, and writes a built-in default file on first use. load() must run before the
 * lookups. The lookups search the in-memory lists in file order and stop at the first entry whose
 * username or login matches. registrationText turns a taxpayer into 22 comma-joined quoted fields.
 * permitHolderResult turns a holder's login into a positive result or a negative refusal code.
 */
#include "TaxpayerRegistry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// Doubles each single quote before wrapping the text in quotes, so O'Neil becomes 'O''Neil'.
QString quoted(const QString &s)
{
    QString v = s;
    v.replace(u'\'', u"''"_s);
    return u'\'' + v + u'\'';
}

} // namespace

// Taxpayer fields are strings except the foreign flag and edareKolCode, which registrationText
// reads as a bool and an int.
QJsonObject TaxpayerRegistry::defaultRegistry()
{
    const QJsonArray taxpayers {
        QJsonObject {
            {u"username"_s, u"0012345679"_s},
            {u"password"_s, u"Kelvora#1397"_s},
            {u"nationalCode"_s, u"0012345679"_s},
            {u"cellPhone"_s, u"09121234567"_s},
            {u"firstName"_s, u"علي"_s},
            {u"lastName"_s, u"رضايي"_s},
            {u"fatherName"_s, u"حسن"_s},
            {u"birthDate"_s, u"13600512"_s},
            {u"idNo"_s, u"1234"_s},
            {u"foreign"_s, false},
            {u"postalCode"_s, u"1314718361"_s},
            {u"address"_s, u"تهران، خيابان آزادي، پلاک 12"_s},
            {u"edareKolCode"_s, 36},
        },
        QJsonObject {
            {u"username"_s, u"1234567891"_s},
            {u"password"_s, u"Kelvora#1398"_s},
            {u"nationalCode"_s, u"1234567891"_s},
            {u"cellPhone"_s, u"09131234567"_s},
            {u"firstName"_s, u"مريم"_s},
            {u"lastName"_s, u"احمدي"_s},
            {u"fatherName"_s, u"محمد"_s},
            {u"birthDate"_s, u"13701105"_s},
            {u"idNo"_s, u"0"_s},
            {u"foreign"_s, false},
            {u"postalCode"_s, u"8173961483"_s},
            {u"address"_s, u"اصفهان، خيابان چهارباغ، پلاک 7"_s},
            {u"edareKolCode"_s, 20},
        },
        // A foreign national: the program opens such a declaration with the comprehensive code
        // and the postal code of residence, without asking this service; listed for training.
        QJsonObject {
            {u"username"_s, u"123456789015"_s},
            {u"password"_s, u""_s},
            {u"nationalCode"_s, u""_s},
            {u"cellPhone"_s, u"09351234567"_s},
            {u"firstName"_s, u"جان"_s},
            {u"lastName"_s, u"اسميت"_s},
            {u"fatherName"_s, u"رابرت"_s},
            {u"birthDate"_s, u"13550101"_s},
            {u"idNo"_s, u"0"_s},
            {u"foreign"_s, true},
            {u"postalCode"_s, u"1969713743"_s},
            {u"address"_s, u"تهران، خيابان ولي عصر، پلاک 40"_s},
            {u"edareKolCode"_s, 36},
        },
    };
    // A holder may carry a result, a disabled flag and a machines list, all optional; with no
    // machines listed, any computer is accepted.
    const QJsonArray holders {
        QJsonObject {{u"login"_s, u"permit1"_s}, {u"password"_s, u"Permit#1397"_s}, {u"result"_s, 10}},
        QJsonObject {{u"login"_s, u"disabled1"_s}, {u"password"_s, u"Permit#1397"_s}, {u"disabled"_s, true}},
    };
    return {{u"taxpayers"_s, taxpayers}, {u"permitHolders"_s, holders}};
}

// A missing file is created from the defaults through QSaveFile, which writes the whole file or
// nothing, and its permissions are set to owner-only before commit. An existing file must hold a
// JSON object. Missing or non-array sections give empty lists, and non-object elements become
// empty objects.
bool TaxpayerRegistry::load(const QString &dataDir, QString *error)
{
    const QString path = dataDir + u"/registry.json"_s;
    QJsonObject root;
    if (!QFile::exists(path)) {
        root = defaultRegistry();
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly)) {
            *error = u"cannot write %1"_s.arg(path);
            return false;
        }
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        out.write(QJsonDocument(root).toJson());
        if (!out.commit()) {
            *error = u"cannot write %1"_s.arg(path);
            return false;
        }
    } else {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            *error = u"cannot read %1"_s.arg(path);
            return false;
        }
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &pe);
        if (!doc.isObject()) {
            *error = u"%1: %2"_s.arg(path, pe.errorString());
            return false;
        }
        root = doc.object();
    }
    // The lists are cleared only after the file has been read, so a failed load leaves the
    // previous contents in place.
    m_taxpayers.clear();
    m_permitHolders.clear();
    for (const QJsonValue &v : root.value(u"taxpayers"_s).toArray())
        m_taxpayers.append(v.toObject());
    for (const QJsonValue &v : root.value(u"permitHolders"_s).toArray())
        m_permitHolders.append(v.toObject());
    return true;
}

// Fills fixed positions of a 22-field list; every other field stays the empty quoted string ''.
// edareKolCode is read as an int and quoted as text, so 36 becomes '36' and a missing code becomes
// '0'.
QString TaxpayerRegistry::registrationText(const QJsonObject &t)
{
    QStringList e(22, u"''"_s);
    auto text = [&](const char16_t *key) { return quoted(t.value(QString::fromUtf16(key)).toString()); };
    e[0] = text(u"nationalCode");
    e[1] = text(u"cellPhone");
    e[4] = text(u"firstName");
    e[5] = text(u"lastName");
    e[6] = text(u"fatherName");
    e[7] = text(u"birthDate");
    e[8] = text(u"idNo");
    // The client reads the element as foreign only when it arrives as 'True' with its quotes.
    e[15] = t.value(u"foreign"_s).toBool() ? u"'''True'''"_s : u"'False'"_s;
    e[19] = text(u"postalCode");
    e[20] = text(u"address");
    e[21] = quoted(QString::number(t.value(u"edareKolCode"_s).toInt()));
    return e.join(u',');
}

// The first entry with the matching username decides. A wrong or empty password returns nullopt at
// once, without looking at later entries that have the same username.
std::optional<QString> TaxpayerRegistry::registrationText(const QString &username, const QString &password) const
{
    for (const QJsonObject &t : m_taxpayers) {
        // An entry without a password (the foreign national) is never authenticated.
        if (t.value(u"username"_s).toString() == username)
            return !password.isEmpty() && t.value(u"password"_s).toString() == password
                ? std::optional<QString>(registrationText(t))
                : std::nullopt;
    }
    return std::nullopt;
}

// Checks run in a fixed order: password, then the disabled flag, then the machine list. A disabled
// holder who gives a wrong password therefore gets -31, not -33. A missing or non-numeric result
// reads as 1, and zero or below is raised to 1, so a file result of -5 answers 1 and only refusals
// are negative.
int TaxpayerRegistry::permitHolderResult(const QString &login, const QString &password, const QString &userMacAdr) const
{
    for (const QJsonObject &h : m_permitHolders) {
        if (h.value(u"login"_s).toString() != login)
            continue;
        if (h.value(u"password"_s).toString() != password)
            return -31;
        if (h.value(u"disabled"_s).toBool())
            return -33;
        const QJsonArray machines = h.value(u"machines"_s).toArray();
        // Machines are compared as exact JSON strings with the address the client sent, so a
        // difference in case or separators refuses with -32.
        if (!machines.isEmpty() && !machines.contains(QJsonValue(userMacAdr)))
            return -32;
        const int result = h.value(u"result"_s).toInt(1);
        return result > 0 ? result : 1;
    }
    // An unknown login gets the same -31 as a wrong password.
    return -31;
}
