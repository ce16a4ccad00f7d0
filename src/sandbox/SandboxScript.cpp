#include "SandboxScript.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

QString SandboxScript::Answer::describe() const
{
    switch (kind) {
    case None: return u"none"_s;
    case Value: return u"value "_s + value;
    case Accept: return u"accept-"_s + QString::number(digits);
    case Delay: return u"delay-"_s + QString::number(seconds);
    case Drop: return u"drop"_s;
    case Hang: return u"hang"_s;
    case HttpStatus: return u"http-"_s + QString::number(status);
    case Fault: return u"fault"_s;
    }
    return {};
}

// Returns nullopt without an error for blank or comment-only lines, and nullopt with an error for
// malformed ones.
std::optional<SandboxScript::Entry> SandboxScript::parseLine(const QString &rawLine, QString *error)
{
    QString line = rawLine;
    const qsizetype hash = line.indexOf(u'#');
    if (hash >= 0)
        line.truncate(hash);
    const QStringList parts = line.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    auto bad = [&](const QString &why) -> std::optional<Entry> {
        if (error)
            *error = u"script line \"%1\": %2"_s.arg(rawLine.trimmed(), why);
        return std::nullopt;
    };
    // Example: "SaveData -401 2" gives operation SaveData, answer -401 and times 2.
    if (parts.size() < 2 || parts.size() > 3)
        return bad(u"expected <operation> <answer> [<times>]"_s);
    Entry e;
    e.operation = parts[0];
    e.answerText = parts[1];
    const QString &a = parts[1];
    bool ok = false;
    if (a == u"drop") {
        e.answer.kind = Answer::Drop;
    } else if (a == u"hang") {
        e.answer.kind = Answer::Hang;
    } else if (a == u"fault") {
        e.answer.kind = Answer::Fault;
    } else if (a.startsWith(u"http-"_s)) {
        e.answer.kind = Answer::HttpStatus;
        // The prefix "http-" has five characters, so "http-404" yields status 404.
        e.answer.status = a.mid(5).toInt(&ok);
        if (!ok || e.answer.status < 100 || e.answer.status > 599)
            return bad(u"an HTTP status is 100 to 599"_s);
    } else if (a.startsWith(u"accept-"_s)) {
        e.answer.kind = Answer::Accept;
        e.answer.digits = a.mid(7).toInt(&ok);
        if (!ok || e.answer.digits < 1 || e.answer.digits > 40)
            return bad(u"an acceptance has 1 to 40 digits"_s);
    } else if (a.startsWith(u"delay-"_s)) {
        e.answer.kind = Answer::Delay;
        e.answer.seconds = a.mid(6).toInt(&ok);
        if (!ok || e.answer.seconds < 1 || e.answer.seconds > 3600)
            return bad(u"a delay is 1 to 3600 seconds"_s);
    } else if (a.startsWith(u"text:"_s)) {
        e.answer.kind = Answer::Value;
        // The text is the rest of a single token, so it cannot contain whitespace, which separates
        // tokens.
        e.answer.value = a.mid(5);
    } else {
        // Digits of any length: a result too long for its type is an answer worth playing.
        static const QRegularExpression number(u"^-?[0-9]+$"_s);
        if (!number.match(a).hasMatch())
            return bad(u"unknown answer \"%1\""_s.arg(a));
        e.answer.kind = Answer::Value;
        e.answer.value = a;
    }
    // Without a third part times stays 1; "*" stores -1, which no countdown reaches.
    if (parts.size() == 3) {
        if (parts[2] == u"*") {
            e.times = -1;
        } else {
            e.times = parts[2].toInt(&ok);
            if (!ok || e.times < 1)
                return bad(u"times is a positive number or *"_s);
        }
    }
    return e;
}

bool SandboxScript::addOption(const QString &line, QString *error)
{
    QString e;
    const auto entry = parseLine(line, &e);
    if (!entry) {
        // A blank or comment-only option gets no error from parseLine, so it is reported as an
        // empty --answer.
        if (error)
            *error = e.isEmpty() ? u"empty --answer"_s : e;
        return false;
    }
    m_options.append(*entry);
    return true;
}

SandboxScript::Answer SandboxScript::take(const QString &operation)
{
    // An entry for "*" matches every operation, and the first matching entry in order wins.
    auto matches = [&](const Entry &e) { return e.operation == u"*" || e.operation == operation; };
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        if (!matches(m_options[i]))
            continue;
        const Answer a = m_options[i].answer;
        // Only positive counts are decremented; at zero the entry is removed, while -1 stays
        // forever.
        if (m_options[i].times > 0 && --m_options[i].times == 0)
            m_options.removeAt(i);
        return a;
    }
    // The file is read again on every call so that a test can change it between calls; a missing
    // or unreadable file means no answer.
    if (m_file.isEmpty())
        return {};
    QFile in(m_file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
    in.close();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Malformed lines are skipped silently here, since no error text is asked for.
        const auto entry = parseLine(lines[i], nullptr);
        if (!entry || !matches(*entry))
            continue;
        // A used-up line is removed, and a counted one is rewritten with one use less in a
        // normalized form without its comment. Lines for every call leave the file untouched, and
        // a failed rewrite still returns the answer.
        if (entry->times > 0) {
            if (entry->times == 1)
                lines.removeAt(i);
            else
                lines[i] = u"%1 %2 %3"_s.arg(entry->operation, entry->answerText).arg(entry->times - 1);
            QSaveFile out(m_file);
            if (out.open(QIODevice::WriteOnly)) {
                out.write(lines.join(u'\n').toUtf8());
                out.commit();
            }
        }
        return entry->answer;
    }
    return {};
}
