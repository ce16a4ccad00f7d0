// The data packet reader and the file cipher take bytes from disk that anyone may have edited.
#include "data/DataPacket.h"
#include "data/TdmTaxreturn.h"
#include "transfer/DesCipher.h"

#include <QCryptographicHash>

#include <cstddef>
#include <cstdint>

namespace {

void readPacket(QByteArrayView bytes)
{
    auto contents = DataPacket::read(bytes);
    if (!contents)
        return;
    static TdmTaxreturn dm;
    for (TClientDataSet *ds : {&dm.qEstate, &dm.qOwnerInfo, &dm.qVersion}) {
        if (ds->loadContents(contents->fields, contents->records, contents->nextAutoInc))
            (void)ds->aggregateAt(0);
    }
    // What was read is written back unchanged.
    if (const auto again = DataPacket::write(*contents); !again || !DataPacket::read(*again))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readPacket(bytes);
    // The digest would stop nearly every mutation at the door: the same bytes sealed with their
    // own digest reach the parser behind it.
    readPacket(bytes.toByteArray() + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    // A whole file as found on disk (the 44-byte one among the seeds).
    if (const auto plain = DesCipher::decrypt(bytes, QStringLiteral("qorlitmab")))
        readPacket(*plain);
    return 0;
}
