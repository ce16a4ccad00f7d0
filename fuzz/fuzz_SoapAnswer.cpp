// Service answers come from the network; the training service reads requests, payloads and
// client information from it too. None of them may crash a reader.
#include "transfer/ClientInformation.h"
#include "transfer/CryptoApiBlob.h"
#include "transfer/DeclarationPayload.h"
#include "transfer/ServiceContracts.h"
#include "transfer/SoapEnvelope.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString ns = QStringLiteral("http://tempuri.org/");
    for (const SoapService *service : ServiceContracts::allServices()) {
        for (const SoapOperation &op : service->operations)
            (void)SoapEnvelope::readResponse(bytes, op, ns);
        QString error;
        (void)SoapEnvelope::readRequest(bytes, *service, ns, &error);
    }
    const QString text = QString::fromUtf8(bytes);
    QString error;
    (void)DeclarationPayload::parse(text, 174, 71, &error);
    (void)ClientInformation::parse(text, &error);
    (void)CryptoApiBlob::parsePublicKeyBlob(bytes, &error);
    for (XsdType t : {XsdType::UnsignedByte, XsdType::Int, XsdType::Long, XsdType::Boolean, XsdType::Double})
        (void)SoapEnvelope::parseValue(t, text);
    return 0;
}
