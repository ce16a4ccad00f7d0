/*
 * Converts declaration contents between PacketContents and a JSON object that holds a "fields"
 * array and a "records" array of objects keyed by field name. Writing maps each value by its
 * field's type. Reading first requires the field list to equal one of the layouts layoutByName
 * knows and caps the record count. It then converts the records value by value and stops at the
 * first value it refuses, naming the record and the field. nextAutoInc is derived from the
 * records, not read from the JSON.
 */
#include "cli/DeclarationJson.h"

#include "common/Cp1256.h"
#include "data/DeclarationLayouts.h"
#include "entry/OwnerRowRules.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace DeclarationJson {

// Each field becomes an object with name, type and size, the three keys contentsFromJson reads
// back to rebuild the field list.
QJsonArray fieldsToJson(const FieldDefs &fields)
{
    QJsonArray out;
    for (const FieldDef &f : fields)
        out.append(QJsonObject {{u"name"_s, f.name}, {u"type"_s, fieldTypeName(f.type)}, {u"size"_s, f.size}});
    return out;
}

namespace {

// An invalid QVariant becomes null, which valueFromJson reads back as an invalid QVariant; all
// three integer types are written as 64-bit integers.
QJsonValue valueToJson(const FieldDef &def, const QVariant &v)
{
    if (!v.isValid())
        return QJsonValue::Null;
    switch (def.type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc: return QJsonValue(v.toLongLong());
    case FieldType::Float: return QJsonValue(v.toDouble());
    case FieldType::Boolean: return QJsonValue(v.toBool());
    case FieldType::String: return QJsonValue(v.toString());
    }
    return QJsonValue::Null;
}

// Returns nullopt with the reason in *why, so why must not be null; a JSON null is accepted for
// every type.
std::optional<QVariant> valueFromJson(const FieldDef &def, const QJsonValue &v, QString *why)
{
    if (v.isNull())
        return QVariant();
    switch (def.type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc: {
        const double d = v.toDouble();
        // 3.5 fails the floor test, the string "12" fails isDouble, and the 9.0e15 bound keeps
        // values under 2^53, where every whole number is exact in a double.
        if (!v.isDouble() || d != std::floor(d) || std::fabs(d) > 9.0e15) {
            *why = u"عدد صحيح نيست"_s;
            return std::nullopt;
        }
        // 40000 passes the integer test above but is outside SmallInt's 16-bit range.
        if (def.type == FieldType::SmallInt && (d < -32768 || d > 32767)) {
            *why = u"خارج از محدوده عدد کوچک است"_s;
            return std::nullopt;
        }
        return QVariant(qlonglong(d));
    }
    case FieldType::Float:
        if (!v.isDouble()) {
            *why = u"عدد نيست"_s;
            return std::nullopt;
        }
        return QVariant(v.toDouble());
    case FieldType::Boolean:
        if (!v.isBool()) {
            *why = u"مقدار منطقي (true/false) نيست"_s;
            return std::nullopt;
        }
        return QVariant(v.toBool());
    case FieldType::String: {
        if (!v.isString()) {
            *why = u"متن نيست"_s;
            return std::nullopt;
        }
        const QString s = v.toString();
        // A size of 0 or less sets no length limit; with size 10, an 11-character text is refused.
        if (def.size > 0 && s.size() > def.size) {
            *why = u"طول متن بيش از %1 حرف است"_s.arg(def.size);
            return std::nullopt;
        }
        if (!Cp1256::canEncode(s)) {
            *why = u"حرفي دارد که در کدپيج 1256 نيست"_s;
            return std::nullopt;
        }
        return QVariant(s);
    }
    }
    return std::nullopt;
}

} // namespace

QJsonObject contentsToJson(const PacketContents &contents)
{
    QJsonArray records;
    for (const RecordValues &r : contents.records) {
        QJsonObject o;
        for (int i = 0; i < contents.fields.size(); ++i)
            o.insert(contents.fields[i].name, valueToJson(contents.fields[i], r.value(i)));
        records.append(o);
    }
    return QJsonObject {{u"fields"_s, fieldsToJson(contents.fields)}, {u"records"_s, records}};
}

