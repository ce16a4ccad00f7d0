/*
 * Implements an in-memory table with a cursor, edit states, filtering, index ordering and cached
 * totals. Records sit in m_records in insertion order, each paired with an id in m_recordIds taken
 * from the ever-increasing m_nextId. The cursor is that id, so it survives reordering and
 * deletions. Readers go through m_view, the storage indexes that pass the filter sorted by the
 * index fields, rebuilt lazily by rebuildView when m_viewDirty is set; invalidate marks both the
 * view and every total dirty. Edit and Insert end with post or cancel, and each navigation method
 * posts a pending edit first.
 */
#include "data/TClientDataSet.h"

#include <algorithm>
#include <cmath>

// Goes through field(), so an unknown name stops the program.
const QVariant &RecordRef::value(QStringView name) const
{
    return m_values[m_ds.field(name)];
}

// The name map is filled once; m_defs is not reassigned afterwards, which is why loadContents
// refuses any other layout.
TClientDataSet::TClientDataSet(const QString &name, FieldDefs defs, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_defs(std::move(defs))
{
    setObjectName(name);
    for (int i = 0; i < m_defs.size(); ++i)
        m_fieldIndex.insert(m_defs[i].name, i);
}

int TClientDataSet::fieldIndex(QStringView name) const
{
    // -1 for an unknown name.
    return m_fieldIndex.value(name.toString(), -1);
}

int TClientDataSet::field(QStringView name) const
{
    const int i = fieldIndex(name);
    // A misspelt name in the program would otherwise read as an empty field and write nowhere,
    // in every build; names from outside are looked up with fieldIndex.
    if (i < 0)
        qFatal("dataset %s has no field \"%s\"", qPrintable(m_name), qPrintable(name.toString()));
    return i;
}

// Opens on whatever records are held and puts the cursor on the first visible one.
void TClientDataSet::open()
{
    if (active())
        return;
    m_state = State::Browse;
    invalidate();
    first();
    Q_EMIT stateChanged();
}

// Drops every record and resets the auto-increment counter to 1; m_nextId keeps running, so old
// ids are not issued again.
void TClientDataSet::close()
{
    if (!active())
        return;
    m_state = State::Inactive;
    m_records.clear();
    m_recordIds.clear();
    m_nextAutoInc = 1;
    m_currentId = 0;
    invalidate();
    Q_EMIT stateChanged();
    Q_EMIT contentsChanged();
}

// Converts to the storage form of the field; a value that does not convert becomes null. Example:
// "12a" for an Integer field gives null, and "hello" for a String of size 3 gives "hel".
QVariant TClientDataSet::coerce(const FieldDef &def, const QVariant &value)
{
    if (!value.isValid())
        return {};
    switch (def.type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc: {
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case FieldType::Float: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case FieldType::Boolean: return QVariant(value.toBool());
    case FieldType::String: {
        QString s = value.toString();
        if (def.size > 0 && s.size() > def.size)
            s.truncate(def.size);
        return QVariant(s);
    }
    }
    return {};
}

// On an empty dataset this appends instead, so there is a record to edit; the backup starts empty
// for each edit session.
bool TClientDataSet::edit()
{
    if (!active())
        return false;
    if (m_state == State::Edit || m_state == State::Insert)
        return true;
    if (isEmpty())
        return append();
    m_backup.clear();
    m_state = State::Edit;
    Q_EMIT stateChanged();
    return true;
}

bool TClientDataSet::append()
{
    if (!active())
        return false;
    // A pending edit is posted first, so at most one record is unposted.
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    RecordValues values(m_defs.size());
    for (int i = 0; i < m_defs.size(); ++i) {
        // Each AutoInc field takes the next counter value: two such fields with the counter at 5
        // get 5 and 6, leaving 7.
        if (m_defs[i].type == FieldType::AutoInc)
            values[i] = QVariant(m_nextAutoInc++);
    }
    // The record goes to the end of storage; its place in the view is settled by the next rebuild.
    m_records.push_back(std::move(values));
    m_recordIds.push_back(m_nextId);
    m_currentId = m_nextId++;
    m_state = State::Insert;
    invalidate();
    m_eof = m_bof = false;
    Q_EMIT stateChanged();
    Q_EMIT contentsChanged();
    // The hook runs in Insert state, so it can set defaults with setValue.
    if (m_afterInsert)
        m_afterInsert(*this);
    return true;
}

bool TClientDataSet::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return false;
    m_state = State::Browse;
    m_backup.clear();
    // Values are checked for the order and the totals as they are set; posting only decides
    // whether a filtered record stays visible.
    if (m_filtered)
        invalidate();
    // A posted record that no longer passes the filter leaves the view: move to a visible one.
    if (recNo() == 0) {
        rebuildView();
        moveToStorage(m_view.empty() ? -1 : m_view.front());
        // An empty view leaves both end flags set.
        m_eof = m_bof = m_view.empty();
    }
    Q_EMIT stateChanged();
    Q_EMIT contentsChanged();
    return true;
}

// In Insert the new record is removed entirely and in Edit the saved values are restored; in
// Browse only stateChanged is emitted.
void TClientDataSet::cancel()
{
    if (m_state == State::Insert) {
        const int s = currentStorage();
        m_state = State::Browse;
        if (s >= 0) {
            m_records.erase(m_records.begin() + s);
            m_recordIds.erase(m_recordIds.begin() + s);
        }
        invalidate();
        first();
        Q_EMIT contentsChanged();
    } else if (m_state == State::Edit) {
        RecordValues &record = m_records[currentStorage()];
        // Replayed newest first, so a field set several times ends with its value from before the
        // edit. Example: 1 → 2 → 3 leaves backup (f,1),(f,2); the reverse replay writes 2, then 1.
        for (auto it = m_backup.crbegin(); it != m_backup.crend(); ++it)
            record[it->first] = it->second;
        m_backup.clear();
        m_state = State::Browse;
        invalidate();
        Q_EMIT contentsChanged();
    }
    Q_EMIT stateChanged();
}

bool TClientDataSet::deleteRecord()
{
    if (!active() || isEmpty())
        return false;
    // Deleting an unposted insert is the same as cancelling it.
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    // Brought up to date so the position is measured in what the user sees.
    rebuildView();
    const int pos = recNo() - 1;
    const int s = currentStorage();
    m_records.erase(m_records.begin() + s);
    m_recordIds.erase(m_recordIds.begin() + s);
    m_state = State::Browse;
    invalidate();
    rebuildView();
    if (m_view.empty()) {
        m_currentId = 0;
        m_eof = m_bof = true;
    } else {
        // Keeps the same position, or the new last one: deleting position 3 of 3 lands on position
        // 2.
        moveToStorage(m_view[std::min<size_t>(pos, m_view.size() - 1)]);
    }
    Q_EMIT stateChanged();
    Q_EMIT contentsChanged();
    Q_EMIT afterScroll();
    return true;
}

// Unlike close, the dataset stays active and the auto-increment counter keeps its value.
void TClientDataSet::emptyDataSet()
{
    if (!active())
        return;
    m_records.clear();
    m_recordIds.clear();
    m_currentId = 0;
    m_state = State::Browse;
    invalidate();
    m_eof = m_bof = true;
    Q_EMIT stateChanged();
    Q_EMIT contentsChanged();
}

int TClientDataSet::recordCount() const
{
    if (!active())
        return 0;
    rebuildView();
    return int(m_view.size());
}

// Storage index of the cursor's id, or -1 when there is no current record or it was removed.
int TClientDataSet::currentStorage() const
{
    if (m_currentId == 0)
        return -1;
    // The last record is the common case right after an append.
    if (!m_recordIds.empty() && m_recordIds.back() == m_currentId)
        return int(m_recordIds.size()) - 1;
    const auto it = std::find(m_recordIds.begin(), m_recordIds.end(), m_currentId);
    return it == m_recordIds.end() ? -1 : int(it - m_recordIds.begin());
}

// 1-based place in the view; 0 when inactive, with no current record or when that record is
// filtered out.
int TClientDataSet::recNo() const
{
    if (!active())
        return 0;
    rebuildView();
    const int s = currentStorage();
    const auto it = std::find(m_view.begin(), m_view.end(), s);
    return it == m_view.end() ? 0 : int(it - m_view.begin()) + 1;
}

void TClientDataSet::moveToStorage(int storageIndex)
{
    // Storage index -1 is stored as id 0, meaning no current record.
    m_currentId = storageIndex >= 0 ? m_recordIds[storageIndex] : 0;
}

bool TClientDataSet::setRecNo(int recNo)
{
    if (!active())
        return false;
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    rebuildView();
    if (recNo < 1 || recNo > int(m_view.size()))
        return false;
    moveToStorage(m_view[recNo - 1]);
    m_eof = m_bof = false;
    Q_EMIT afterScroll();
    return true;
}

void TClientDataSet::first()
{
    if (!active())
        return;
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    rebuildView();
    m_bof = true;
    m_eof = m_view.empty();
    moveToStorage(m_view.empty() ? -1 : m_view.front());
    Q_EMIT afterScroll();
}

void TClientDataSet::last()
{
    if (!active())
        return;
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    rebuildView();
    m_eof = true;
    m_bof = m_view.empty();
    moveToStorage(m_view.empty() ? -1 : m_view.back());
    Q_EMIT afterScroll();
}

void TClientDataSet::next()
{
    if (!active())
        return;
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    // recNo() rebuilds the view, so m_view is current, and its 1-based pos indexes the next record
    // directly. A cursor outside the view (pos 0) moves to the first record; at the last one only
    // EOF is set.
    const int pos = recNo();
    m_bof = false;
    if (pos >= int(m_view.size())) {
        m_eof = true;
        return;
    }
    moveToStorage(m_view[pos]);
    m_eof = false;
    Q_EMIT afterScroll();
}

void TClientDataSet::prior()
{
    if (!active())
        return;
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    // The previous record is m_view[pos - 2]; at the first record or outside the view only BOF is
    // set.
    const int pos = recNo();
    m_eof = false;
    if (pos <= 1) {
        m_bof = true;
        return;
    }
    moveToStorage(m_view[pos - 2]);
    m_bof = false;
    Q_EMIT afterScroll();
}

bool TClientDataSet::locate(QStringView fieldName, const QVariant &value)
{
    const int f = fieldIndex(fieldName);
    if (f < 0 || !active())
        return false;
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    rebuildView();
    // The search value is coerced like a stored one, so "7" finds the integer 7; a null value
    // finds the first null.
    const QVariant wanted = coerce(m_defs[f], value);
    for (size_t i = 0; i < m_view.size(); ++i) {
        const QVariant &v = m_records[m_view[i]][f];
        if (v.isValid() == wanted.isValid() && (!v.isValid() || v == wanted)) {
            moveToStorage(m_view[i]);
            m_eof = m_bof = false;
            Q_EMIT afterScroll();
            return true;
        }
    }
    return false;
}

// Gives the n-th visible record without moving the cursor; the pointer lasts only until storage
// changes.
const RecordValues *TClientDataSet::viewRecord(int recNo) const
{
    if (!active())
        return nullptr;
    rebuildView();
    if (recNo < 1 || recNo > int(m_view.size()))
        return nullptr;
    return &m_records[m_view[recNo - 1]];
}

// Reads the current record directly in any state; null when there is none or the index is out of
// range.
QVariant TClientDataSet::value(int field) const
{
    const int s = currentStorage();
    if (s < 0 || field < 0 || field >= m_defs.size())
        return {};
    return m_records[s][field];
}

QString TClientDataSet::asString(QStringView name) const
{
    const int f = field(name);
    const QVariant v = value(f);
    if (!v.isValid())
        return {};
    // Up to 15 significant digits, so 0.1 prints as "0.1".
    if (m_defs[f].type == FieldType::Float)
        return QString::number(v.toDouble(), 'g', 15);
    if (m_defs[f].type == FieldType::Boolean)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

qint64 TClientDataSet::asInteger(QStringView name) const
{
    // Doubles are rounded half away from zero: 2.5 gives 3 and -2.5 gives -3.
    const QVariant v = value(name);
    if (v.typeId() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    return v.toLongLong();
}

double TClientDataSet::asFloat(QStringView name) const
{
    return value(name).toDouble();
}

bool TClientDataSet::asBoolean(QStringView name) const
{
    return value(name).toBool();
}

bool TClientDataSet::setValue(int field, const QVariant &value)
{
    // Values can be set only in Edit or Insert; setting the value already held returns true
    // without touching the backup, totals or view.
    if (m_state != State::Edit && m_state != State::Insert)
        return false;
    const int s = currentStorage();
    if (s < 0 || field < 0 || field >= m_defs.size())
        return false;
    QVariant v = coerce(m_defs[field], value);
    QVariant &slot = m_records[s][field];
    if (slot.isValid() == v.isValid() && slot == v)
        return true;
    // Keep the old value for cancel(), field by field: copying the whole record on every
    // edit would cost more than the edit.
    if (m_state == State::Edit)
        m_backup.append({field, slot});
    slot = std::move(v);
    // Only the totals over this field are stale; the order only when it is a key.
    for (int a = 0; a < m_aggregateFields.size(); ++a) {
        if (m_aggregateFields[a] == field)
            m_aggregateStale[a] = true;
    }
    // When filtered, any change may alter what passes, so the view is rebuilt.
    if (m_filtered || m_indexKeys.contains(field))
        m_viewDirty = true;
    Q_EMIT fieldChanged(field);
    return true;
}

void TClientDataSet::setIndexFieldNames(const QStringList &fields)
{
    m_indexFields = fields;
    m_indexKeys.clear();
    for (const QString &f : fields) {
        // Unknown names stay in m_indexFields but are no sort key.
        const int i = fieldIndex(f);
        if (i >= 0)
            m_indexKeys << i;
    }
    invalidate();
    Q_EMIT contentsChanged();
}

// Only registers the index; setIndexName applies it.
void TClientDataSet::addIndex(const QString &name, const QStringList &fields)
{
    m_indexes.insert(name, fields);
}

// An empty name clears the ordering; an unknown name leaves it as it is and returns false.
bool TClientDataSet::setIndexName(const QString &name)
{
    if (name.isEmpty()) {
        setIndexFieldNames({});
        return true;
    }
    if (!m_indexes.contains(name))
        return false;
    setIndexFieldNames(m_indexes.value(name));
    return true;
}

// Applies only while filtered is set; an active dataset moves to its first visible record.
void TClientDataSet::setFilter(RecordFilter filter)
{
    m_filter = std::move(filter);
    invalidate();
    if (active())
        first();
    Q_EMIT contentsChanged();
}

void TClientDataSet::setFiltered(bool filtered)
{
    m_filtered = filtered;
    invalidate();
    if (active())
        first();
    Q_EMIT contentsChanged();
}

void TClientDataSet::addAggregate(const AggregateDef &def)
{
    m_aggregates.append(def);
    // Resolved once; -1 for an unknown field, which makes the total null.
    m_aggregateFields.append(fieldIndex(def.field));
    m_aggregateStale.append(true);
    m_aggregateCache.append(QVariant());
    m_aggregatesDirty = true;
}

QVariant TClientDataSet::aggregate(QStringView name) const
{
    for (int i = 0; i < m_aggregates.size(); ++i) {
        if (m_aggregates[i].name == name)
            return aggregateAt(i);
    }
    return {};
}

QVariant TClientDataSet::aggregateAt(int position) const
{
    // Null when the position is out of range, the dataset is inactive or totals are switched off.
    if (position < 0 || position >= m_aggregates.size() || !active() || !m_aggregatesActive)
        return {};
    rebuildView();
    if (m_aggregatesDirty) {
        // A rebuilt or invalidated view may hold other records, so every total becomes stale.
        m_aggregateStale.fill(true);
        m_aggregatesDirty = false;
    }
    // Each total is summed when it is read while stale, not all of them on every change.
    if (m_aggregateStale[position]) {
        const AggregateDef &def = m_aggregates[position];
        const int f = m_aggregateFields[position];
        QVariant result;
        if (def.active && f >= 0) {
            if (def.kind == AggregateKind::Count) {
                qint64 n = 0;
                for (int s : m_view)
                    n += m_records[s][f].isValid() ? 1 : 0;
                // Counts non-null values, but an empty view gives null rather than 0.
                result = m_view.empty() ? QVariant() : QVariant(n);
            } else {
                // Extended precision keeps the sum of many rial amounts exact.
                long double sum = 0;
                bool any = false;
                for (int s : m_view) {
                    const QVariant &v = m_records[s][f];
                    if (v.isValid()) {
                        sum += static_cast<long double>(v.toDouble());
                        any = true;
                    }
                }
                // A sum with no non-null value is null.
                result = any ? QVariant(static_cast<double>(sum)) : QVariant();
            }
        }
        m_aggregateCache[position] = result;
        m_aggregateStale[position] = false;
    }
    return m_aggregateCache[position];
}

// Replaces every record at once; a different layout or a record without one value per field
// changes nothing. Each record gets a fresh id.
bool TClientDataSet::loadContents(const FieldDefs &defs, std::vector<RecordValues> records, qint64 nextAutoInc)
{
    if (defs != m_defs)
        return false;
    for (const RecordValues &r : records) {
        if (r.size() != m_defs.size())
            return false;
    }
    m_records = std::move(records);
    m_recordIds.clear();
    for (size_t i = 0; i < m_records.size(); ++i)
        m_recordIds.push_back(m_nextId++);
    m_nextAutoInc = nextAutoInc;
    m_state = State::Browse;
    invalidate();
    first();
    Q_EMIT stateChanged();
    Q_EMIT contentsChanged();
    return true;
}

void TClientDataSet::invalidate()
{
    m_viewDirty = true;
    m_aggregatesDirty = true;
}

namespace {

// Nulls come first; the type of a picks the comparison: strings by QString::compare
// (case-sensitive), doubles numerically, anything else as 64-bit integers.
int compareValues(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    if (a.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString());
    if (a.typeId() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const qlonglong x = a.toLongLong(), y = b.toLongLong();
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

// Const because the view is a cache. The stable sort keeps records with equal keys in storage
// order.
void TClientDataSet::rebuildView() const
{
    if (!m_viewDirty)
        return;
    m_view.clear();
    m_view.reserve(m_records.size());
    const int current = currentStorage();
    const bool editing = m_state == State::Edit || m_state == State::Insert;
    for (size_t s = 0; s < m_records.size(); ++s) {
        // The record being edited stays visible until it is posted.
        if (m_filtered && m_filter && !(editing && int(s) == current) && !m_filter(RecordRef(*this, m_records[s])))
            continue;
        m_view.push_back(int(s));
    }
    if (!m_indexKeys.isEmpty()) {
        std::stable_sort(m_view.begin(), m_view.end(), [&](int x, int y) {
            for (int k : m_indexKeys) {
                const int c = compareValues(m_records[x][k], m_records[y][k]);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }
    m_viewDirty = false;
    // The view may now hold other records, so the totals are marked dirty.
    m_aggregatesDirty = true;
}
