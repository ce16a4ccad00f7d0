#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Scripted answers that replace the service's own for the next calls, for tests and training.
// One entry per line ("#" starts a comment):
//
//     <Operation|*> <answer> [<times>|*]
//
// answer: an integer of any length or "text:..." (the result the operation returns; SaveData
//         still decodes and checks the declaration, and keeps it for CallSaveDataAgainNatural
//         after -401 or -402; a value its result type cannot hold travels as bare text and the
//         service does nothing else), "accept-N" (SaveData and CallSaveDataAgainNatural check
//         and keep the declaration as usual and answer an N-digit result: N-9 digits of trace
//         code, the date, a check digit; fewer than ten digits are N digits of nothing),
//         "delay-N" (answer as usual, N seconds late), "drop" (close the connection
//         unanswered), "hang" (never answer), "http-NNN" (that HTTP status, no SOAP body) or
//         "fault" (a SOAP fault).
// times: how many calls the entry answers (default 1); "*" for every call.
//
// Entries come from --answer options and from the script file, which is read again before
// every call and rewritten as its entries are used up, so a test can script the next call by
// writing the file.
class SandboxScript
{
public:
    struct Answer {
        enum Kind { None, Value, Accept, Delay, Drop, Hang, HttpStatus, Fault };
        Kind kind = None;
        QString value; // Value: the result's text form
        int status = 0; // HttpStatus
        int digits = 0; // Accept: the length of the result
        int seconds = 0; // Delay
        QString describe() const;
    };

    struct Entry {
        QString operation; // "*" for any
        QString answerText; // as written
        Answer answer;
        int times = 1; // -1 for every call
    };

    static std::optional<Entry> parseLine(const QString &line, QString *error);

    void setFile(const QString &path) { m_file = path; }
    QString file() const { return m_file; }
    bool addOption(const QString &line, QString *error);

    // The answer for a call of operation, consuming one use of its entry; None when no entry
    // applies (the service answers itself).
    Answer take(const QString &operation);

private:
    QString m_file;
    QList<Entry> m_options;
};
