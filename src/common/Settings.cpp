/*
 * Keeps every configurable value in one table indexed by SettingKey, each row giving the INI name,
 * a function producing the default and a secret flag. A Settings object wraps one INI file through
 * QSettings: value() answers from the file when the key is there and from the table otherwise, and
 * save() writes the file with private permissions. One process-wide object is created lazily by
 * instance() on the path given to useFile (usually found by takeConfigOption on the command line)
 * or on defaultFile(), so useFile must come before the first read.
 */
#include "common/Settings.h"
#include "common/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <array>

using namespace Qt::StringLiterals;

namespace {

QVariant text(const char *s)
{
    return QString::fromUtf8(s);
}

// Per-user data folder of the platform, the base of the default program and certificate folders.
QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Rows must follow the order of SettingKey, because definition() indexes this array by the enum
// value. Defaults are functions, so the folder defaults are worked out from the current data
// location at each read.
const std::array<SettingDef, static_cast<size_t>(SettingKey::Count_)> kDefs = {{
    {SettingKey::ExeDir, "Files/ExeDir", [] { return QVariant(dataHome() + u"/kelvora/"_s); }, false},
    {SettingKey::LocalFilePassword, "Files/LocalFilePassword", [] { return text("qorlitmab"); }, true},
    {SettingKey::TaxYearFirst, "Tax/AcceptedYearFirst", [] { return QVariant(1397); }, false},
    {SettingKey::TaxYearLast, "Tax/AcceptedYearLast", [] { return QVariant(1398); }, false},
    {SettingKey::DeclarationServiceUrl, "Services/DeclarationServiceUrl",
     [] { return text("http://127.0.0.1:8089"); }, false},
    {SettingKey::ManagementServiceUrl, "Services/ManagementServiceUrl",
     [] { return text("http://127.0.0.1:8089"); }, false},
    {SettingKey::AuthenticationServiceUrl, "Services/AuthenticationServiceUrl",
     [] { return text("http://127.0.0.1:8089/webservices/TaxpayersAuthentication.asmx"); }, false},
    {SettingKey::DeclarationNamespace, "Services/DeclarationNamespace", [] { return text("http://tempuri.org/"); }, false},
    {SettingKey::FollowCodeNamespace, "Services/FollowCodeNamespace", [] { return text("http://tempuri.org/"); }, false},
    {SettingKey::AuthenticationNamespace, "Services/AuthenticationNamespace", [] { return text("http://tempuri.org/"); }, false},
    {SettingKey::ServiceTimeoutSeconds, "Services/TimeoutSeconds", [] { return QVariant(60); }, false},
    {SettingKey::PayloadKey, "Keys/PayloadKey", [] { return QVariant(QString()); }, false},
    {SettingKey::DefaultPayloadKey, "Keys/DefaultPayloadKey", [] { return QVariant(QString()); }, false},
    {SettingKey::ExtendedInfoKey, "Keys/ExtendedInfoKey", [] { return QVariant(QString()); }, false},
    {SettingKey::OuterPassword, "Keys/OuterPassword", [] { return QVariant(QString()); }, true},
    {SettingKey::ErrorLogServiceId, "Credentials/ErrorLogServiceId", [] { return text("740653"); }, false},
    {SettingKey::ErrorLogServiceUsername, "Credentials/ErrorLogServiceUsername", [] { return text("Rk7dSlZ4vIo4ElOe"); }, true},
    {SettingKey::ErrorLogServicePassword, "Credentials/ErrorLogServicePassword", [] { return text("Hy5wYh4TmAk8LpTb"); }, true},
    {SettingKey::AuthAppId, "Credentials/AuthAppId", [] { return text("2"); }, false},
    {SettingKey::AuthServiceId, "Credentials/AuthServiceId", [] { return text("862047"); }, false},
    {SettingKey::AuthServiceUsername, "Credentials/AuthServiceUsername", [] { return text("Jm6yGw6WzSx4NmTk"); }, true},
    {SettingKey::AuthServicePassword, "Credentials/AuthServicePassword", [] { return text("Ue2kVx6YeUd6NkLk"); }, true},
    {SettingKey::Pkcs11Modules, "Signing/Pkcs11Modules",
     [] { return QVariant(QStringList{u"/usr/lib/x86_64-linux-gnu/p11-kit-proxy.so"_s}); }, false},
    {SettingKey::CertificateFolder, "Signing/CertificateFolder",
     [] { return QVariant(dataHome() + u"/kelvora/certificates/"_s); }, false},
    {SettingKey::SupportTelephone, "Support/Telephone", [] { return QVariant(QString()); }, false},
    {SettingKey::SupportExtension, "Support/Extension", [] { return QVariant(QString()); }, false},
    {SettingKey::HelpForeignCodeAddress, "Help/ForeignCodeAddress", [] { return text("https://www.norvessa.ir/foreign-code"); }, false},
    {SettingKey::HelpRegistrationAddress, "Help/RegistrationAddress", [] { return text("https://www.norvessa.ir/register"); }, false},
    {SettingKey::PreviewZoom, "Preview/Zoom", [] { return text("width"); }, false},
    {SettingKey::HistoryKeepSaves, "History/KeepSaves", [] { return QVariant(30); }, false},
    {SettingKey::HistoryKeepDays, "History/KeepDays", [] { return QVariant(30); }, false},
}};

// Path chosen by useFile; empty means defaultFile(). The object itself is created by the first
// instance().
QString g_file;
std::unique_ptr<Settings> g_instance;

} // namespace

