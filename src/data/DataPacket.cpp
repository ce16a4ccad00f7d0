/*
 * Serialises a dataset's field definitions, auto-increment counter and records to a little-endian
 * binary packet, and parses such a packet back. write lays out the magic, version 2, zero flags,
 * the generation, the field table, the next auto-increment value and the record count. Each record
 * follows as a null bitmap and its non-null values, and a SHA-256 digest of everything written is
 * appended. read accepts version 2 only when the digest matches, and also the digest-less version
 * 1, which has no generation. It walks the bytes with a bounds-checked Reader and refuses the
 * whole packet at the first inconsistency.
 */
#include "data/DataPacket.h"

#include "common/Cp1256.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Every packet begins with these four bytes and a 16-bit version; read refuses anything else.
constexpr char kMagic[4] = {'K', 'V', 'D', 'P'};
constexpr quint16 kLegacyVersion = 1;
constexpr quint16 kVersion = 2;
// Upper bounds read applies to counts and lengths taken from the packet, so a malformed header
// cannot ask for huge allocations.
constexpr quint32 kMaxFields = 4096;
constexpr quint32 kMaxNameBytes = 255;
// Largest declared String size read accepts: 1 << 20 is 1048576.
constexpr quint32 kMaxTextBytes = 1u << 20;
// Values held in memory for one packet (fields × records): a null field costs no byte on disk
// but a whole value in memory, so the bytes present alone do not bound the allocation.
constexpr quint64 kMaxCells = 1u << 22;
// SHA-256 yields 32 bytes, the trailer of a version-2 packet.
constexpr qsizetype kDigestBytes = 32;

QByteArray digestOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Writes v as its sizeof(T) bytes in little-endian order whatever the host order: quint16 258 goes
// out as bytes 02 01.
template<typename T>
void put(QByteArray &out, T v)
{
    char buf[sizeof(T)];
    qToLittleEndian(v, buf);
    out.append(buf, sizeof(T));
}

// Cursor over a byte view: get and take check the remaining length first and leave the position
// unchanged on failure, so a short packet ends in a false return.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    template<typename T>
    bool get(T &v)
    {
        if (remaining() < qsizetype(sizeof(T)))
            return false;
        v = qFromLittleEndian<T>(m_bytes.data() + m_pos);
        m_pos += sizeof(T);
        return true;
    }
    bool take(qsizetype n, QByteArrayView &out)
    {
        // Negative lengths are refused as well as those reaching past the end.
        if (n < 0 || remaining() < n)
            return false;
        out = m_bytes.sliced(m_pos, n);
        m_pos += n;
        return true;
    }
    qsizetype remaining() const { return m_bytes.size() - m_pos; }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// Stores the message only when the caller passed somewhere to put it; always returns false.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

