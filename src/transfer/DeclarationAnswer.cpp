/*
 * Turns the reply of a declaration-service call into a DeclarationAnswer. fromText sorts the
 * trimmed result text into an error code, an acceptance split into trace code and date, or
 * Unknown. fromFailure and notSent build answers for calls with no usable text. resultCode folds
 * any answer into one number.
 */
#include "transfer/DeclarationAnswer.h"

using namespace Qt::StringLiterals;

namespace {

bool allAsciiDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

DeclarationAnswer DeclarationAnswer::fromText(const QString &resultText)
{
    DeclarationAnswer a;
    // XML Schema collapses white space around a number; nothing else is forgiven.
    a.text = resultText.trimmed();
    const QString &t = a.text;
    // If this test passes but the number cannot be read, the else-if is skipped and the text ends
    // as Unknown: "-0" reads as 0, which is not below zero, and digits beyond the 64-bit range
    // make ok false.
    if (t.startsWith(u'-') && allAsciiDigits(QStringView(t).mid(1))) {
        bool ok = false;
        const qint64 code = t.toLongLong(&ok);
        if (ok && code < 0) {
            a.kind = Kind::ErrorCode;
            a.code = code;
            return a;
        }
    } else if (allAsciiDigits(t) && t.size() >= kMinAcceptedDigits && t.size() <= kMaxAcceptedDigits) {
        a.kind = Kind::Accepted;
        a.code = 0;
        // For a 12-digit text, traceCode is the first three digits, the next eight become the date
        // as "dddd/dd/dd", and the twelfth is ignored.
        a.traceCode = t.left(t.size() - 9);
        const QString date = t.mid(t.size() - 9, 8);
        a.exportDate = date.left(4) + u'/' + date.mid(4, 2) + u'/' + date.mid(6, 2);
        return a;
    }
    a.kind = Kind::Unknown;
    a.failure = ServiceFailure::Malformed;
    // Only the first 40 characters are quoted, so a long reply cannot swell the error report.
    a.error = u"the result \"%1\" is neither an acceptance nor an error code"_s.arg(t.left(40));
    return a;
}

DeclarationAnswer DeclarationAnswer::fromFailure(ServiceFailure failure, bool requestSent, const QString &error)
{
    DeclarationAnswer a;
    a.kind = requestSent ? Kind::Unknown : Kind::NotSent;
    a.failure = failure;
    a.error = error;
    return a;
}

DeclarationAnswer DeclarationAnswer::notSent(const QString &error, qint64 code)
{
    DeclarationAnswer a;
    a.kind = Kind::NotSent;
    a.failure = ServiceFailure::Local;
    a.code = code;
    a.error = error;
    return a;
}

qint64 DeclarationAnswer::resultCode() const
{
    switch (kind) {
    case Kind::Accepted: return 0;
    case Kind::ErrorCode: return code;
    case Kind::NotSent: return code;
    // -103 is also returned for a kind value outside the enumerators.
    case Kind::Unknown: return -103;
    }
    return -103;
}
