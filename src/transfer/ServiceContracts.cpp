/*
 * Holds the fixed contracts of the three SOAP services as function-local statics, each built once
 * on first use and returned by reference, plus lookup by operation name and the XML Schema type
 * names. Each operation lists its parameters in wire order and its result type. SoapEnvelope
 * writes and reads envelopes from exactly these entries, so renaming, reordering or retyping an
 * entry changes both what is sent and what is accepted. Only the namespace URI is kept outside the
 * tables: it is read from the settings on every namespaceUri() call.
 */
#include "transfer/ServiceContracts.h"

using namespace Qt::StringLiterals;

// Gives the unprefixed XML Schema local name, as used in error texts such as "... is not a valid
// int"; the two complex results give their own type names.
QString xsdTypeName(XsdType type)
{
    switch (type) {
    case XsdType::String: return u"string"_s;
    case XsdType::UnsignedByte: return u"unsignedByte"_s;
    case XsdType::Int: return u"int"_s;
    case XsdType::Long: return u"long"_s;
    case XsdType::Boolean: return u"boolean"_s;
    case XsdType::Double: return u"double"_s;
    case XsdType::IsAuthenticatedResult: return u"IsAuthenticatedResult"_s;
    case XsdType::CheckTokenResult: return u"CheckTokenResult"_s;
    }
    // Reached only for a value outside the enumerators; the result is then an empty string.
    return {};
}

// Linear search with an exact, case-sensitive comparison, so the first entry of that name wins.
// The pointer points into this service's list, so for the static services below it stays valid for
// the rest of the run; nullptr means the name is unknown.
const SoapOperation *SoapService::operation(QStringView name) const
{
    for (const SoapOperation &op : operations) {
        if (op.name == name)
            return &op;
    }
    return nullptr;
}

QString SoapService::namespaceUri() const
{
    // Not cached: a changed setting takes effect on the next call.
    return Settings::instance().text(namespaceKey);
}

namespace {

// Shorthands that keep the tables below readable.
constexpr XsdType S = XsdType::String;
constexpr XsdType B = XsdType::UnsignedByte;
constexpr XsdType I = XsdType::Int;
constexpr XsdType L = XsdType::Long;

// Builds a parameter list in the given order, with every parameter typed as string.
QList<SoapParameter> texts(std::initializer_list<QString> names)
{
    QList<SoapParameter> result;
    for (const QString &n : names)
        result.append({n, S});
    return result;
}

} // namespace

