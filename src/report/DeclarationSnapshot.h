#pragma once

#include "data/FieldDef.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class TClientDataSet;
class TdmTaxreturn;

// A read-only copy of what the printed declaration shows: the current declaration record and
// every property row. The report works on this copy only, so printing can neither move a
// cursor nor change a value of the datasets it was taken from.
class DeclarationSnapshot
{
public:
    DeclarationSnapshot();
    static DeclarationSnapshot take(const TdmTaxreturn &dm);
    static DeclarationSnapshot take(const TClientDataSet &estate, const TClientDataSet &owners);

    // The declaration record (fields of qEstate). An unknown field or a null value reads as "".
    QString text(QStringView field) const;
    // A coded field read as an integer; nullopt when null, empty or not a number.
    std::optional<qint64> code(QStringView field) const;
    // The text trimmed of blanks at both ends (trace codes, flags).
    QString trimmed(QStringView field) const { return text(field).trimmed(); }
    // An amount as the sheets print it (see PrintedAmount): grouped, empty when zero.
    QString amount(QStringView field) const;

    int ownerCount() const { return int(m_owners.size()); }
    QString ownerText(int row, QStringView field) const;
    std::optional<qint64> ownerCode(int row, QStringView field) const;
    QString ownerAmount(int row, QStringView field) const;

    // Rules shared by the sheets.
    bool isSent() const { return !trimmed(u"TraceCode").isEmpty(); }
    bool isSignedSend() const { return code(u"SignFlag") == 1; }

private:
    struct Table {
        FieldDefs defs;
        QHash<QString, int> index;
        void setDefs(const FieldDefs &d);
        int find(QStringView name) const { return index.value(name.toString(), -1); }
    };
    static QString valueText(const FieldDef &def, const QVariant &v);
    static std::optional<qint64> valueCode(const FieldDef &def, const QVariant &v);

    Table m_estateTable;
    QList<QVariant> m_estate;
    Table m_ownerTable;
    std::vector<QList<QVariant>> m_owners;
};
