/*
 * parse turns the options into a NewDeclarationRequest or refuses them. run then reads the needed
 * passwords from standard input and checks the request. It logs in the permit holder when one is
 * named, authenticates an Iranian taxpayer to get the registration, and can find last year's
 * declaration to carry rows over. NewDeclarationFlow then creates the declaration. Each failing
 * step returns its own exit code before the next one runs, and success prints the new path as one
 * line of compact JSON.
 */
#include "cli/NewCommand.h"

#include "app/DataFolder.h"
#include "app/LastYearDeclaration.h"
#include "app/NewDeclarationFlow.h"
#include "app/PermitHolderLogin.h"
#include "cli/ExitCode.h"
#include "cli/StdinPrompter.h"
#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct NewOptions {
    NewDeclarationRequest request;
    QString permitHolder;
    bool foreign = false;
    bool fromLastYear = false;
};

// The options that take a value; from-last-year is the one flag, added separately in syntax.
const QStringList kValueOptions {u"national-code"_s, u"foreign-code"_s, u"username"_s, u"postal-code"_s,
    u"permit-holder"_s, u"replaces"_s, u"corrects"_s};

// The options, or nullopt when they do not make one request.
std::optional<NewOptions> parse(const CommandArguments &arguments)
{
    // Every option given carries a value that is not blank.
    for (const QString &option : kValueOptions) {
        // A value option given as blank or only spaces is refused, even one that could have been
        // left out.
        if (arguments.isSet(option) && arguments.value(option).trimmed().isEmpty())
            return std::nullopt;
    }
    NewOptions o;
    const QString national = arguments.value(u"national-code"_s);
    const QString foreignCode = arguments.value(u"foreign-code"_s);
    const QString userName = arguments.value(u"username"_s);
    const QString postal = arguments.value(u"postal-code"_s);
    const QString replaces = arguments.value(u"replaces"_s);
    const QString corrects = arguments.value(u"corrects"_s);
    const bool userNameGiven = arguments.isSet(u"username"_s);
    o.permitHolder = arguments.value(u"permit-holder"_s);
    o.fromLastYear = arguments.isSet(u"from-last-year"_s);
    // Exactly one of --national-code and --foreign-code is required, and at most one of --replaces
    // and --corrects.
    if (national.isEmpty() == foreignCode.isEmpty() || (!replaces.isEmpty() && !corrects.isEmpty()))
        return std::nullopt;
    // A replacement or corrective declaration starts from the declaration it follows.
    if (o.fromLastYear && (!replaces.isEmpty() || !corrects.isEmpty()))
        return std::nullopt;
    o.foreign = !foreignCode.isEmpty();
    // A foreign taxpayer has no postal code in the service to be found by; an Iranian one's
    // comes from the registration.
    if (!o.foreign && !postal.isEmpty())
        return std::nullopt;
    const QString code = o.foreign ? foreignCode.trimmed() : national.trimmed();
    // --username, when given, must equal the trimmed code, since the request's user name is that
    // code.
    if (userNameGiven && userName.trimmed() != code)
        return std::nullopt;

    NewDeclarationRequest &r = o.request;
    r.nationality = o.foreign ? NewDeclarationRequest::Foreign : NewDeclarationRequest::Iranian;
    r.userName = code;
    // postal1 is the first five characters and postal2 the rest: 1234567890 gives 12345 and 67890,
    // and no postal code gives two empty parts.
    r.postal1 = postal.trimmed().left(5);
    r.postal2 = postal.trimmed().mid(5);
    // At most one trace can be set here; it picks the type and becomes mainTrace, and with neither
    // the declaration is Original with an empty mainTrace.
    r.type = !replaces.isEmpty() ? NewDeclarationRequest::Replacement
        : !corrects.isEmpty()    ? NewDeclarationRequest::Corrective
                                 : NewDeclarationRequest::Original;
    r.mainTrace = replaces.isEmpty() ? corrects : replaces;
    return o;
}

// The prompt's title, trimmed, and its text go on one line of err.
void tell(QTextStream &err, const FlowMessage &message)
{
    err << message.prompt.title.trimmed() << u": "_s << message.prompt.text << Qt::endl;
}

