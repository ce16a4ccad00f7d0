/*
 * Splits an area cap across the eligible rows of the owner working copy and writes each row's
 * exempt rent back. exclusion() decides eligibility. Eligible rows are split by whether their city
 * is TehranCityCode, ordered by Priority and passed to AllocateAreaExemption. That function grants
 * full rent while the cap lasts, a pro-rata share to the row that crosses it, and nothing
 * afterwards. Other helpers blank the exemption fields of rows with non-zero types and fill per
 * city-and-postcode rent sums and counts. Each writer works through a WorkingRecords copy and ends
 * with commit().
 */
#include "entry/AreaExemption.h"

#include "common/AmountText.h"
#include "common/TaxFormulas.h"
#include "entry/WorkingCopy.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

QList<long double> AllocateAreaExemption(
    const QList<AreaExemptionRow> &rows, long double cap, QList<long double> *metres)
{
    QList<long double> out;
    out.reserve(rows.size());
    // R is the cap area still unused and U the area already counted against the cap. The first row
    // with an area sets both.
    long double remaining = 0; // R
    long double used = 0; // U
    bool first = true;
    for (const AreaExemptionRow &row : rows) {
        // The area is rounded before any comparison, and the rounded value is what counts against
        // the cap.
        const long double area = RoundHalfEven(row.area);
        if (area <= 0) {
            // A row without an area cannot be measured against the cap: it takes nothing
            // and leaves the cap to the others.
            out.append(0);
            if (metres)
                metres->append(0);
            continue;
        }
        long double e = 0;
        const long double usedBefore = first ? 0 : used;
        // The first row with an area takes its full rent if it fits under the cap. Otherwise its
        // rent is scaled by cap/area: cap 150, area 200 and rent 1000 give 750, and the whole cap
        // is used.
        if (first) {
            first = false;
            if (cap >= area) {
                e = row.rent;
                remaining = cap - area;
                used = area;
            } else {
                e = row.rent * cap / area;
                remaining = 0;
                used = cap;
            }
        } else if (remaining < area) {
            e = row.rent * (cap - used) / area;
            used += remaining;
            remaining = 0;
        } else {
            e = row.rent;
            remaining = std::max<long double>(remaining - area, 0);
            used += area;
        }
        out.append(e);
        // The metres entry is the growth of used across this row, which is the part of the cap it
        // consumed.
        if (metres)
            metres->append(used - usedBefore);
    }
    return out;
}

// Linear search by RowIdns. It returns nullptr when no share has the id, and the first match when
// ids repeat.
const AreaShare *AreaAllocation::find(qint64 rowIdns) const
{
    for (const AreaShare &s : rows) {
        if (s.rowIdns == rowIdns)
            return &s;
    }
    return nullptr;
}

QString AreaExemptionText(long double exemption)
{
    // Zero or negative exemptions give an empty text, so a row that got nothing is written blank
    // rather than as a zero amount.
    return exemption > 0 ? FormatAmount(exemption) : QString();
}

namespace {

struct Fields {
    int city, rowIdns, userType, useType, rentType, flagPost, over3, priority, area, rent;
    int ex150, ex300, postNumber, sumTemp, postCount;
    // field() ends the program when a name is missing, so every dataset passed here must have all
    // fifteen fields.
    explicit Fields(const TClientDataSet &ds)
        : city(ds.field(u"OwnerCityCode"))
        , rowIdns(ds.field(u"RowIdns"))
        , userType(ds.field(u"OwnerStateUserType"))
        , useType(ds.field(u"OwnerStateUseType"))
        , rentType(ds.field(u"IRentType"))
        , flagPost(ds.field(u"FlagPostNumber"))
        , over3(ds.field(u"IRentExemptionOver3Unit"))
        , priority(ds.field(u"Priority"))
        , area(ds.field(u"OwnerStateArea"))
        , rent(ds.field(u"SumIRentPriceSum"))
        , ex150(ds.field(u"IRentExemption150m"))
        , ex300(ds.field(u"IRentExemption300m"))
        , postNumber(ds.field(u"OwnerPostNumber"))
        , sumTemp(ds.field(u"SumIRentPriceSumTemp"))
        , postCount(ds.field(u"PostCodeCount"))
    {
    }
};

struct GroupKey {
    bool hasCity;
    qint64 city;
    bool hasPost;
    QString post;
    // The has-flags keep a null city or postal code apart from a real 0 or empty code.
    bool operator==(const GroupKey &) const = default;
};

size_t qHash(const GroupKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.hasCity, k.city, k.hasPost, k.post);
}