namespace DataPacket {

// Builds the whole packet in one buffer; on an unencodable name or text the partial buffer is
// discarded and nullopt returned.
std::optional<QByteArray> write(const FieldDefs &fields, const std::vector<RecordValues> &records,
                                qint64 nextAutoInc, QString *error, quint64 generation)
{
    QByteArray out;
    out.append(kMagic, 4);
    put<quint16>(out, kVersion);
    // The flags word is always 0; read refuses any other value.
    put<quint16>(out, 0);
    put<quint64>(out, generation);
    put<quint32>(out, quint32(fields.size()));
    for (const FieldDef &f : fields) {
        const auto name = Cp1256::encode(f.name);
        // Names must encode in Windows-1256 within 255 bytes.
        if (!name || name->size() > qsizetype(kMaxNameBytes)) {
            fail(error, u"نام فيلد %1 قابل ذخيره نيست"_s.arg(f.name));
            return std::nullopt;
        }
        put<quint8>(out, quint8(f.type));
        // The declared size is written for every type; read uses it for String fields as the
        // largest byte length allowed.
        put<quint32>(out, quint32(f.size));
        put<quint16>(out, quint16(name->size()));
        out.append(*name);
    }
    put<qint64>(out, nextAutoInc);
    put<quint32>(out, quint32(records.size()));
    // One bit per field rounded up to whole bytes: 9 fields need 2 bytes.
    const qsizetype bitmapBytes = (fields.size() + 7) / 8;
    for (const RecordValues &r : records) {
        QByteArray bitmap(bitmapBytes, '\0');
        for (int i = 0; i < fields.size(); ++i) {
            // A set bit marks a null value: field i uses bit i % 8 of byte i / 8, so field 10 is
            // bit 2 of byte 1.
            if (!r.value(i).isValid())
                bitmap[i / 8] = char(bitmap[i / 8] | (1 << (i % 8)));
        }
        out.append(bitmap);
        // Only non-null values follow, in field order, so a reader needs the bitmap to tell which
        // bytes belong to which field.
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant &v = r.value(i);
            if (!v.isValid())
                continue;
            switch (fields[i].type) {
            case FieldType::Integer:
            case FieldType::SmallInt:
            // All three integer types take 8 bytes whatever their declared width.
            case FieldType::AutoInc: put<qint64>(out, v.toLongLong()); break;
            case FieldType::Float: {
                const double d = v.toDouble();
                quint64 bits;
                // The double's raw 64 bits are written, so the value comes back bit for bit.
                std::memcpy(&bits, &d, sizeof bits);
                put<quint64>(out, bits);
                break;
            }
            case FieldType::Boolean: put<quint8>(out, v.toBool() ? 1 : 0); break;
            case FieldType::String: {
                const QString s = v.toString();
                const auto bytes = Cp1256::encode(s);
                if (!bytes) {
                    fail(error, u"متن فيلد %1 حرفي دارد که قابل ذخيره نيست: %2"_s.arg(fields[i].name, s));
                    return std::nullopt;
                }
                // A string is a 32-bit byte count followed by its Windows-1256 bytes.
                put<quint32>(out, quint32(bytes->size()));
                out.append(*bytes);
                break;
            }
            }
        }
    }
    // The digest covers everything before it, header included.
    out.append(digestOf(out));
    return out;
}

std::optional<QByteArray> write(const TClientDataSet &ds, QString *error, quint64 generation)
{
    return write(ds.fieldDefs(), ds.records(), ds.nextAutoInc(), error, generation);
}

std::optional<QByteArray> write(const PacketContents &contents, QString *error)
{
    return write(contents.fields, contents.records, contents.nextAutoInc, error, contents.generation);
}

