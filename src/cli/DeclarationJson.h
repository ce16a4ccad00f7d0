#pragma once

#include "common/Expected.h"
#include "data/DataPacket.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

// The JSON form of a declaration file's contents, shared by "show", "import" and "schema".
namespace DeclarationJson {

QJsonArray fieldsToJson(const FieldDefs &fields);
QJsonObject contentsToJson(const PacketContents &contents);
// Refuses unknown layouts and fields, wrong types, overlong texts and texts the code page
// cannot hold; error names the record and the field.
Expected<PacketContents> contentsFromJson(const QJsonObject &json);

// The known layouts by their CLI names: "estate", "owner", "version".
std::optional<FieldDefs> layoutByName(const QString &name);

} // namespace DeclarationJson
