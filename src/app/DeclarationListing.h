#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TdmTaxreturn;
class TClientEncryptDecrypt;

// One row of the declaration list, as the main window's grid and "kelvora-cli list" show it.
struct DeclarationRow {
    int row = 0; // grid row, from 1
    QString path; // full path of the declaration file
    QString fileName; // its name in the taxpayer folder
    QString name; // first name + " " + last name
    QString code; // national code, or the foreign national's code
    QString directorate; // name of the general tax directorate
    QString status; // sent / not sent / outcome unknown (with the time of that attempt)
    QString traceCode;
    QString kind; // original / replacement / corrective
    QString year; // end of the period
};

// The declaration files found in a taxpayer folder, in listing order.
struct DeclarationScan {
    QStringList paths; // full paths
    QStringList names; // file names, same order
};

struct DeclarationListingResult {
    DeclarationScan scan;
    QList<DeclarationRow> rows; // the declarations shown, numbered from 1
    int skipCount = 0; // scanned declarations left out of the rows
    QStringList unreadable; // declarations left out because a file of theirs could not be read
};

// Lists one taxpayer's declarations: every declaration file of the folder is loaded into the
// data module's datasets in turn and shown when it belongs to the searched postal code and
// its property rows carry its own trace code. Used by the main window and the command line.
class DeclarationListing
{
public:
    DeclarationListing(TdmTaxreturn &dm, const TClientEncryptDecrypt &client);

    // The declaration files of folder, sorted by name without regard to case (the order in
    // which the folder lists them on the systems the program came from). A missing folder
    // gives an empty scan; sub-folders and the MK/TM companions are not declarations.
    static DeclarationScan RecurseFolders(const QString &folder);

    // The whole listing. With loadTemp the entry form's working rows ("TM") of each declaration
    // are loaded into qTempOwnerInfo too. qEstate and qOwnerInfo are closed afterwards.
    DeclarationListingResult ListDeclarations(const QString &folder, const QString &postalCode, bool loadTemp);

    // Reads the declaration loaded in qEstate, with qOwnerInfo on its row FId = 1, as scan
    // position index (from 1): appends its row, or counts it as skipped. Closes both datasets.
    void ShowFiles(int index, const QString &postalCode, DeclarationListingResult &result);

    // The status of a declaration whose last send has an unknown outcome, with its time.
    static QString unknownStatus(const QDateTime &attemptTime);

    // SignFlag of the declaration in file path ("1" signed, "2" unsigned), read without
    // touching the data module; empty when the file cannot be read.
    QString signFlagOf(const QString &path) const;

private:
    TdmTaxreturn &m_dm;
    const TClientEncryptDecrypt &m_client;
};
