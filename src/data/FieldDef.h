#pragma once

#include <QList>
#include <QString>

#include <optional>

enum class FieldType : quint8 { Integer = 1, SmallInt = 2, String = 3, Float = 4, Boolean = 5, AutoInc = 6 };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;  // maximum characters of a String field; 0 for the others

    bool operator==(const FieldDef &) const = default;
};

using FieldDefs = QList<FieldDef>;

// "integer", "smallint", "string", "float", "boolean", "autoinc".
QString fieldTypeName(FieldType type);
std::optional<FieldType> fieldTypeFromName(QStringView name);
bool isIntegerType(FieldType type);
