/*
 * Maps FieldType values to lowercase names and back, and groups the types stored as integers.
 */
#include "data/FieldDef.h"

using namespace Qt::StringLiterals;

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Integer: return u"integer"_s;
    case FieldType::SmallInt: return u"smallint"_s;
    case FieldType::String: return u"string"_s;
    case FieldType::Float: return u"float"_s;
    case FieldType::Boolean: return u"boolean"_s;
    case FieldType::AutoInc: return u"autoinc"_s;
    }
    return {};
}

// Tries every type's name in turn; the match is case-sensitive, and an unknown name gives nullopt.
std::optional<FieldType> fieldTypeFromName(QStringView name)
{
    for (FieldType t : {FieldType::Integer, FieldType::SmallInt, FieldType::String, FieldType::Float,
                        FieldType::Boolean, FieldType::AutoInc}) {
        if (fieldTypeName(t) == name)
            return t;
    }
    return std::nullopt;
}

// These three are stored in memory and on disk as 64-bit integers.
bool isIntegerType(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::SmallInt || type == FieldType::AutoInc;
}
