#pragma once

#include "data/TClientDataSet.h"

#include <QByteArray>

#include <optional>
#include <vector>

// The self-describing binary form of a dataset's contents (see docs/file-format.md).
struct PacketContents {
    FieldDefs fields;
    std::vector<RecordValues> records;
    qint64 nextAutoInc = 1;
};

namespace DataPacket {

// nullopt (with a Persian error naming the field) when a text cannot be held by Windows-1256.
std::optional<QByteArray> write(const FieldDefs &fields, const std::vector<RecordValues> &records,
                                qint64 nextAutoInc, QString *error = nullptr);
std::optional<QByteArray> write(const TClientDataSet &ds, QString *error = nullptr);
// Checks every length and count; nullopt on anything malformed.
std::optional<PacketContents> read(QByteArrayView bytes, QString *error = nullptr);

} // namespace DataPacket