// Returns nullopt at the first failed check, with a Persian message in error when given; nothing
// partial is returned.
std::optional<PacketContents> read(QByteArrayView bytes, QString *error)
{
    const QString damaged = u"ساختار فايل معتبر نيست"_s;
    quint16 version = 0;
    // Six bytes cover the magic and the version, the least needed to choose how to read the rest.
    if (bytes.size() < 6 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        fail(error, damaged);
        return std::nullopt;
    }
    version = qFromLittleEndian<quint16>(bytes.data() + 4);
    // A version-2 packet must hold the digest plus at least 8 bytes; once the digest matches it is
    // cut off, so the reader below sees only the body.
    if (version == kVersion) {
        // The digest covers every byte before it: checked before anything else is believed.
        if (bytes.size() < 8 + kDigestBytes
            || digestOf(bytes.first(bytes.size() - kDigestBytes)) != bytes.last(kDigestBytes)) {
            fail(error, u"فايل آسيب ديده است: محتواي آن با کد وارسي اش نمي خواند"_s);
            return std::nullopt;
        }
        bytes = bytes.first(bytes.size() - kDigestBytes);
    } else if (version != kLegacyVersion) {
        fail(error, damaged);
        return std::nullopt;
    }
    // Version 2 carries a 64-bit generation after the flags and version 1 does not, so
    // c.generation stays 0 for a version-1 packet.
    Reader in(bytes.sliced(6));
    quint16 flags = 0;
    quint32 fieldCount = 0;
    PacketContents c;
    if (!in.get(flags) || flags != 0 || (version == kVersion && !in.get(c.generation)) || !in.get(fieldCount)
        || fieldCount > kMaxFields) {
        fail(error, damaged);
        return std::nullopt;
    }
    for (quint32 i = 0; i < fieldCount; ++i) {
        quint8 type = 0;
        quint32 size = 0;
        quint16 nameLen = 0;
        QByteArrayView name;
        // Each field entry needs a name of 1 to 255 bytes, a type from Integer to AutoInc and a
        // declared size within the text limit.
        if (!in.get(type) || !in.get(size) || !in.get(nameLen) || nameLen == 0 || nameLen > kMaxNameBytes
            || !in.take(nameLen, name) || type < quint8(FieldType::Integer) || type > quint8(FieldType::AutoInc)
            || size > kMaxTextBytes) {
            fail(error, damaged);
            return std::nullopt;
        }
        c.fields.append(FieldDef{Cp1256::decode(name), FieldType(type), int(size)});
    }
    quint32 recordCount = 0;
    if (!in.get(c.nextAutoInc) || !in.get(recordCount)) {
        fail(error, damaged);
        return std::nullopt;
    }
    const qsizetype bitmapBytes = (c.fields.size() + 7) / 8;
    // Every record takes at least its null bitmap: a count beyond that is a lie. Records without
    // fields would take no byte at all, so a packet without fields has none.
    if ((bitmapBytes == 0 && recordCount != 0)
        || (bitmapBytes > 0 && qsizetype(recordCount) > in.remaining() / bitmapBytes)
        || quint64(recordCount) * quint64(c.fields.size()) > kMaxCells) {
        fail(error, damaged);
        return std::nullopt;
    }
    // The count is bounded before it sizes this reservation. Example: with 3 fields and 10 bytes
    // left, at most 10 records can be claimed. 20 fields and 300000 records make 6000000 cells,
    // beyond 4194304, and are refused.
    c.records.reserve(recordCount);
    for (quint32 r = 0; r < recordCount; ++r) {
        QByteArrayView bitmap;
        if (!in.take(bitmapBytes, bitmap)) {
            fail(error, damaged);
            return std::nullopt;
        }
        RecordValues values(c.fields.size());
        for (int i = 0; i < c.fields.size(); ++i) {
            // A set bit leaves the slot as an invalid QVariant, the null value.
            if (bitmap[i / 8] & (1 << (i % 8)))
                continue;
            bool ok = true;
            switch (c.fields[i].type) {
            case FieldType::Integer:
            case FieldType::SmallInt:
            case FieldType::AutoInc: {
                qint64 v = 0;
                ok = in.get(v);
                // Integer values are held as qlonglong whatever their declared type.
                values[i] = QVariant(qlonglong(v));
                break;
            }
            case FieldType::Float: {
                quint64 bits = 0;
                ok = in.get(bits);
                double d;
                std::memcpy(&d, &bits, sizeof d);
                values[i] = QVariant(d);
                break;
            }
            case FieldType::Boolean: {
                quint8 b = 0;
                // A boolean byte other than 0 or 1 marks the packet as damaged.
                ok = in.get(b) && b <= 1;
                values[i] = QVariant(b == 1);
                break;
            }
            case FieldType::String: {
                quint32 len = 0;
                QByteArrayView text;
                // A string longer than a non-zero declared size is damaged; size 0 sets no limit.
                ok = in.get(len) && (c.fields[i].size == 0 || len <= quint32(c.fields[i].size)) && in.take(len, text);
                if (ok)
                    values[i] = QVariant(Cp1256::decode(text));
                break;
            }
            }
            if (!ok) {
                fail(error, damaged);
                return std::nullopt;
            }
        }
        c.records.push_back(std::move(values));
    }
    // Bytes left after the last record, before the digest in version 2, mean the counts did not
    // describe the packet.
    if (in.remaining() != 0) {
        fail(error, damaged);
        return std::nullopt;
    }
    return c;
}

} // namespace DataPacket