bool intEquals(const QVariant &v, qint64 wanted)
{
    return v.isValid() && v.toLongLong() == wanted;
}

// Why a row takes no part in the area exemption; empty when it does.
QString exclusion(const RecordValues &r, const Fields &f)
{
    // The checks run in this order, and the message of the first one that fails is returned. A
    // null user, use or rent type fails intEquals and excludes the row.
    if (!r[f.city].isValid())
        return u"شهر ملک انتخاب نشده است"_s;
    if (!r[f.rowIdns].isValid() || r[f.rowIdns].toLongLong() <= 0)
        return u"رديف ثبت نشده است"_s;
    if (!intEquals(r[f.userType], 0) || !intEquals(r[f.useType], 0))
        return u"ملک طبق مدارک يا در استفاده مسکوني نيست"_s;
    if (!intEquals(r[f.rentType], 0))
        return u"اجاره دست اول نيست"_s;
    if (!r[f.flagPost].isValid() || r[f.flagPost].toBool())
        return u"رديف تکراري يک کدپستي است"_s;
    // "0" is what an emptied over-three-units amount leaves in the row: it is no exemption.
    const QVariant &over3 = r[f.over3];
    if (!over3.isValid())
        return u"معافيت بيش از سه واحد (l) تعيين نشده است"_s;
    const QString o = over3.toString();
    if (!o.isEmpty() && o != u"0"_s)
        return u"معافيت بيش از سه واحد (l) گرفته شده است"_s;
    return {};
}

bool isCandidate(const RecordValues &r, const Fields &f, bool tehran)
{
    // The tehran flag picks one group: rows whose city equals TehranCityCode when true, all other
    // eligible rows when false. Each eligible row falls into exactly one of the two calls.
    return exclusion(r, f).isEmpty() && (r[f.city].toLongLong() == TehranCityCode) == tehran;
}

} // namespace

QString AreaExemptionExclusion(const TClientDataSet &workingCopy, const RecordValues &row)
{
    return exclusion(row, Fields(workingCopy));
}

AreaAllocation AllocateAreaGroup(TClientDataSet &workingCopy, bool tehran)
{
    const Fields f(workingCopy);
    WorkingRecords copy(workingCopy);
    const auto &records = copy.records();
    // order holds positions in the copy's record list, so the results can later be written to the
    // same records.
    std::vector<size_t> order;
    for (size_t i = 0; i < records.size(); ++i) {
        if (isCandidate(records[i], f, tehran))
            order.push_back(i);
    }
    // Priority order; rows without a priority come first, ties keep the rows' order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const QVariant &x = records[a][f.priority];
        const QVariant &y = records[b][f.priority];
        // A null priority sorts before any number. Two nulls compare equal, and stable_sort keeps
        // them in record order.
        if (!x.isValid() || !y.isValid())
            return !x.isValid() && y.isValid();
        return x.toLongLong() < y.toLongLong();
    });
    QList<AreaExemptionRow> rows;
    for (size_t i : order) {
        rows.append({static_cast<long double>(records[i][f.area].toDouble()),
            static_cast<long double>(records[i][f.rent].toDouble())});
    }
    AreaAllocation out;
    out.tehran = tehran;
    out.cap = tehran ? TehranAreaCap : OtherAreaCap;
    QList<long double> metres;
    const QList<long double> exemptions = AllocateAreaExemption(rows, out.cap, &metres);
    for (size_t k = 0; k < order.size(); ++k) {
        const RecordValues &r = records[order[k]];
        const qsizetype q = qsizetype(k);
        // Each share keeps its record position alongside the rounded area, consumed metres, rent
        // and exemption. These are the values the allocation itself used.
        out.rows.append({r[f.rowIdns].toLongLong(), r[f.priority], RoundHalfEven(rows[q].area), metres[q], rows[q].rent,
            exemptions[q], order[k]});
    }
    return out;
}

