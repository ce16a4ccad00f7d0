// The data packet reader and the file cipher take bytes from disk that anyone may have edited.
#include "data/DataPacket.h"
#include "data/TdmTaxreturn.h"
#include "transfer/DesCipher.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (auto contents = DataPacket::read(bytes)) {
        static TdmTaxreturn dm;
        dm.qOwnerInfo.loadContents(contents->fields, std::move(contents->records), contents->nextAutoInc);
        dm.qOwnerInfo.aggregateAt(0);
    }
    (void)DesCipher::decrypt(bytes, QStringLiteral("qorlitmab"));
    return 0;
}
