/*
 * Sends declarations to the service. run accepts the batch options plus at most one of --pfx and
 * --pkcs11. One file goes to runOne, and for several files BatchRun stops the round at the first
 * TryLater or OutcomeUnknown. runOne holds the write lock and loads the declaration through
 * TransferFlow. It asks TransferFlow whether the send is refused locally, signs when a certificate
 * is given, and then sends. report maps each outcome to output lines and an exit code.
 */
#include "cli/SendCommand.h"

#include "app/DeclarationLock.h"
#include "app/TransferFlow.h"
#include "app/TransferTexts.h"
#include "cli/BatchRun.h"
#include "cli/CommandLock.h"
#include "cli/ExitCode.h"
#include "cli/StdinPrompter.h"
#include "common/Settings.h"
#include "data/TdmTaxreturn.h"
#include "transfer/CertificateStore.h"
#include "transfer/CertificateValidity.h"
#include "transfer/DigitalSignTexts.h"
#include "transfer/DigitalSignature.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Joins a trimmed title and a text as "title: text", the form of every error line in report.
QString line(QStringView title, const QString &text)
{
    return title.trimmed().toString() + u": "_s + text;
}

} // namespace

CommandSyntax SendCommand::syntax() const
{
    // Adds the certificate file, the token URI and the --resend-unknown flag to the batch options.
    CommandSyntax syntax {BatchRun::options(), 0, -1};
    syntax.options << QCommandLineOption(u"pfx"_s, QString(), u"FILE"_s)
                   << QCommandLineOption(u"pkcs11"_s, QString(), u"URI"_s) << QCommandLineOption(u"resend-unknown"_s);
    return syntax;
}

int SendCommand::run(const CommandArguments &arguments, QTextStream &out, QTextStream &err)
{
    const BatchRun::Options batch = BatchRun::of(arguments);
    // One certificate at most: a file or a token.
    if (batch.wrongUse || (arguments.isSet(u"pfx"_s) && arguments.isSet(u"pkcs11"_s)))
        return wrongUse(err);
    if (!batch.batch())
        return runOne(batch.files.constFirst(), arguments, out, err);
    // A service that asks for a pause, or an answer that never came, ends the round: the next
    // declarations would meet the same service.
    return BatchRun::run(
        batch, {u"پذيرفته شد"_s, u"ارسال نشد"_s},
        [&](const QString &file, QTextStream &o, QTextStream &e) { return runOne(file, arguments, o, e); },
        {ExitCode::TryLater, ExitCode::OutcomeUnknown}, out, err);
}