namespace ServiceContracts {

const SoapService &taxDeclarationService()
{
    // Built on the first call (function-local static initialisation is thread-safe) and never
    // rebuilt. The fields are, in order: interface, service and port names, endpoint path,
    // namespace setting, then the operations as {name, parameters, result}. Types belong to each
    // operation: certflag is an int in SaveDataActYear but a long in SaveData, and mainid differs
    // the same way between the two CallSaveDataAgain operations. Check the type whenever you copy
    // a parameter from one entry to another.
    static const SoapService service {
        u"TaxDeclarationWebServiceSoap"_s,
        u"TaxDeclarationWebService"_s,
        u"TaxDeclarationWebServiceSoap"_s,
        u"/TaxDeclarationWS/TaxDeclarationWebService.asmx"_s,
        SettingKey::DeclarationNamespace,
        {
            {u"SaveDataActYear"_s,
                {{u"uniqueCode"_s, S}, {u"ezharnameType"_s, B}, {u"encryptedData"_s, S}, {u"hashedData"_s, S},
                    {u"exportedKey"_s, S}, {u"certflag"_s, I}, {u"extendedInfo"_s, S}, {u"actYear"_s, I},
                    {u"param1"_s, S}, {u"param2"_s, S}},
                L},
            {u"SaveDataTaxReturns"_s,
                {{u"uniqueCode"_s, S}, {u"ezharnameType"_s, B}, {u"encryptedData"_s, S}, {u"hashedData"_s, S},
                    {u"exportedKey"_s, S}, {u"certflag"_s, I}, {u"extendedInfo"_s, S}, {u"toDate"_s, S},
                    {u"partnerInfo"_s, S}, {u"followCode"_s, S}, {u"price"_s, L}, {u"prePayment"_s, L},
                    {u"installmentNum"_s, B}, {u"TIN"_s, S}, {u"UnitNoCalss"_s, S}},
                L},
            {u"ConnectToWebservice"_s, {}, S},
            {u"SaveData"_s,
                {{u"uniqueCode"_s, S}, {u"ezharnameType"_s, B}, {u"encryptedData"_s, S}, {u"hashedData"_s, S},
                    {u"exportedKey"_s, S}, {u"certflag"_s, L}, {u"extendedInfo"_s, S}, {u"toDate"_s, S},
                    {u"partnerInfo"_s, S}, {u"followCode"_s, S}, {u"price"_s, L}, {u"prePayment"_s, L},
                    {u"installmentNum"_s, B}, {u"TIN"_s, S}, {u"UnitNoCalss"_s, S}, {u"userpass"_s, S}},
                L},
            {u"CallSaveDataAgain"_s,
                {{u"uniqueCode"_s, S}, {u"ezharnameType"_s, B}, {u"encryptedData"_s, S}, {u"mainid"_s, I},
                    {u"actYear"_s, I}},
                L},
            {u"CallSaveDataAgainNatural"_s,
                {{u"uniqueCode"_s, S}, {u"ezharnameType"_s, B}, {u"encryptedData"_s, S}, {u"mainid"_s, L},
                    {u"actYear"_s, I}, {u"unitNoClass"_s, S}},
                L},
            {u"ValidateUniqueCode"_s, {{u"uniqueCode"_s, S}, {u"ezharnameType"_s, B}}, XsdType::Boolean},
            {u"Validatepostalcode"_s, {{u"postalcode"_s, S}}, XsdType::Boolean},
            {u"VerifyMsg"_s, {{u"ezharnameType"_s, B}, {u"signedMsg"_s, S}}, S},
            {u"TestConnection"_s, {}, XsdType::Boolean},
            {u"GetMahaghelDataNatCode"_s,
                {{u"wsusername"_s, S}, {u"wspassword"_s, S}, {u"year"_s, I}, {u"NationalCode"_s, S}}, S},
            {u"GetMahaghelDataUnique"_s,
                {{u"wsusername"_s, S}, {u"wspassword"_s, S}, {u"year"_s, I}, {u"moadiSeq"_s, S}, {u"hoze"_s, S},
                    {u"kParvand"_s, S}},
                S},
            {u"Made131"_s, {{u"wsusername"_s, S}, {u"wspassword"_s, S}, {u"income"_s, L}}, XsdType::Double},
            {u"ReverseMade131"_s, {{u"wsusername"_s, S}, {u"wspassword"_s, S}, {u"tax"_s, L}}, XsdType::Double},
            {u"IsInCorrectTerm"_s, {{u"uniqueCode"_s, S}, {u"ezharnameType"_s, B}, {u"actYear"_s, I}}, I},
            {u"validateAuthorizeduser"_s, {{u"taxUserLogin"_s, S}, {u"taxUserpass"_s, S}, {u"userMacAdr"_s, S}}, I},
            {u"HasExmptInTime"_s, {{u"traceCode"_s, L}}, I},
        },
    };
    return service;
}

const SoapService &followCodeService()
{
    // The service and port names are both txr98, while the interface is txr98Soap. Every parameter
    // and every result here is text, so numbers and flags travel as the caller's own strings.
    static const SoapService service {
        u"txr98Soap"_s,
        u"txr98"_s,
        u"txr98"_s,
        u"/webservices/txr98.asmx"_s,
        SettingKey::FollowCodeNamespace,
        {
            {u"IsFollowCodeValid"_s,
                texts({u"ServiceID"_s, u"ServiceUsername"_s, u"ServicePassword"_s, u"Version"_s, u"NetworkType"_s,
                    u"FollowCode"_s, u"NationalID"_s, u"PartnerType"_s, u"TaxreturnYear"_s, u"ProvisoinType"_s}),
                S},
            {u"IsAccountValid"_s,
                texts({u"ServiceID"_s, u"ServiceUsername"_s, u"ServicePassword"_s, u"Username"_s, u"PassWord"_s,
                    u"Version"_s, u"NetworkType"_s, u"FollowCode"_s, u"JustLoadData"_s}),
                S},
            {u"IsFollowCodeValidV2"_s,
                texts({u"ServiceID"_s, u"ServiceUsername"_s, u"ServicePassword"_s, u"Version"_s, u"NetworkType"_s,
                    u"FollowCode"_s, u"NationalID"_s, u"PartnerType"_s, u"TaxreturnYear"_s, u"ProvisoinType"_s,
                    u"IgnoreStatus"_s}),
                S},
            {u"LastMessage"_s, texts({u"TaxpayerType"_s, u"Version"_s, u"NetworkType"_s}), S},
            {u"ErrorLog"_s,
                texts({u"ServiceID"_s, u"ServiceUsername"_s, u"ServicePassword"_s, u"FollowCode"_s, u"ErrorMessage"_s}),
                S},
        },
    };
    return service;
}

const SoapService &authenticationService()
{
    // IsAuthenticated and CheckToken return the complex result types, which SoapEnvelope carries
    // as the text of their schema child. IsAuthenticatedSimple takes the same seven parameters but
    // returns a plain string.
    static const SoapService service {
        u"TaxpayersAuthenticationSoap"_s,
        u"TaxpayersAuthentication"_s,
        u"TaxpayersAuthenticationSoap"_s,
        u"/webservices/TaxpayersAuthentication.asmx"_s,
        SettingKey::AuthenticationNamespace,
        {
            {u"IsAuthenticated"_s,
                texts({u"Username"_s, u"Password"_s, u"IP"_s, u"AppID"_s, u"ServiceID"_s, u"ServiceUsername"_s,
                    u"ServicePassword"_s}),
                XsdType::IsAuthenticatedResult},
            {u"IsAuthenticatedSimple"_s,
                texts({u"Username"_s, u"Password"_s, u"IP"_s, u"AppID"_s, u"ServiceID"_s, u"ServiceUsername"_s,
                    u"ServicePassword"_s}),
                S},
            {u"CheckToken"_s, texts({u"Token"_s, u"IP"_s, u"ServiceID"_s, u"ServiceUsername"_s, u"ServicePassword"_s}),
                XsdType::CheckTokenResult},
        },
    };
    return service;
}

const QList<const SoapService *> &allServices()
{
    // Calling this builds any of the three services not built yet; a caller that iterates the list
    // sees them in the order declaration, follow-code, authentication.
    static const QList<const SoapService *> all {
        &taxDeclarationService(), &followCodeService(), &authenticationService()};
    return all;
}

} // namespace ServiceContracts
