#pragma once

#include "data/DataPacket.h"
#include "transfer/DeclarationAnswer.h"
#include "transfer/DeclarationSubmission.h"
#include "transfer/ServiceResult.h"
#include "transfer/SigningCertificate.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

class QDeadlineTimer;
class TClientDataSet;

// The program's one client of the cipher, the declaration files and the administration's
// services. One instance lives for the whole run (see instance()).
//
// Service operations never throw and never show anything themselves: a failed call becomes a
// result code (-103, "-100", -104) and, where the administration wants to know, an error
// report to the follow-code service. No password, key or credential is ever logged.
class TClientEncryptDecrypt : public QObject
{
    Q_OBJECT
public:
    explicit TClientEncryptDecrypt(QObject *parent = nullptr);
    ~TClientEncryptDecrypt() override;

    static TClientEncryptDecrypt &instance();

    // ---- Local files (TClientEncryptDecrypt.cpp) -------------------------------------------

    // The password of the local files (a setting; "qorlitmab" unless changed).
    QString localFilePassword() const;

    // An empty password means the local-file password.
    QByteArray EncryptText(QByteArrayView data, const QString &password = QString()) const;
    std::optional<QByteArray> DecryptText(QByteArrayView base64, const QString &password = QString()) const;

    // The whole file is replaced atomically: a failed write leaves the previous file whole.
    // The file is its owner's alone (0600), also when it was wider before. A failure's
    // lastError() names its cause (folder missing, permission denied, disk full).
    bool WriteEncryptedFile(QByteArrayView data, const QString &path) const;
    // Refuses a file that is too large to be a declaration or whose Base64 is not exactly what
    // the writer produces (so that no changed character slips through as "the same bytes").
    bool ReadEncryptedFile(const QString &path, QByteArray &target) const;

    // Written in the current packet version with the given save generation.
    bool SaveDataSetToFile(const TClientDataSet &dataSet, const QString &path, quint64 generation = 0) const;
    // Missing file: an open dataset stays as it is, a closed one is opened empty; both true
    // (generation 0). Any failure (unreadable, damaged, wrong key, other layout): false,
    // dataset and *generation untouched. *generation is the file's save generation.
    bool LoadDataSetFromFile(const QString &path, TClientDataSet &dataSet, quint64 *generation = nullptr) const;
    // The decrypted, checked contents of a file without a dataset; nullopt with lastError().
    std::optional<PacketContents> ReadPacketFile(const QString &path) const;

    // Why the last file operation of this thread failed, in Persian (for the CLI and messages).
    QString lastError() const { return m_lastError; }

    // ---- Payload and its cipher layers (TClientEncryptDecryptPayload.cpp) --------------------

    // The submission payload of a declaration (see DeclarationPayload): empty when a dataset
    // is closed or has no fields, or when a value cannot travel (then *error says which, in
    // Persian; check it before sending so the user sees the reason instead of -104).
    QString BuildDeclarationPayload(TClientDataSet &estate, TClientDataSet &owners, int lastOwnerField = 70,
        int skipIndex = 172, int lastEstateField = 173, QString *error = nullptr);
    // mode 1: the field at skipIndex is NULL; mode 2: every field.
    QString DataSetToValueList(TClientDataSet &dataSet, int lastField, int mode, int skipIndex);
    static QString CleanAmountText(const QString &text);

    // Encrypts text (as Windows-1256 bytes) under a fresh DES key wrapped for keyBlob (Base64
    // PUBLICKEYBLOB). False, with the reason in *error, when the text has a character outside
    // the code page or the key is unusable.
    bool HybridEncrypt(const QString &text, const QString &keyBlob, QString &cipherText, QString &exportedKey,
        QString *error = nullptr) const;
    // Upper-case hex digest of the text's Windows-1256 bytes: kind 1 MD5, 2 SHA-512, 3 SHA-1;
    // empty for another kind or a text outside the code page.
    static QString HashText(const QString &text, int kind);
    // Base64 of an attached PKCS #7 signature over EF BB BF + the text's Windows-1256 bytes;
    // empty (with the reason in *error) when signing fails.
    static QString SignText(const QString &text, const SigningCertificate &certificate, QString *error = nullptr);

    // The client-information text of a send, before its encryption.
    QString ClientInformationText(
        const DeclarationSubmission &submission, qsizetype encryptedDataSize, qsizetype exportedKeySize) const;

    // The key that wraps the payload's one-time key: the DefaultPayloadKey setting until the
    // main window installs its own (the PayloadKey setting) before each send.
    QString payloadKey() const;
    void setPayloadKey(const QString &blob) { m_payloadKey = blob; }

    // ---- Service calls (TClientEncryptDecryptServices.cpp) ---------------------------------

    // Sends a declaration with SaveData and reads the result as text (DeclarationAnswer):
    // an acceptance, an error code, NotSent (-104 for an empty payload; -103 for a failure
    // before the request left: encryption, signing, no connection, a cancel or time-out
    // before sending) or Unknown (the request left and no acceptance or error code came back:
    // a time-out, a dropped connection, a cancel, an HTTP error, a fault, an odd text). Every
    // failure is reported to the error log first; the report never waits longer than one
    // time-out.
    DeclarationAnswer SendDeclaration(const DeclarationSubmission &submission);
    // Confirms a declaration again after -401/-402 with CallSaveDataAgainNatural, read as
    // SendDeclaration reads. An empty baseAddress means the configured one; another one is
    // announced to the user first.
    DeclarationAnswer SaveDeclarationAgain(quint8 declarationType, const QString &payload, const QString &uniqueCode,
        const QString &baseAddress, qint64 mainid, int actYear, const QString &unitNoClass);
    // The permit holder's login: above 0 accepted, otherwise a code for ErrorCodeMessage;
    // -103 when the call fails.
    int ValidateAuthorizedUser(const QString &login, const QString &password);
    // The taxpayer's registration text, or "-100" when the call fails.
    QString AuthenticateTaxpayer(const QString &username, const QString &password);
    // Reports an error to the follow-code service's log; "-100" when that fails. A failed
    // report is reported once more and then given up (two attempts at most, sharing one
    // time-out).
    QString LogServiceError(const QString &followCode, const QString &message);

    static QString ErrorCodeMessage(qint64 code);
    static QString GetAdapterMacAddress();
    static QString GetActiveMacAddress();

    // Why the last service call failed (English technical text, no secrets); empty after a
    // call that got an answer.
    QString lastServiceError() const { return m_lastServiceError; }

private:
    QString logServiceError(
        const QString &followCode, const QString &message, int attempt, const QDeadlineTimer &deadline);
    static DeclarationAnswer answerOf(const ServiceResult<QString> &result, int timeoutSeconds);

    mutable QString m_lastError;
    QString m_lastServiceError;
    std::optional<QString> m_payloadKey;
};
