#include "transfer/TClientEncryptDecrypt.h"

#include "common/Settings.h"
#include "data/DataPacket.h"
#include "data/TClientDataSet.h"
#include "transfer/DesCipher.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

TClientEncryptDecrypt::TClientEncryptDecrypt(QObject *parent)
    : QObject(parent)
{
    DesCipher::ensureProviders();
}

TClientEncryptDecrypt::~TClientEncryptDecrypt() = default;

TClientEncryptDecrypt &TClientEncryptDecrypt::instance()
{
    static TClientEncryptDecrypt client;
    return client;
}

QString TClientEncryptDecrypt::localFilePassword() const
{
    return Settings::instance().text(SettingKey::LocalFilePassword);
}

QByteArray TClientEncryptDecrypt::EncryptText(QByteArrayView data, const QString &password) const
{
    return DesCipher::encrypt(data, password.isEmpty() ? localFilePassword() : password).value_or(QByteArray());
}

std::optional<QByteArray> TClientEncryptDecrypt::DecryptText(QByteArrayView base64, const QString &password) const
{
    return DesCipher::decrypt(base64, password.isEmpty() ? localFilePassword() : password);
}

bool TClientEncryptDecrypt::WriteEncryptedFile(QByteArrayView data, const QString &path) const
{
    const auto text = DesCipher::encrypt(data, localFilePassword());
    if (!text) {
        m_lastError = u"رمزنگاري فايل انجام نشد"_s;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*text) != text->size() || !file.commit()) {
        m_lastError = u"ذخيره فايل %1 انجام نشد: %2"_s.arg(path, file.errorString());
        return false;
    }
    return true;
}

bool TClientEncryptDecrypt::ReadEncryptedFile(const QString &path, QByteArray &target) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = u"فايل %1 خوانده نشد"_s.arg(path);
        return false;
    }
    const auto plain = DesCipher::decrypt(file.readAll(), localFilePassword());
    if (!plain) {
        m_lastError = u"فايل %1 قابل رمزگشايي نيست"_s.arg(path);
        return false;
    }
    target.append(*plain);
    return true;
}

bool TClientEncryptDecrypt::SaveDataSetToFile(const TClientDataSet &dataSet, const QString &path) const
{
    QString error;
    const auto packet = DataPacket::write(dataSet, &error);
    if (!packet) {
        m_lastError = error;
        return false;
    }
    return WriteEncryptedFile(*packet, path);
}

bool TClientEncryptDecrypt::LoadDataSetFromFile(const QString &path, TClientDataSet &dataSet) const
{
    if (!QFileInfo::exists(path)) {
        if (!dataSet.active())
            dataSet.open();
        return true;
    }
    QByteArray plain;
    if (!ReadEncryptedFile(path, plain))
        return false;
    QString error;
    auto contents = DataPacket::read(plain, &error);
    if (!contents) {
        m_lastError = u"%1: %2"_s.arg(path, error);
        return false;
    }
    if (!dataSet.loadContents(contents->fields, std::move(contents->records), contents->nextAutoInc)) {
        m_lastError = u"ساختار فايل %1 با اظهارنامه سازگار نيست"_s.arg(path);
        return false;
    }
    return true;
}