std::optional<FieldDefs> layoutByName(const QString &name)
{
    if (name == u"estate"_s)
        return DeclarationLayouts::estateFields();
    if (name == u"owner"_s)
        return DeclarationLayouts::ownerFields();
    if (name == u"version"_s)
        return DeclarationLayouts::versionFields();
    return std::nullopt;
}

Expected<PacketContents> contentsFromJson(const QJsonObject &json)
{
    // A value of another kind would read as an empty array and import as an empty file.
    if (!json.value(u"fields"_s).isArray() || !json.value(u"records"_s).isArray())
        return Failure {
            u"فايل بايد شيء JSON با «fields» (آرايه تعريف فيلدها) و «records» (آرايه رکوردها، هر يک شيء JSON) باشد"_s};
    const QJsonArray fieldsJson = json.value(u"fields"_s).toArray();
    FieldDefs fields;
    // An unknown type name stops the import, and the error names the field.
    for (const QJsonValue &v : fieldsJson) {
        const QJsonObject f = v.toObject();
        const auto type = fieldTypeFromName(f.value(u"type"_s).toString());
        if (!type)
            return Failure {u"نوع فيلد %1 شناخته نيست"_s.arg(f.value(u"name"_s).toString())};
        fields.append(FieldDef {f.value(u"name"_s).toString(), *type, f.value(u"size"_s).toInt()});
    }
    bool known = false;
    // Each name here is known to layoutByName, so its result is never nullopt; the field list must
    // equal one whole layout.
    for (const QString &layout : {u"estate"_s, u"owner"_s, u"version"_s})
        known = known || fields == *layoutByName(layout);
    if (!known)
        return Failure {u"ساختار فيلدها با هيچ يک از فايلهاي اظهارنامه يکسان نيست"_s};
    // A rows file holds the declaration's property rows; the others hold one record.
    const qsizetype maxRecords = fields == DeclarationLayouts::ownerFields() ? MaxOwnerRows : 1;
    // For example, a version file given two records is refused here, before any record is
    // converted.
    if (json.value(u"records"_s).toArray().size() > maxRecords)
        return Failure {
            u"تعداد رکوردها %1 است؛ اين فايل حداکثر %2 رکورد دارد"_s.arg(json.value(u"records"_s).toArray().size())
                .arg(maxRecords)};
    // Lets a record's keys come in any order.
    QHash<QString, int> index;
    for (int i = 0; i < fields.size(); ++i)
        index.insert(fields[i].name, i);

    PacketContents c;
    c.fields = fields;
    const int autoField = [&] {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].type == FieldType::AutoInc)
                return i;
        return -1;
    }();
    qint64 maxAuto = 0;
    const QJsonArray records = json.value(u"records"_s).toArray();
    for (int r = 0; r < records.size(); ++r) {
        if (!records[r].isObject())
            return Failure {u"رکورد %1 شيء JSON نيست"_s.arg(r + 1)};
        const QJsonObject o = records[r].toObject();
        RecordValues values(fields.size());
        for (auto it = o.begin(); it != o.end(); ++it) {
            const int i = index.value(it.key(), -1);
            // Records are numbered from 1 in errors, and a single unknown key refuses the whole
            // file.
            if (i < 0)
                return Failure {u"رکورد %1: فيلد ناشناخته %2"_s.arg(r + 1).arg(it.key())};
            QString why;
            const auto v = valueFromJson(fields[i], it.value(), &why);
            if (!v)
                return Failure {u"رکورد %1، فيلد %2: %3"_s.arg(r + 1).arg(it.key(), why)};
            values[i] = *v;
        }
        // A null or missing AutoInc value is skipped, and maxAuto starts at 0, so negative values
        // never lower it.
        if (autoField >= 0 && values[autoField].isValid())
            maxAuto = std::max(maxAuto, values[autoField].toLongLong());
        c.records.push_back(std::move(values));
    }
    // With AutoInc values 3 and 7 the next is 8; with no records, or none carrying a value, it is
    // 1.
    c.nextAutoInc = maxAuto + 1;
    return c;
}

} // namespace DeclarationJson
