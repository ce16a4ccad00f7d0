#pragma once

#include "app/DeclarationFiles.h"
#include "app/FlowMessage.h"

#include <QString>
#include <QStringList>

#include <optional>

class TdmTaxreturn;
class TClientEncryptDecrypt;

// What the new-declaration panel holds when the user confirms it.
struct NewDeclarationRequest {
    enum Nationality { NoNationality = -1, Iranian = 0, Foreign = 1 };
    enum Type { NoType = -1, Original = 0, Replacement = 1, Corrective = 2 };

    int nationality = NoNationality; // position in cmb_Tabeiat
    int type = NoType; // position in Cmb_TaxReturnType
    QString userName; // Edt_username: national code, or the foreign national's code
    QString password; // edt_PswIns (Iranian taxpayers)
    QString postal1; // edt_post1 (foreign taxpayers)
    QString postal2; // edt_Post2
    QString mainTrace; // edt_MainTrace (replacement and corrective declarations)
    // The previous year's declaration whose property rows an original declaration starts
    // from (LastYearDeclaration); empty: a blank first row.
    QString carryOverFrom;
};

// Creating a new declaration without a screen: the declaration's three files in the taxpayer
// folder, its record filled with the taxpayer's identity (from the authentication service's
// registration text, or the foreign national's code and postal code) and its first property
// row. The main window shows the messages and opens the entry form afterwards.
class NewDeclarationFlow
{
public:
    NewDeclarationFlow(TdmTaxreturn &dm, const TClientEncryptDecrypt &client);

    struct Result {
        bool created = false;
        std::optional<FlowMessage> message; // why nothing (or not everything) was created
        QString folder; // the taxpayer folder
        DeclarationPaths paths; // the new declaration's files, once its name is drawn
        QString searchPostalCode; // the taxpayer's postal code, to list their declarations
        int carriedRows = 0; // property rows carried over from the previous year
    };

    // Leaving the user-name field: the nationality must be chosen and a typed code must be a
    // valid national code (Iranian) or foreign national's code. nullopt when all is well.
    static std::optional<FlowMessage> UserNameExitMessage(int nationality, const QString &userName);

    // The checks of the confirmation, in order; the first failure is returned and nothing
    // may be done. nullopt when the request may go on (to the authentication for an Iranian).
    static std::optional<FlowMessage> CheckRequest(const NewDeclarationRequest &request);

    // The declaration files, the record and the first property row. registrationText is the
    // authentication service's answer for an Iranian taxpayer (unused for a foreign one). On
    // success the datasets hold the new declaration (qEstate and qOwnerInfo in edit mode) and
    // the result names its files and postal code. The window leaves the working copy to the
    // entry form it opens; withWorkingCopy writes it at once, for a caller that opens no form.
    // An original declaration with request.carryOverFrom starts with that declaration's rows
    // carried over instead of the blank first row; nothing is written when they cannot be read.
    Result Create(const NewDeclarationRequest &request, const QString &registrationText, bool withWorkingCopy = false);

    // The grid row (from 1) in which the listing shows the declaration estateFile, given the
    // paths of the shown declarations in row order; 0 when it is not shown. The texts the
    // entry form hands back belong into this row.
    static int ListedRow(const QStringList &shownPaths, const QString &estateFile);

    // The message shown when the service found no registration, or its answer is unusable.
    static FlowMessage NotFoundMessage();
    // The authentication service did not answer: nothing is known of the registration.
    static FlowMessage ServiceUnreachableMessage();

private:
    TdmTaxreturn &m_dm;
    const TClientEncryptDecrypt &m_client;
};