const SettingDef &Settings::definition(SettingKey key)
{
    // The enum value is the row index and Count_ sizes the array, so every key has a row; the
    // assert catches a row out of place in debug builds.
    const auto &def = kDefs[static_cast<size_t>(key)];
    Q_ASSERT(def.key == key);
    return def;
}

QString Settings::defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/kelvora/kelvora.conf"_s;
}

Settings &Settings::instance()
{
    // Built on first use; a path never set, or set empty, gives the default file.
    if (!g_instance)
        g_instance = std::make_unique<Settings>(g_file.isEmpty() ? defaultFile() : g_file);
    return *g_instance;
}

void Settings::useFile(const QString &path)
{
    g_file = path;
    // Destroying the object makes the next instance() open the new path.
    g_instance.reset();
}

QStringList Settings::takeConfigOption(const QStringList &arguments, QString *configFile)
{
    QStringList rest;
    // Example: {"prog", "--config", "a.conf", "x"} sets configFile to "a.conf" and returns
    // {"prog", "x"}; when the option appears twice, the later one wins.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == u"--config"_s && i + 1 < arguments.size()) {
            *configFile = arguments[++i];
        } else if (a.startsWith(u"--config="_s)) {
            *configFile = a.mid(9);
        } else {
            // A "--config" with nothing after it fails the first test and is kept here with the
            // other arguments.
            rest << a;
        }
    }
    return rest;
}

// INI format on every platform; the file need not exist yet, and missing keys fall back to the
// table.
Settings::Settings(const QString &file)
    : m_settings(std::make_unique<QSettings>(file, QSettings::IniFormat))
{
}

Settings::~Settings() = default;

QVariant Settings::value(SettingKey key) const
{
    const SettingDef &def = definition(key);
    const QString name = QString::fromLatin1(def.name);
    // A key present in the file wins even when its stored value is empty; only an absent key uses
    // the table default.
    if (m_settings->contains(name))
        return m_settings->value(name);
    return def.defaultValue();
}

void Settings::setValue(SettingKey key, const QVariant &value)
{
    // The value goes into QSettings; save() writes it to the file.
    m_settings->setValue(QString::fromLatin1(definition(key).name), value);
}

bool Settings::save()
{
    const QString file = m_settings->fileName();
    // The config folder may not exist before the first save.
    PrivateFiles::makeFolder(QFileInfo(file).absolutePath());
    // Create the file private before anything is written into it: it may hold secrets.
    if (!QFile::exists(file)) {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.close();
    }
    // Set before sync so secret values never sit in a file others can read, and again after it so
    // the file that sync leaves behind has the same private mode.
    QFile::setPermissions(file, PrivateFiles::kFileMode);
    m_settings->sync();
    QFile::setPermissions(file, PrivateFiles::kFileMode);
    // True only when QSettings reports no access or format error for the write.
    return m_settings->status() == QSettings::NoError;
}

QString Settings::fileName() const
{
    return m_settings->fileName();
}

QString Settings::exeDir() const
{
    // cleanPath drops a trailing "/" (and resolves "." and ".."), so it is added back: a folder
    // given as "/a/b/" comes back as "/a/b/".
    QString dir = QDir::cleanPath(text(SettingKey::ExeDir));
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}
