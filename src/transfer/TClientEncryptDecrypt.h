#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class TClientDataSet;

// The program's one client of the cipher, the declaration files and the administration's
// services. One instance lives for the whole run (see instance()).
class TClientEncryptDecrypt : public QObject
{
    Q_OBJECT
public:
    explicit TClientEncryptDecrypt(QObject *parent = nullptr);
    ~TClientEncryptDecrypt() override;

    static TClientEncryptDecrypt &instance();

    // The password of the local files (a setting; "qorlitmab" unless changed).
    QString localFilePassword() const;

    // An empty password means the local-file password.
    QByteArray EncryptText(QByteArrayView data, const QString &password = QString()) const;
    std::optional<QByteArray> DecryptText(QByteArrayView base64, const QString &password = QString()) const;

    // The whole file is replaced atomically: a failed write leaves the previous file whole.
    bool WriteEncryptedFile(QByteArrayView data, const QString &path) const;
    bool ReadEncryptedFile(const QString &path, QByteArray &target) const;

    bool SaveDataSetToFile(const TClientDataSet &dataSet, const QString &path) const;
    // Missing file: an open dataset stays as it is, a closed one is opened empty; both true.
    // Any failure (unreadable, damaged, wrong key, other layout): false, dataset untouched.
    bool LoadDataSetFromFile(const QString &path, TClientDataSet &dataSet) const;

    // Why the last file operation of this thread failed, in Persian (for the CLI and messages).
    QString lastError() const { return m_lastError; }

private:
    mutable QString m_lastError;
};
