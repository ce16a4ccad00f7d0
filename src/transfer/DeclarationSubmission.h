#pragma once

#include "transfer/SigningCertificate.h"

#include <QString>

// Everything SendDeclaration needs, in the order of its arguments. The transfer fills it from
// the loaded declaration.
struct DeclarationSubmission {
    quint8 declarationType = 25; // 15 signed, 25 unsigned; types 11 to 15 are signed
    QString payload; // BuildDeclarationPayload
    QString uniqueCode; // the signed message when signed, the taxpayer code otherwise
    qint64 certflag = 0; // mainid of a replacement/corrective declaration
    SigningCertificate certificate; // signs the encrypted payload for types 11 to 15
    QString toDate; // yyyymmdd of the end of the period
    QString partnerInfo;
    QString followCode; // the taxpayer code
    qint64 price = 0; // goes into the client information only
    qint64 prePayment = 0; // goes into the client information only
    quint8 installmentNum = 0;
    QString TIN;
    QString UnitNoCalss;
    QString userpass; // "user,password" of a permit holder, or empty
    quint8 declarationKind = 1; // 1 original, 2 replacement, 3 corrective: sent as price
    QString PAYMENTSTRING;
    QString CELLPHONE;
    QString BRANCHCODE;
    QString POSTALCODE;
    QString OFFICE;
    QString PAYMENTOFFICE;
    QString TAXTYPE;
    QString ACTSTARTDATE;
    QString ACTENDDATE;
    QString INTERNALID;
};
