#pragma once

#include "data/TClientDataSet.h"

#include <QObject>

// Binds a window's controls to a dataset; the entry form's controls are bound through these.
struct TDataSource {
    QString name;
    TClientDataSet *dataSet = nullptr;
};

// The data module: every dataset of one declaration, for the whole run.
class TdmTaxreturn : public QObject
{
    Q_OBJECT
public:
    explicit TdmTaxreturn(QObject *parent = nullptr);

    // The one instance of the run (created at start-up, before any window).
    static TdmTaxreturn &instance();

    TClientDataSet qEstate;
    TClientDataSet qVersion;
    TClientDataSet qRepair;
    TClientDataSet qExemptCalculate;
    TClientDataSet qOwnerFilterdPostCode;
    TClientDataSet qOwnerInfo;
    TClientDataSet qTempOwnerInfo;
    TClientDataSet qLoadExmpt;
    TClientDataSet qFilterOwnerTemp;
    TClientDataSet qFilterForExmpt;
    TClientDataSet qFilterRowIdn;
    TClientDataSet qRepairOwnerInfo;
    TClientDataSet qFilterHand;

    TDataSource ds_Estate{QStringLiteral("ds_Estate"), &qEstate};
    TDataSource ds_OwnerInfo{QStringLiteral("ds_OwnerInfo"), &qOwnerInfo};
    TDataSource ds_TempOwnerInfo{QStringLiteral("ds_TempOwnerInfo"), &qTempOwnerInfo};
    TDataSource ds_OwnerFilterdPostCode{QStringLiteral("ds_OwnerFilterdPostCode"), &qOwnerFilterdPostCode};
    TDataSource ds_exmpt{QStringLiteral("ds_exmpt"), &qExemptCalculate};
    TDataSource ds_qLoadExmpt{QStringLiteral("ds_qLoadExmpt"), nullptr};

    // All thirteen, in the order of the module.
    QList<TClientDataSet *> dataSets();
    TClientDataSet *dataSet(QStringView name);

    // After-insert rules, public so that the CLI and tests can apply them to loose datasets.
    static void estateAfterInsert(TClientDataSet &ds);
    static void versionAfterInsert(TClientDataSet &ds);
    static void ownerAfterInsert(TClientDataSet &ds);
    static void exemptCalculateAfterInsert(TClientDataSet &ds);

private:
    void setUpOwnerInfo();
    void setUpOwnerFilterdPostCode();
    void setUpExemptCalculate();
    void setUpFilterHand();
};

// Filters of the module, as predicates. A comparison with a null field is false.
namespace TaxreturnFilters {
RecordFilter rowIdns(qint64 rowIdns);                     // " RowIdns =" + id
RecordFilter notAreaExemptionCandidates();                // " OwnerStateUserType<>0 or OwnerStateUseType<>0 or IRentType <>0 "
RecordFilter postNumber(const QString &postNumber);       // "OwnerPostNumber=" + code
RecordFilter postNumberNotDuplicate(const QString &postNumber);  // ... " and FlagPostNumber=False"
}
