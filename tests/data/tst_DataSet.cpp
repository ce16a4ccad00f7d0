#include "data/TdmTaxreturn.h"

#include <QtTest>

class tst_DataSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void estateAfterInsert();
};

void tst_DataSet::estateAfterInsert()
{
    TdmTaxreturn dm;
    dm.qEstate.open();
    QVERIFY(dm.qEstate.edit());
    QCOMPARE(dm.qEstate.recordCount(), 1);
}

QTEST_GUILESS_MAIN(tst_DataSet)
#include "tst_DataSet.moc"
