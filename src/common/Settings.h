#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSettings;

// Every configurable value of the program, with its INI name and default, in one table.
// Values that the program once had compiled in (addresses, keys, credentials, the local-file
// password) live here so that they can be changed without a rebuild.
enum class SettingKey {
    ExeDir,
    LocalFilePassword,
    TaxYearFirst,
    TaxYearLast,
    DeclarationServiceUrl,     // base address (scheme and host) of the declaration service
    ManagementServiceUrl,      // base address of the management host (follow-code service)
    AuthenticationServiceUrl,  // full endpoint address of the authentication service
    DeclarationNamespace,
    FollowCodeNamespace,       // the namespace shared by the follow-code ...
    AuthenticationNamespace,   // ... and the authentication service (two keys, same default)
    ServiceTimeoutSeconds,
    PayloadKey,         // Base64 public-key blob the main window installs before a send
    DefaultPayloadKey,  // Base64 public-key blob the service client starts with
    ExtendedInfoKey,    // Base64 public-key blob for the client-information text
    OuterPassword,      // password of the outer layer of the client-information text
    ErrorLogServiceId,
    ErrorLogServiceUsername,
    ErrorLogServicePassword,
    AuthAppId,
    AuthServiceId,
    AuthServiceUsername,
    AuthServicePassword,
    Pkcs11Modules,
    CertificateFolder,
    SupportTelephone,
    SupportExtension,
    HelpForeignCodeAddress,
    HelpRegistrationAddress,
    PreviewZoom,        // the print preview's last zoom: "width", "page" or a factor
    HistoryKeepSaves,  // a declaration's history keeps its last this many saves ...
    HistoryKeepDays,   // ... and one save a day for this many days
    Count_
};

struct SettingDef {
    SettingKey key;
    const char *name;  // INI key, "Group/Name"
    QVariant (*defaultValue)();
    bool secret;       // never shown or logged
};

class Settings
{
public:
    // The settings in force for this run (the file chosen by --config, or the default file).
    static Settings &instance();
    // Chooses the file before first use; an empty path means the default location.
    static void useFile(const QString &path);
    // Picks "--config FILE" (or "--config=FILE") out of a command line; returns the rest.
    static QStringList takeConfigOption(const QStringList &arguments, QString *configFile);
    static QString defaultFile();
    static const SettingDef &definition(SettingKey key);

    explicit Settings(const QString &file);
    ~Settings();

    QVariant value(SettingKey key) const;
    QString text(SettingKey key) const { return value(key).toString(); }
    int integer(SettingKey key) const { return value(key).toInt(); }
    void setValue(SettingKey key, const QVariant &value);
    // Writes the file, readable by its owner only. False when it cannot be written.
    bool save();
    QString fileName() const;

    // ExeDir with a trailing separator.
    QString exeDir() const;

private:
    std::unique_ptr<QSettings> m_settings;
};
