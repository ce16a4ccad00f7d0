#pragma once

#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QVariant>

// Writes test declarations into a taxpayer folder the way the program stores them: the
// declaration record with its defaults and the given fields, and a property-rows file whose
// first row (FId 1) carries the given trace code.
struct TestDeclaration {
    QString name; // file name N, e.g. "1001234.TST"
    QMap<QString, QVariant> fields; // fields of qEstate; an invalid QVariant writes null
    QString ownerTraceCode; // TraceCode of the property row FId 1
    bool writeOwnerFile = true;
};

inline QMap<QString, QVariant> taxpayerFields(const QString &code, const QString &postal, const QString &traceCode = {})
{
    return {{QStringLiteral("NationalCode"), code}, {QStringLiteral("TaxPayerFirstName"), QStringLiteral("مريم")},
        {QStringLiteral("TaxPayerLastName"), QStringLiteral("کاظمي")}, {QStringLiteral("WorkPlacePostCode1"), postal},
        {QStringLiteral("TraceCode"), traceCode}, {QStringLiteral("EdareKolCode"), 52},
        {QStringLiteral("PrintType"), 1}, {QStringLiteral("ToDate"), QStringLiteral("1397/12/29")}};
}

inline bool writeDeclaration(const QString &folder, const TestDeclaration &d)
{
    QDir().mkpath(folder);
    const auto &client = TClientEncryptDecrypt::instance();
    TdmTaxreturn dm;
    dm.qEstate.open();
    dm.qEstate.edit();
    for (auto it = d.fields.cbegin(); it != d.fields.cend(); ++it)
        dm.qEstate.setValue(it.key(), it.value());
    dm.qEstate.post();
    if (!client.SaveDataSetToFile(dm.qEstate, QDir(folder).filePath(d.name)))
        return false;
    if (!d.writeOwnerFile)
        return true;
    dm.qOwnerInfo.open();
    dm.qOwnerInfo.edit();
    dm.qOwnerInfo.setValue(u"FId", 1);
    dm.qOwnerInfo.setValue(u"TraceCode", d.ownerTraceCode);
    dm.qOwnerInfo.post();
    return client.SaveDataSetToFile(dm.qOwnerInfo, QDir(folder).filePath(QStringLiteral("MK") + d.name));
}

inline bool writeRawFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