int SendCommand::runOne(const QString &file, const CommandArguments &arguments, QTextStream &out, QTextStream &err)
{
    const QString pfx = arguments.value(u"pfx"_s);
    const QString pkcs11 = arguments.value(u"pkcs11"_s);
    // Passed both to the local check and to the send itself.
    const bool resendUnknown = arguments.isSet(u"resend-unknown"_s);
    const QFileInfo main(file);
    if (!main.isFile()) {
        err << u"فايل اظهارنامه يافت نشد: "_s << file << Qt::endl;
        return ExitCode::Refused;
    }

    // Held from reading the declaration to writing its trace code back.
    DeclarationLock lock(main.absoluteFilePath());
    // Taken before loading, so no other writer can change the declaration between the read and the
    // write of its trace code.
    if (!lockForWriting(lock, main.absoluteFilePath(), err))
        return ExitCode::Locked;

    StdinPrompter prompter(err);
    TdmTaxreturn dm;
    const auto loaded
        = TransferFlow::loadDeclaration(dm, main.absoluteFilePath(), main.absolutePath(), main.fileName());
    if (!loaded) {
        err << loaded.error() << Qt::endl;
        return ExitCode::Refused;
    }
    // A declaration that does not name the taxpayer's nationality is refused before any check or
    // prompt.
    if (!loaded->namesTaxpayer) {
        err << u"تابعيت مودي در اين اظهارنامه مشخص نشده است."_s << Qt::endl;
        return ExitCode::Refused;
    }

    // What stops a send is told before a PIN or password is asked for.
    TransferFlow flow(dm, loaded->paths);
    // Holds a result only when the send is refused locally; then no certificate is opened and
    // nothing is sent.
    std::optional<TransferFlow::Result> result = flow.refusedLocally(resendUnknown);
    DigitalSignature::Result signature;
    // Signing happens only when a certificate is named and nothing refused the send. Otherwise
    // signature stays default, and send gets its empty message and a null signer.
    if (!result && (!pfx.isEmpty() || !pkcs11.isEmpty())) {
        // A directorate that does not match the province is only reported; the send goes on.
        if (!TransferFlow::directorateMatchesProvince(dm.qEstate))
            err << TransferTexts::DirectorateQuestion << Qt::endl;
        std::optional<CertificateEntry> entry;
        QString error;
        if (!pfx.isEmpty()) {
            entry = CertificateStore::fileCertificate(pfx, &error);
        } else {
            // A token URI must match exactly one certificate. More than one replaces the error
            // text, and none keeps the error left by matchPkcs11Uri.
            const QList<CertificateEntry> found = CertificateStore::matchPkcs11Uri(pkcs11, &error);
            if (found.size() > 1)
                error = u"بيش از يک گواهي با اين نشاني يافت شد؛ نشاني را دقيق تر وارد نماييد."_s;
            else if (found.size() == 1)
                entry = found.first();
        }
        if (!entry) {
            err << error << Qt::endl;
            return ExitCode::Refused;
        }
        // An expired certificate is refused by the signing itself; one that ends soon is told.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (certificateValidity(*entry, now) == CertificateValidity::ExpiresSoon)
            err << expiryNotice(*entry, now) << Qt::endl;
        // The declaration is signed with the taxpayer's national code, and every status other than
        // Signed ends with Refused after its message.
        signature = DigitalSignature::signDeclaration(*entry, dm.qEstate.value(u"NationalCode").toString());
        switch (signature.status) {
        case DigitalSignature::Status::Signed: break;
        case DigitalSignature::Status::WrongPerson:
            err << DigitalSignTexts::WrongPerson << Qt::endl;
            return ExitCode::Refused;
        case DigitalSignature::Status::Cancelled:
            err << DigitalSignTexts::SigningCancelled << Qt::endl;
            return ExitCode::Refused;
        case DigitalSignature::Status::Refused: err << signature.error << Qt::endl; return ExitCode::Refused;
        case DigitalSignature::Status::Failed:
            err << DigitalSignTexts::SignFailed << Qt::endl;
            return ExitCode::Refused;
        }
    }
    if (!result) {
        // The signer is passed as a pointer only when the signature carries one.
        result = flow.send(signature.signedMessage, signature.signer ? &*signature.signer : nullptr,
            Settings::instance().text(SettingKey::PayloadKey), resendUnknown);
    }
    return report(*result, out, err);
}

int SendCommand::report(const TransferFlow::Result &result, QTextStream &out, QTextStream &err)
{

    // Results go to out only for an accepted trace code and for the list of missing items; every
    // other outcome goes to err.
    switch (result.outcome) {
    case TransferFlow::Outcome::Accepted:
        out << result.traceCode << Qt::endl;
        // An accepted send that was not saved still prints its trace code and exits Done, with the
        // save message on err.
        if (!result.saved)
            err << result.message << Qt::endl;
        return ExitCode::Done;
    case TransferFlow::Outcome::Incomplete:
        // Each missing item gets its own line on out, and the stream is flushed before exiting
        // Refused.
        for (const QString &missing : std::as_const(result.missing))
            out << missing << u'\n';
        out.flush();
        return ExitCode::Refused;
    case TransferFlow::Outcome::Busy: {
        // Scripts read the wait from the last line: whole seconds, then the time it ends.
        const qint64 wait
            = std::max<qint64>(1, (QDateTime::currentDateTimeUtc().msecsTo(result.busyUntil) + 999) / 1000);
        err << line(result.title, result.message) << Qt::endl;
        err << u"wait %1 s, until %2"_s.arg(wait).arg(result.busyUntil.toLocalTime().toString(Qt::ISODate)) << Qt::endl;
        return ExitCode::TryLater;
    }
    // An outcome unknown from an earlier attempt is reported with that attempt's local time.
    case TransferFlow::Outcome::UnknownBefore:
        err << line(result.title,
            TransferTexts::UnknownBeforeCli.toString().arg(TransferFlow::localTimeText(result.attemptTime)))
            << Qt::endl;
        return ExitCode::OutcomeUnknown;
    case TransferFlow::Outcome::Unknown:
        err << line(result.title, result.message) << Qt::endl;
        return ExitCode::OutcomeUnknown;
    case TransferFlow::Outcome::AlreadySent:
    case TransferFlow::Outcome::NotSendable:
    case TransferFlow::Outcome::NotSent:
    case TransferFlow::Outcome::Refused:
        err << line(result.title, result.message) << Qt::endl;
        return ExitCode::Refused;
    }
    // Reached only for an outcome value the switch does not list, and treated as a refusal.
    return ExitCode::Refused;
}
