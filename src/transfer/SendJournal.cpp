/*
 * Keeps a per-declaration journal of send attempts as JSON lines and reads it back. recordStart
 * and recordOutcome build one object each, and append stamps it with the UTC time, then opens the
 * file for appending, restricts it to 0600, writes, fsyncs and closes it. When the file is new,
 * the folder is synced as well. state replays every line and, from the last started and outcome
 * events, decides whether the next send may proceed.
 */
#include "transfer/SendJournal.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kCannotWrite = u"ثبت ارسال در فايل سابقه ارسال اظهارنامه ممکن نشد (%1)؛ اظهارنامه ارسال نشد."_s;

// state() compares these exact names ("unknown", "busy", "accepted"), so renaming one changes how
// existing journals are read.
QString outcomeName(SendJournal::Outcome o)
{
    switch (o) {
    case SendJournal::Outcome::Accepted: return u"accepted"_s;
    case SendJournal::Outcome::Refused: return u"refused"_s;
    case SendJournal::Outcome::Busy: return u"busy"_s;
    case SendJournal::Outcome::Unknown: return u"unknown"_s;
    case SendJournal::Outcome::NotSent: return u"not-sent"_s;
    }
    return u"unknown"_s;
}

QString timeText(const QDateTime &t)
{
    // UTC with milliseconds, the form that state() parses back with the same format.
    return t.toUTC().toString(Qt::ISODateWithMs);
}

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        // Short writes continue from where they stopped, and EINTR retries; any other error or a
        // zero return fails with errno left set.
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A new file's name must survive a crash too.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

SendJournal::SendJournal(const QString &declarationFile)
    : m_path(pathFor(declarationFile))
{
}

QString SendJournal::pathFor(const QString &declarationFile)
{
    // An empty declaration name gives an empty path, which append refuses and state() reads as
    // Clear.
    return declarationFile.isEmpty() ? QString() : declarationFile + u".journal"_s;
}

bool SendJournal::recordStart(const Attempt &a, QString *error)
{
    return append(QJsonObject {{u"event"_s, u"started"_s}, {u"operation"_s, a.operation},
                      {u"declarationKind"_s, a.declarationKind}, {u"declarationType"_s, a.declarationType},
                      {u"payloadSha512"_s, a.payloadSha512}, {u"endpoint"_s, a.endpoint}},
        error);
}

bool SendJournal::recordOutcome(const Result &r, QString *error)
{
    QJsonObject line {{u"event"_s, u"outcome"_s}, {u"outcome"_s, outcomeName(r.outcome)}};
    switch (r.outcome) {
    case Outcome::Accepted:
        line.insert(u"traceCode"_s, r.traceCode);
        line.insert(u"exportDate"_s, r.exportDate);
        break;
    // Busy falls through, so a busy line carries both its end time and the refusal code.
    case Outcome::Busy: line.insert(u"until"_s, timeText(r.busyUntil)); [[fallthrough]];
    case Outcome::Refused: line.insert(u"code"_s, QString::number(r.code)); break;
    case Outcome::Unknown:
    case Outcome::NotSent:
        line.insert(u"reason"_s, r.reason);
        // isNull rather than isEmpty, so an empty answer is still recorded; longer answers keep
        // only 80 characters.
        if (!r.resultText.isNull())
            line.insert(u"result"_s, r.resultText.left(80));
        break;
    }
    return append(line, error);
}

bool SendJournal::append(QJsonObject line, QString *error)
{
    if (m_path.isEmpty()) {
        if (error)
            *error = kCannotWrite.arg(u"declaration file unknown"_s);
        return false;
    }
    line.insert(u"time"_s, timeText(QDateTime::currentDateTimeUtc()));
    const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    // Checked before open creates the file, so only a first write syncs the folder.
    const bool existed = QFileInfo::exists(m_path);
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    // why keeps the errno of the first failing step, because the later close may overwrite errno.
    int why = ok ? 0 : errno;
    if (ok) {
        // Private even when an older file was made with a looser mode.
        ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
        why = ok ? 0 : errno;
        ok = ::close(fd) == 0 && ok;
    }
    if (ok && !existed)
        syncFolder(QFileInfo(m_path).absolutePath());
    if (!ok && error)
        *error = kCannotWrite.arg(QString::fromLocal8Bit(strerror(why)));
    return ok;
}

SendJournal::State SendJournal::state(const QDateTime &now) const
{
    State s;
    if (m_path.isEmpty())
        return s;
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return s;
    bool open = false; // a started line without its outcome
    QDateTime started;
    QJsonObject last;
    while (!f.atEnd()) {
        // A torn or non-JSON line parses to an empty object, whose event matches neither name and
        // is skipped.
        const QJsonObject line = QJsonDocument::fromJson(f.readLine()).object();
        const QString event = line.value(u"event"_s).toString();
        if (event == u"started") {
            open = true;
            // The time of the latest started line is kept even after its outcome; it is reported
            // only when the state is Unknown.
            started = QDateTime::fromString(line.value(u"time"_s).toString(), Qt::ISODateWithMs);
        } else if (event == u"outcome") {
            open = false;
            last = line;
        }
    }
    const QString outcome = last.value(u"outcome"_s).toString();
    // A started line with no outcome after it, or an "unknown" outcome, blocks the send.
    if (open || outcome == u"unknown") {
        s.kind = State::Unknown;
        s.attemptTime = started;
    } else if (outcome == u"busy") {
        const QDateTime until = QDateTime::fromString(last.value(u"until"_s).toString(), Qt::ISODateWithMs);
        // A pause holds only while it has not ended. With "until" at 10:02, now at 10:01 gives
        // Busy and now at 10:03 gives Clear, as do "refused" and "not-sent".
        if (until.isValid() && until > now) {
            s.kind = State::Busy;
            s.busyUntil = until;
        }
    } else if (outcome == u"accepted") {
        s.kind = State::Accepted;
        s.traceCode = last.value(u"traceCode"_s).toString();
        s.exportDate = last.value(u"exportDate"_s).toString();
    }
    return s;
}
