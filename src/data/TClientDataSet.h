#pragma once

#include "data/FieldDef.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QVariant>

#include <functional>
#include <vector>

// One record's values in field order; an invalid QVariant is null (distinct from "").
using RecordValues = QList<QVariant>;

// Read access to one record, handed to filter predicates.
class RecordRef
{
public:
    RecordRef(const class TClientDataSet &ds, const RecordValues &values)
        : m_ds(ds)
        , m_values(values)
    {
    }
    const QVariant &value(int field) const { return m_values[field]; }
    const QVariant &value(QStringView name) const;
    bool isNull(QStringView name) const { return !value(name).isValid(); }

private:
    const TClientDataSet &m_ds;
    const RecordValues &m_values;
};

using RecordFilter = std::function<bool(const RecordRef &)>;

enum class AggregateKind { Sum, Count };

struct AggregateDef {
    QString name;
    AggregateKind kind = AggregateKind::Sum;
    QString field;
    bool active = true;
};

// An in-memory table of typed records with a cursor, the engine behind every declaration
// dataset: edit/append/post/delete with an after-insert rule, ordering by a field list,
// filtering by predicate, and sums and counts over the visible records.
class TClientDataSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    TClientDataSet(const QString &name, FieldDefs defs, QObject *parent = nullptr);

    const QString &name() const { return m_name; }
    const FieldDefs &fieldDefs() const { return m_defs; }
    int fieldCount() const { return int(m_defs.size()); }
    int fieldIndex(QStringView name) const; // -1 when unknown
    int field(QStringView name) const; // ends the program when the field does not exist

    // Lifecycle. close() discards the records, as an unsaved client dataset does.
    void open();
    void close();
    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // Editing. edit() on an empty dataset appends the first record (firing the after-insert rule).
    bool edit();
    bool append();
    bool post();
    void cancel();
    bool deleteRecord();
    void emptyDataSet();
    void setAfterInsert(std::function<void(TClientDataSet &)> rule) { m_afterInsert = std::move(rule); }

    // Cursor over the visible records (filtered, ordered).
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const; // 1-based; 0 when empty
    bool setRecNo(int recNo);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool locate(QStringView fieldName, const QVariant &value);
    // The record at a 1-based position of the visible records, read without moving the
    // cursor (grids draw every row this way); nullptr outside 1..recordCount().
    const RecordValues *viewRecord(int recNo) const;

    // Current record's fields. Reading a null gives "" / 0 / false through the as... accessors.
    QVariant value(int field) const;
    QVariant value(QStringView name) const { return value(this->field(name)); }
    bool isNull(int field) const { return !value(field).isValid(); }
    bool isNull(QStringView name) const { return isNull(field(name)); }
    QString asString(QStringView name) const;
    qint64 asInteger(QStringView name) const;
    double asFloat(QStringView name) const;
    bool asBoolean(QStringView name) const;
    // Writing needs Edit or Insert state; returns false otherwise. Texts longer than their
    // field are cut to its size, as the stored record can hold no more.
    bool setValue(int field, const QVariant &value);
    bool setValue(QStringView name, const QVariant &value) { return setValue(field(name), value); }
    bool setNull(QStringView name) { return setValue(name, QVariant()); }

    // Ordering and filtering of the visible records.
    void setIndexFieldNames(const QStringList &fields);
    QStringList indexFieldNames() const { return m_indexFields; }
    void addIndex(const QString &name, const QStringList &fields);
    bool setIndexName(const QString &name);
    void setFilter(RecordFilter filter);
    void setFiltered(bool filtered);
    bool filtered() const { return m_filtered; }

    // Totals over the visible records; null over no record or when the field is null throughout.
    void addAggregate(const AggregateDef &def);
    void setAggregatesActive(bool active) { m_aggregatesActive = active; }
    bool aggregatesActive() const { return m_aggregatesActive; }
    int aggregateCount() const { return int(m_aggregates.size()); }
    const AggregateDef &aggregateDef(int position) const { return m_aggregates[position]; }
    QVariant aggregate(QStringView name) const;
    QVariant aggregateAt(int position) const;

    // Whole-content access for the data packet: every stored record, regardless of filter.
    const std::vector<RecordValues> &records() const { return m_records; }
    qint64 nextAutoInc() const { return m_nextAutoInc; }
    // Replaces the contents and opens the dataset. False when the layout differs.
    bool loadContents(const FieldDefs &defs, std::vector<RecordValues> records, qint64 nextAutoInc);
    static QVariant coerce(const FieldDef &def, const QVariant &value);

Q_SIGNALS:
    void stateChanged();
    void fieldChanged(int field);
    void afterScroll();
    void contentsChanged(); // records added, removed, re-read, reordered or re-filtered

private:
    void rebuildView() const;
    void invalidate();
    int currentStorage() const;
    void moveToStorage(int storageIndex);

    QString m_name;
    FieldDefs m_defs;
    QHash<QString, int> m_fieldIndex;
    State m_state = State::Inactive;
    std::vector<RecordValues> m_records;
    std::vector<quint64> m_recordIds; // stable identity of each stored record
    quint64 m_nextId = 1;
    qint64 m_nextAutoInc = 1;
    QList<std::pair<int, QVariant>> m_backup; // old values of the fields changed in this edit
    quint64 m_currentId = 0;
    bool m_eof = true;
    bool m_bof = true;
    std::function<void(TClientDataSet &)> m_afterInsert;

    QStringList m_indexFields;
    QHash<QString, QStringList> m_indexes;
    RecordFilter m_filter;
    bool m_filtered = false;
    QList<AggregateDef> m_aggregates;
    bool m_aggregatesActive = true;

    mutable bool m_viewDirty = true;
    mutable std::vector<int> m_view; // storage indexes of the visible records, in order
    QList<int> m_aggregateFields; // field index of each total
    QList<int> m_indexKeys; // field indexes of the order
    mutable QList<QVariant> m_aggregateCache;
    mutable QList<bool> m_aggregateStale;
    mutable bool m_aggregatesDirty = true;
};