AreaAllocation ProcqOwnerFilterdPostCode(TClientDataSet &workingCopy, bool tehran)
{
    // share.record is a position in the records that AllocateAreaGroup read, and it is used
    // unchanged against this second working copy.
    const AreaAllocation allocation = AllocateAreaGroup(workingCopy, tehran);
    const Fields f(workingCopy);
    WorkingRecords copy(workingCopy);
    const int target = tehran ? f.ex150 : f.ex300;
    const int other = tehran ? f.ex300 : f.ex150;
    // The group's own cap field gets the exemption text and the other cap's field is blanked, so
    // no allocated row keeps an amount in both. Rows outside the group are not touched.
    for (const AreaShare &share : allocation.rows) {
        copy.setValue(share.record, target, AreaExemptionText(share.exemption));
        copy.setValue(share.record, other, QString());
    }
    copy.commit();
    return allocation;
}

void ClearAreaExemptionsOfIneligibleRows(TClientDataSet &workingCopy)
{
    const Fields f(workingCopy);
    WorkingRecords copy(workingCopy);
    const auto &records = copy.records();
    // Unlike exclusion(), a null type counts as zero here. Only rows with an explicit non-zero
    // type lose their three exemption fields.
    auto notZero = [](const QVariant &v) { return v.isValid() && v.toLongLong() != 0; };
    for (size_t i = 0; i < records.size(); ++i) {
        const RecordValues &r = records[i];
        if (notZero(r[f.userType]) || notZero(r[f.useType]) || notZero(r[f.rentType])) {
            copy.setValue(i, f.ex150, QString());
            copy.setValue(i, f.ex300, QString());
            copy.setValue(i, f.over3, QString());
        }
    }
    copy.commit();
}

void ProcSetAggregate_CityPostal(TClientDataSet &workingCopy)
{
    const Fields f(workingCopy);
    WorkingRecords copy(workingCopy);
    const auto &records = copy.records();
    struct Group {
        long double sum = 0;
        bool anySum = false;
        qint64 count = 0;
    };
    // Null city or postal code form their own group, as an index groups equal keys.
    auto key = [&](const RecordValues &r) {
        const QVariant &c = r[f.city];
        const QVariant &p = r[f.postNumber];
        return GroupKey {
            c.isValid(), c.isValid() ? c.toLongLong() : 0, p.isValid(), p.isValid() ? p.toString() : QString()};
    };
    QHash<GroupKey, Group> groups;
    groups.reserve(qsizetype(records.size()));
    std::vector<GroupKey> keys;
    keys.reserve(records.size());
    // The first pass sums the non-null rents and counts the non-null postal codes of every group,
    // flagged rows included. The second pass writes the results.
    for (const RecordValues &r : records) {
        keys.push_back(key(r));
        Group &g = groups[keys.back()];
        if (r[f.rent].isValid()) {
            g.sum += static_cast<long double>(r[f.rent].toDouble());
            g.anySum = true;
        }
        if (r[f.postNumber].isValid())
            ++g.count;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const Group &g = groups[keys[i]];
        // Rows flagged as duplicates of a postal code get 0 and 0, yet their rent is already in
        // their group's sum. With rents 100 and 200 in one group and the second row flagged, the
        // first row gets 300 and count 2, and the second gets 0 and 0.
        if (records[i][f.flagPost].toBool()) {
            copy.setValue(i, f.sumTemp, 0.0);
            copy.setValue(i, f.postCount, 0);
            continue;
        }
        // When no row of the group has a rent, SumIRentPriceSumTemp is left as it was. The count
        // written is at least 1, so a group whose postal codes are all null still shows 1.
        if (g.anySum)
            copy.setValue(i, f.sumTemp, static_cast<double>(g.sum));
        copy.setValue(i, f.postCount, g.count > 1 ? g.count : 1);
    }
    copy.commit();
}
