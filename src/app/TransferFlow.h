#pragma once

#include "app/DeclarationFiles.h"
#include "app/PermitHolderLogin.h"
#include "common/Expected.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class SigningCertificate;
class TClientDataSet;
class TdmTaxreturn;
struct DeclarationAnswer;

// What a send derives from the declaration record.
struct DeclarationSendValues {
    QString taxpayerCode; // NationalCode (Iranian) or OtherNationalityCode (foreign); else empty
    qint64 mainId = 0; // ResField5: the main declaration of a replacement or corrective one
    int actYear = 0; // year of ToDate
    QString toDate; // ToDate as yyyymmdd
    QString userpass; // "user,password" of the permit holder who sends it, else empty
    QString cellPhone;
    quint8 kind = 1; // PrintType, or 1 (original) / 3 (derived) when it has none

    static DeclarationSendValues of(const TClientDataSet &estate, const PermitHolderCredentials &sender = {});
};

// Sending a declaration to the administration, without any screen: the main window's two
// send commands and kelvora-cli drive it and tell the user what came out. One flow sends the
// declaration loaded into dm from paths, in the name of sender when a permit holder sends it.
class TransferFlow
{
public:
    TransferFlow(TdmTaxreturn &dm, DeclarationPaths paths, PermitHolderCredentials sender = {});

    struct Loaded {
        DeclarationPaths paths; // the files read
        // The taxpayer is neither Iranian nor foreign: the command ends without a word.
        bool namesTaxpayer = true;
    };
    // Loads the declaration file and its rows file ("MK" + name, found in any letter case in
    // ownerFolder) into the data module; fails when a file cannot be read.
    static Expected<Loaded> loadDeclaration(
        TdmTaxreturn &dm, const QString &estateFile, const QString &ownerFolder, const QString &fileName);

    enum class Outcome {
        AlreadySent, // the declaration carries a trace code (or its journal one): nothing was sent
        Incomplete, // the completeness check found items: nothing was sent
        NotSendable, // the payload or the journal could not be written: nothing was sent
        Refused, // the administration refused the declaration with an error code
        Accepted,
        Busy, // the administration asked for a pause (-61), or that pause has not ended
        NotSent, // the request never left (no connection, cancelled or timed out before)
        Unknown, // the request left and no acceptance or error code came back
        UnknownBefore, // an earlier send's outcome is unknown and resending was not confirmed
    };
    struct Result {
        Outcome outcome = Outcome::Refused;
        QStringList missing; // the completeness check's lines
        QString traceCode; // of an earlier send, or of this one
        QString exportDate; // yyyy/mm/dd of this send
        qint64 code = 0; // the service's result
        QString message; // what the user is told
        QString title;
        bool saved = true; // after an acceptance: both files carry the trace code
        bool secondCall = false; // -401/-402 were answered by the confirmation call
        QDateTime busyUntil; // Busy: when the service may be asked again
        QDateTime attemptTime; // UnknownBefore: when the earlier request was about to leave
        bool requestSent = false; // NotSent, Unknown: whether the request had left
    };

    // A loaded declaration that must not go out: one sent already (AlreadySent, also when only
    // its journal holds the trace code), an incomplete one (Incomplete), one whose pause after
    // -61 has not ended (Busy), or, unless resendUnknown, one whose last send has an unknown
    // outcome (UnknownBefore); nullopt when it may be sent.
    std::optional<Result> refusedLocally(bool resendUnknown = false) const;

    // The confirmed send of the loaded declaration: refuses as refusedLocally does, builds the
    // payload, records the attempt in the declaration's send journal, sends it (signed when
    // signedMessage is not empty, with signer), records the outcome and, when the
    // administration accepts it, writes the trace code and the date into both files.
    Result send(const QString &signedMessage, const SigningCertificate *signer, const QString &payloadKey,
        bool resendUnknown = false);

    // The question put before resending a declaration whose last outcome is unknown.
    static QString resendQuestion(const QDateTime &attemptTime);
    // A moment as the user reads it: solar date and local time.
    static QString localTimeText(const QDateTime &time);

    // Does the chosen directorate lie in the province of residence? True when either is unset.
    static bool directorateMatchesProvince(const TClientDataSet &estate);

    // Told after an acceptance whose trace code could not be saved.
    static QString notSavedMessage(const QString &traceCode);

    // Splits an accepting result into its trace code and date; false when it is not one (not
    // digits only, or fewer than ten or more than thirty of them).
    static bool splitResult(const QString &result, QString *traceCode, QString *exportDate);

private:
    // The result of an answer that stores nothing in the declaration.
    Result outcomeOf(const DeclarationAnswer &answer) const;

    TdmTaxreturn &m_dm;
    DeclarationPaths m_paths;
    PermitHolderCredentials m_sender;
};
