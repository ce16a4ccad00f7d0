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

    // Trace code (10 digits), solar date of today (8 digits) and a check digit: 19 digits,
    // which an xs:long holds.
    static QString makeResult();
    static QString solarDateToday();

private:
    SandboxAnswer saveData(const QVariantList &arguments, const std::optional<QVariant> &scripted);
    SandboxAnswer saveDataAgain(const QVariantList &arguments, const std::optional<QVariant> &scripted);
    SandboxAnswer accept(QJsonObject document, const QString &operation);

    const TaxpayerRegistry &m_registry;
    DeclarationStore &m_store;
    DeclarationDecoder m_decoder;
};