// The service answered nothing usable to the permit holder's login: exit code, or nullopt
// when the login was accepted.
std::optional<int> logInPermitHolder(
    TClientEncryptDecrypt &client, const QString &login, const QString &password, QTextStream &err)
{
    // Input that fails the local check is wrong use and never reaches the service.
    if (const auto message = PermitHolderLogin::CheckInput(login, password)) {
        tell(err, *message);
        return ExitCode::WrongUse;
    }
    const qint64 n = client.ValidateAuthorizedUser(login.trimmed(), password.trimmed());
    // A service error means the login could not be checked, not that it was refused, so the code
    // is TryLater.
    if (!client.lastServiceError().isEmpty()) {
        err << u"ارتباط با سرويس اظهارنامه برقرار نشد؛ ورود دارنده مجوز بررسي نشد. لطفا دوباره تلاش نماييد."_s
            << Qt::endl;
        return ExitCode::TryLater;
    }
    // Checked only: a new declaration is not sent, so the credentials are not kept.
    PermitHolderLogin permitHolder;
    const auto outcome = permitHolder.Apply(n, login, password, TClientEncryptDecrypt::ErrorCodeMessage(n));
    if (!outcome.accepted) {
        tell(err, outcome.message);
        return ExitCode::Refused;
    }
    return std::nullopt;
}

} // namespace

CommandSyntax NewCommand::syntax() const
{
    CommandSyntax syntax;
    for (const QString &option : kValueOptions)
        syntax.options.append(QCommandLineOption(option, QString(), u"VALUE"_s));
    syntax.options.append(QCommandLineOption(u"from-last-year"_s));
    return syntax;
}

int NewCommand::run(const CommandArguments &arguments, QTextStream &out, QTextStream &err)
{
    const std::optional<NewOptions> options = parse(arguments);
    if (!options)
        return wrongUse(err);
    const NewDeclarationRequest &request = options->request;

    // Passwords are the lines of standard input in the order they are needed.
    StdinPrompter prompter(err);
    NewDeclarationRequest filled = request;
    // A missing line of input gives an empty password rather than stopping here.
    if (!options->foreign)
        filled.password = prompter.askSecret(QString(), u"رمز عبور مودي:"_s).value_or(QString());
    QString permitPassword;
    if (!options->permitHolder.isEmpty())
        permitPassword = prompter.askSecret(QString(), u"رمز عبور دارنده مجوز:"_s).value_or(QString());

    // The request is checked before any service call, so a refused request contacts nothing.
    if (const auto message = NewDeclarationFlow::CheckRequest(filled)) {
        tell(err, *message);
        return ExitCode::Refused;
    }

    TClientEncryptDecrypt &client = TClientEncryptDecrypt::instance();
    if (!options->permitHolder.isEmpty()) {
        const auto refused = logInPermitHolder(client, options->permitHolder, permitPassword, err);
        // Overwritten in place whether or not the login was accepted.
        permitPassword.fill(u'\0');
        if (refused)
            return *refused;
    }

    QString registration;
    // A foreign taxpayer skips authentication and keeps an empty registration.
    if (!options->foreign) {
        registration = client.AuthenticateTaxpayer(filled.userName.trimmed(), filled.password.trimmed());
        filled.password.fill(u'\0');
        // A service that could not be reached has not said that the registration is unknown.
        if (!client.lastServiceError().isEmpty()) {
            tell(err, NewDeclarationFlow::ServiceUnreachableMessage());
            return ExitCode::TryLater;
        }
    }

    if (options->fromLastYear) {
        // Searched for in the taxpayer's data folder under the trimmed code; the error names the
        // year before kNewDeclarationYear.
        const auto found = LastYearDeclaration::find(DataFolder::taxpayerDir(filled.userName.trimmed()));
        if (!found) {
            err << u"اظهارنامه عملکرد سال %1 با رديف ملک براي اين مودي در پوشه اطلاعات يافت نشد؛ اظهارنامه اي ساخته نشد."_s
                       .arg(LastYearDeclaration::kNewDeclarationYear - 1)
                << Qt::endl;
            return ExitCode::Refused;
        }
        filled.carryOverFrom = found->path;
    }

    TdmTaxreturn dm;
    NewDeclarationFlow flow(dm, client);
    const NewDeclarationFlow::Result result = flow.Create(filled, registration, true);
    if (!result.created) {
        if (result.message)
            tell(err, *result.message);
        return ExitCode::Refused;
    }
    QJsonObject answer;
    answer.insert(u"path"_s, result.paths.estateFile);
    // carriedFrom and carriedRows appear only with --from-last-year, so a script can see where the
    // rows came from and how many.
    if (options->fromLastYear) {
        answer.insert(u"carriedFrom"_s, filled.carryOverFrom);
        answer.insert(u"carriedRows"_s, result.carriedRows);
    }
    out << QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)) << Qt::endl;
    return ExitCode::Done;
}
