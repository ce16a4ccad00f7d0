#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// The send journal of one declaration: a file beside the declaration file (its name followed
// by ".journal"), private to its owner, one JSON object per line. A line is appended and
// synced to the disk before a request leaves ("started"), and another after the answer
// ("outcome"). A crash, a time-out or a dropped connection thus leaves a trace that the next
// send finds, so the declaration is never filed a second time without the user's explicit
// consent, and a "try again in two minutes" answer holds for every program that sends it.
//
// Lines are only ever appended; a line that cannot be read (a torn last write) is skipped.
class SendJournal
{
public:
    explicit SendJournal(const QString &declarationFile);
    static QString pathFor(const QString &declarationFile);
    const QString &path() const { return m_path; }

    struct Attempt {
        QString operation; // SaveData or CallSaveDataAgainNatural
        int declarationKind = 0; // 1 original, 2 replacement, 3 corrective
        int declarationType = 0; // 15 signed, 25 unsigned
        QString payloadSha512; // upper-case hex, as sent
        QString endpoint;
    };
    enum class Outcome { Accepted, Refused, Busy, Unknown, NotSent };
    struct Result {
        Outcome outcome = Outcome::Unknown;
        QString traceCode; // Accepted
        QString exportDate; // Accepted
        qint64 code = 0; // Refused, Busy
        QDateTime busyUntil; // Busy
        QString reason; // Unknown, NotSent: what happened (no secret)
        QString resultText; // Unknown: an odd answer, cut short
    };

    // Appends and syncs; false with the reason in *error (Persian) when the line is not safely
    // on the disk, and then nothing may be sent.
    bool recordStart(const Attempt &attempt, QString *error);
    bool recordOutcome(const Result &result, QString *error);

    // What the journal says about the next send.
    struct State {
        enum Kind {
            Clear, // nothing stands in the way
            Unknown, // the last request left without a known outcome (or a crash came between)
            Busy, // the service asked for a pause that has not ended
            Accepted, // the administration accepted the declaration
        };
        Kind kind = Clear;
        QDateTime attemptTime; // Unknown: when that request was about to leave
        QDateTime busyUntil; // Busy
        QString traceCode; // Accepted
        QString exportDate; // Accepted
    };
    State state(const QDateTime &now = QDateTime::currentDateTimeUtc()) const;

private:
    bool append(QJsonObject line, QString *error);

    QString m_path;
};
