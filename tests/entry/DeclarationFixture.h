#pragma once

#include "data/TdmTaxreturn.h"
#include "entry/WorkingCopy.h"

#include <QString>

// A declaration in memory for the computation tests and benchmarks: the record open in edit
// state with a period ending in the given date, and property rows added field by field.
struct RowSetup {
    int rentType = 0; // 0 first-hand, 1 second-hand, -1 none
    int userType = 0; // zoned use: 0 residential, 1 commercial
    int useType = 0; // actual use: 0 residential, 1 commercial
    qint64 city = 82;
    double area = 100;
    int priority = 1; // 0 leaves it null
    QString postNumber;
    bool duplicate = false;
    QString over3Unit; // over-three-units amount as stored in the row
    double rent = 0; // numeric rent total of the row (SumIRentPriceSum)
};

class DeclarationFixture
{
public:
    explicit DeclarationFixture(const QString &toDate = QStringLiteral("1397/12/29"))
    {
        dm.qEstate.open();
        dm.qEstate.edit();
        dm.qEstate.setValue(u"FromDate", QStringLiteral("1397/01/01"));
        dm.qEstate.setValue(u"ToDate", toDate);
        dm.qEstate.post();
        dm.qEstate.edit();
        dm.qOwnerInfo.open();
    }

    // Appends a row (after-insert defaults, then the setup) and leaves the cursor on it.
    qint64 addRow(const RowSetup &setup = {})
    {
        TClientDataSet &r = dm.qOwnerInfo;
        r.append();
        r.edit();
        if (setup.rentType >= 0)
            r.setValue(u"IRentType", setup.rentType);
        r.setValue(u"OwnerStateUserType", setup.userType);
        r.setValue(u"OwnerStateUseType", setup.useType);
        r.setValue(u"OwnerCityCode", setup.city);
        r.setValue(u"OwnerStateArea", setup.area);
        if (setup.priority > 0)
            r.setValue(u"Priority", setup.priority);
        r.setValue(u"OwnerPostNumber",
            setup.postNumber.isEmpty() ? QString::number(1111111111 + r.recordCount()) : setup.postNumber);
        r.setValue(u"FlagPostNumber", setup.duplicate);
        r.setValue(u"IRentExemptionOver3Unit", setup.over3Unit);
        if (setup.rent != 0) {
            r.setValue(u"SumIRentPriceSum", setup.rent);
            r.setValue(u"IRentPriceSum", QString::number(qint64(setup.rent)));
        }
        if (r.recordCount() == 1)
            r.setValue(u"FId", 1);
        r.post();
        r.edit();
        return r.asInteger(u"RowIdns");
    }

    // The form rebuilds the working copy when it opens; tests do it after adding rows.
    void rebuildWorkingCopy() { ProcLoadTemp(dm.qOwnerInfo, dm.qTempOwnerInfo); }

    void goToRow(int recNo)
    {
        dm.qOwnerInfo.setRecNo(recNo);
        dm.qOwnerInfo.edit();
    }

    QString estate(QStringView field) const
    {
        const QVariant v = dm.qEstate.value(field);
        return v.isValid() ? v.toString() : QString();
    }

    QString row(QStringView field) const
    {
        const QVariant v = dm.qOwnerInfo.value(field);
        return v.isValid() ? v.toString() : QString();
    }

    TdmTaxreturn dm;
};
