/*
 * Copies the current estate record and every owner row out of two datasets into plain variant
 * lists, each table keeping its field definitions and a name-to-column index, so the sheets read
 * values by field name and never touch a dataset. take fills the copy. text and code read the
 * estate record, while ownerText and ownerCode read one owner row. amount and ownerAmount pass
 * that text through PrintedAmount. Each reader returns empty or nullopt for an unknown field, a
 * column past the stored values or a row out of range.
 */
#include "report/DeclarationSnapshot.h"

#include "data/DeclarationLayouts.h"
#include "data/TdmTaxreturn.h"
#include "report/PrintedAmount.h"

#include <algorithm>

// A default snapshot has the declared layouts but no values, so every reader returns empty or
// nullopt.
DeclarationSnapshot::DeclarationSnapshot()
{
    m_estateTable.setDefs(DeclarationLayouts::estateFields());
    m_ownerTable.setDefs(DeclarationLayouts::ownerFields());
}

// Rebuilds the name index from scratch. With two columns of the same name the later column wins,
// since insert replaces the earlier entry.
void DeclarationSnapshot::Table::setDefs(const FieldDefs &d)
{
    defs = d;
    index.clear();
    for (int i = 0; i < defs.size(); ++i)
        index.insert(defs[i].name, i);
}

DeclarationSnapshot DeclarationSnapshot::take(const TdmTaxreturn &dm)
{
    return take(dm.qEstate, dm.qOwnerInfo);
}

// The definitions are taken from the datasets themselves and replace the layouts the constructor
// set.
DeclarationSnapshot DeclarationSnapshot::take(const TClientDataSet &estate, const TClientDataSet &owners)
{
    DeclarationSnapshot s;
    s.m_estateTable.setDefs(estate.fieldDefs());
    s.m_ownerTable.setDefs(owners.fieldDefs());
    // Only the current record's fields are copied. An inactive or empty dataset leaves m_estate
    // empty, so every estate read returns empty.
    if (estate.active() && !estate.isEmpty()) {
        s.m_estate.reserve(estate.fieldCount());
        for (int f = 0; f < estate.fieldCount(); ++f)
            s.m_estate.append(estate.value(f));
    }
    if (owners.active()) {
        s.m_owners.assign(owners.records().begin(), owners.records().end());
        // Rows are printed in the order they were entered, whatever index the form left set.
        const int id = s.m_ownerTable.find(u"RowIdns");
        if (id >= 0) {
            // Rows with a null RowIdns go after every numbered row, and the stable sort keeps
            // entry order among equal ids and among nulls. For example, ids 5, null, 2 come out as
            // 2, 5, null.
            std::stable_sort(s.m_owners.begin(), s.m_owners.end(), [id](const auto &a, const auto &b) {
                const bool an = !a.value(id).isValid(), bn = !b.value(id).isValid();
                if (an || bn)
                    return !an && bn;
                return a.value(id).toLongLong() < b.value(id).toLongLong();
            });
        }
    }
    return s;
}

QString DeclarationSnapshot::valueText(const FieldDef &def, const QVariant &v)
{
    if (!v.isValid())
        return {};
    switch (def.type) {
    // Fifteen significant digits print 1500000.0 as "1500000", not "1.5e+06". A Boolean always
    // reads as empty.
    case FieldType::Float: return QString::number(v.toDouble(), 'g', 15);
    case FieldType::Boolean: return {};
    default: return v.toString();
    }
}

std::optional<qint64> DeclarationSnapshot::valueCode(const FieldDef &def, const QVariant &v)
{
    if (!v.isValid())
        return std::nullopt;
    if (isIntegerType(def.type))
        return v.toLongLong();
    // Other types are parsed from their trimmed text, so " 12 " gives 12, while "1.5" and "" give
    // nullopt.
    bool ok = false;
    const QString t = v.toString().trimmed();
    const qint64 n = t.toLongLong(&ok);
    if (ok)
        return n;
    return std::nullopt;
}

QString DeclarationSnapshot::text(QStringView field) const
{
    const int f = m_estateTable.find(field);
    if (f < 0 || f >= m_estate.size())
        return {};
    return valueText(m_estateTable.defs[f], m_estate[f]);
}

std::optional<qint64> DeclarationSnapshot::code(QStringView field) const
{
    const int f = m_estateTable.find(field);
    if (f < 0 || f >= m_estate.size())
        return std::nullopt;
    return valueCode(m_estateTable.defs[f], m_estate[f]);
}

QString DeclarationSnapshot::ownerText(int row, QStringView field) const
{
    const int f = m_ownerTable.find(field);
    // The column check also covers an owner row with fewer values than the table has definitions.
    if (row < 0 || row >= ownerCount() || f < 0 || f >= m_owners[row].size())
        return {};
    return valueText(m_ownerTable.defs[f], m_owners[row][f]);
}

std::optional<qint64> DeclarationSnapshot::ownerCode(int row, QStringView field) const
{
    const int f = m_ownerTable.find(field);
    if (row < 0 || row >= ownerCount() || f < 0 || f >= m_owners[row].size())
        return std::nullopt;
    return valueCode(m_ownerTable.defs[f], m_owners[row][f]);
}

// The amount is formatted from valueText's output, so a Float arrives as its 15-digit text.
QString DeclarationSnapshot::amount(QStringView field) const
{
    return PrintedAmount::text(text(field));
}

QString DeclarationSnapshot::ownerAmount(int row, QStringView field) const
{
    return PrintedAmount::text(ownerText(row, field));
}
