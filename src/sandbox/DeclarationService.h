#pragma once

#include "DeclarationDecoder.h"
#include "SandboxService.h"

class DeclarationStore;
class SandboxKeys;
class TaxpayerRegistry;

// Plays TaxDeclarationWebService: SaveData (decodes, checks and stores the declaration and
// answers a trace code), CallSaveDataAgainNatural (confirms a declaration kept after -401 or
// -402), validateAuthorizeduser (the permit-holder registry), and neutral answers for the rest.
class DeclarationService : public SandboxService
{
public:
    DeclarationService(
        QString nameSpace, const SandboxKeys &keys, const TaxpayerRegistry &registry, DeclarationStore &store);

    SandboxAnswer answer(const SoapOperation &operation, const QVariantList &arguments,
        const std::optional<QVariant> &scripted) override;

    void scriptAcceptance(int digits) override { m_resultDigits = digits; }

    // Trace code (10 digits), solar date of today (8 digits) and a check digit: 19 digits,
    // which an xs:long holds. Another length: a trace code of digits - 9 digits, or, below
    // ten, that many digits alone.
    static QString makeResult(int digits = 19);
    static QString solarDateToday();

private:
    SandboxAnswer saveData(const QVariantList &arguments, const std::optional<QVariant> &scripted);
    SandboxAnswer saveDataAgain(const QVariantList &arguments, const std::optional<QVariant> &scripted);
    SandboxAnswer accept(QJsonObject document, const QString &operation);

    const TaxpayerRegistry &m_registry;
    DeclarationStore &m_store;
    DeclarationDecoder m_decoder;
    int m_resultDigits = 0;
};
