#include "transfer/TClientEncryptDecrypt.h"

#include "common/PrivateFiles.h"
#include "common/Settings.h"
#include "data/DataPacket.h"
#include "data/TClientDataSet.h"
#include "transfer/DesCipher.h"
#include "transfer/SaveFailure.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// Far beyond a declaration of 402 rows (a few MB of Base64); a larger file is not ours and is
// refused before it is read into memory.
constexpr qint64 kMaxFileBytes = 64ll << 20;

} // namespace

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
    // QSaveFile keeps the mode of the file it replaces: a file once left 0644 is narrowed here.
    const bool written = file.open(QIODevice::WriteOnly) && file.setPermissions(PrivateFiles::kFileMode)
        && file.write(*text) == text->size() && file.commit();
    if (!written) {
        m_lastError = SaveFailure::text(SaveFailure::diagnose(path, text->size()), path, file.errorString());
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
    // A device or a pipe has no size to check beforehand: it is no declaration either.
    const QByteArray text = file.isSequential() || file.size() > kMaxFileBytes ? QByteArray() : file.readAll();
    // Two Base64 texts can decode to the same bytes (the unused bits of the last character):
    // only the writer's own form is accepted, so a changed character never reads as unchanged.
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    const bool canonical = !text.isEmpty() && decoded && decoded.decoded.toBase64() == text;
    const auto plain = canonical ? DesCipher::decrypt(text, localFilePassword()) : std::nullopt;
    if (!plain) {
        m_lastError = u"فايل %1 قابل رمزگشايي نيست"_s.arg(path);
        return false;
    }
    target.append(*plain);
    return true;
}

bool TClientEncryptDecrypt::SaveDataSetToFile(const TClientDataSet &dataSet, const QString &path,
    quint64 generation) const
{
    QString error;
    const auto packet = DataPacket::write(dataSet, &error, generation);
    if (!packet) {
        m_lastError = error;
        return false;
    }
    return WriteEncryptedFile(*packet, path);
}

std::optional<PacketContents> TClientEncryptDecrypt::ReadPacketFile(const QString &path) const
{
    QByteArray plain;
    if (!ReadEncryptedFile(path, plain))
        return std::nullopt;
    QString error;
    auto contents = DataPacket::read(plain, &error);
    if (!contents)
        m_lastError = u"%1: %2"_s.arg(path, error);
    return contents;
}

bool TClientEncryptDecrypt::LoadDataSetFromFile(const QString &path, TClientDataSet &dataSet,
    quint64 *generation) const
{
    if (!QFileInfo::exists(path)) {
        if (!dataSet.active())
            dataSet.open();
        if (generation)
            *generation = 0;
        return true;
    }
    auto contents = ReadPacketFile(path);
    if (!contents)
        return false;
    if (!dataSet.loadContents(contents->fields, std::move(contents->records), contents->nextAutoInc)) {
        m_lastError = u"ساختار فايل %1 با اظهارنامه سازگار نيست"_s.arg(path);
        return false;
    }
    if (generation)
        *generation = contents->generation;
    return true;
}
