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
    // Counts the saves of a declaration's files so a set of them can be told apart from a mix
    // of two saves; 0 in a file of the first version, which had none.
    quint64 generation = 0;
};

namespace DataPacket {

// Always the current version, sealed with its digest. nullopt (with a Persian error naming the
// field) when a text cannot be held by Windows-1256.
std::optional<QByteArray> write(const FieldDefs &fields, const std::vector<RecordValues> &records,
                                qint64 nextAutoInc, QString *error = nullptr, quint64 generation = 0);
std::optional<QByteArray> write(const TClientDataSet &ds, QString *error = nullptr, quint64 generation = 0);
std::optional<QByteArray> write(const PacketContents &contents, QString *error = nullptr);
// Reads the current version (refused unless its digest matches every byte) and the first one.
// Checks every length and count before allocating; nullopt on anything malformed.
std::optional<PacketContents> read(QByteArrayView bytes, QString *error = nullptr);

} // namespace DataPacket
