#pragma once

#include "transfer/ServiceResult.h"

#include <QString>

// What a call of the declaration service came to. The result element is judged by its text,
// never first squeezed into a number: an acceptance may hold more digits than a 64-bit number,
// and an answer that is neither an acceptance nor an error code must not pass for a network
// failure, because the administration may have filed the declaration all the same.
struct DeclarationAnswer {
    enum class Kind {
        Accepted, // 10 to 30 digits: trace code, date of sending, one ignored digit
        ErrorCode, // "-" and digits: the service refused, with this code
        NotSent, // the request never left: nothing can have been filed
        Unknown, // the request left, but what came back tells nothing: it may have been filed
    };
    static constexpr int kMinAcceptedDigits = 10;
    static constexpr int kMaxAcceptedDigits = 30;

    Kind kind = Kind::NotSent;
    QString text; // the result text as it came (trimmed), when there was one
    qint64 code = -103; // ErrorCode: the service's code; NotSent: -103, or -104 for an empty payload
    QString traceCode; // Accepted: all but the last nine characters
    QString exportDate; // Accepted: "yyyy/mm/dd" from the eight characters before the last
    ServiceFailure failure = ServiceFailure::None; // NotSent, Unknown: what went wrong on the way
    int timeoutSeconds = 0; // how long a timed-out call waited
    QString error; // technical reason (English, no secret), for error reports

    // Reads the result text of a call that was answered.
    static DeclarationAnswer fromText(const QString &resultText);
    // A call without a usable answer; requestSent decides between NotSent and Unknown.
    static DeclarationAnswer fromFailure(ServiceFailure failure, bool requestSent, const QString &error);
    static DeclarationAnswer notSent(const QString &error, qint64 code = -103);

    bool accepted() const { return kind == Kind::Accepted; }
    // One number for callers that need one: the error code, 0 for an acceptance, -103 (or
    // -104) when there is no answer. An acceptance's digits are in text, never here.
    qint64 resultCode() const;
};
