#pragma once

#include <QString>

#include <array>

class TClientDataSet;

// What the header save reads from the entry form's unbound controls (combo positions are -1
// when nothing is chosen, radio answers -1 when neither button is checked).
struct HeaderControls {
    int provinceIndex = -1;
    QString postCode1;
    QString postCode2;
    int directorateIndex = -1;
    QString officeCode; // the tax office edit beside the directorate
    QString preTel; // without the fixed "0"
    QString preFax;
    QString mobile; // without the fixed "09"
    // The date edits as shown ("13  /  /  " when untouched).
    QString fromDate;
    QString toDate;
    QString birthDate;
    QString helpPayDate1;
    QString helpPayDate2;
    QString helpPayDate3;
    QString agentLicenseDate;
    int justIncome = -1; // question 1
    int minorChild = -1; // question 2
    int justIncomeTbl1 = -1; // question 3
    int nationalRelic = -1; // hidden question
    int helpM172 = -1; // question 4
    int rentType = -1; // question 5: 0 first-hand, 1 sublease, 2 both
    int maleOrFemale = -1;
    std::array<int, 4> helpFlag {-1, -1, -1, -1};
    std::array<int, 4> helpType {-1, -1, -1, -1};
    int issuerType = -1;
    int auditorFlag = -1;
    int declarationKind = -1; // 0 initial, 1 replacement, 2 corrective
    QString versionNo;
};

namespace HeaderSave {

// The program's version as the declaration records it: four numbers joined by points.
QString programVersion();

// A date as its field keeps it: normalised, without trailing blanks ("13  /  /" untouched).
QString storedDate(const QString &shown);

// Steps 2 to 11 of ProcSave: converts the controls into fields of the (only) qEstate record,
// which is left in edit state and not posted. Returns the directorate code text the form
// shows beside the directorate (empty when none is chosen).
QString applyControls(TClientDataSet &qEstate, const HeaderControls &controls);

} // namespace HeaderSave
