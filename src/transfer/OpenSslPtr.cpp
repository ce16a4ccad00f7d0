/*
 * Turns OpenSSL's error queue and memory BIOs into Qt values for the transfer code.
 */
#include "transfer/OpenSslPtr.h"

#include <openssl/err.h>

namespace ossl {

QString lastError(const QString &fallback)
{
    const unsigned long code = ERR_get_error();
    // The rest of the queue is discarded, so a later failure does not report this one's leftovers.
    ERR_clear_error();
    if (code == 0)
        return fallback;
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    return QString::fromLatin1(buffer);
}

QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return n > 0 ? QByteArray(data, n) : QByteArray();
}

} // namespace ossl
