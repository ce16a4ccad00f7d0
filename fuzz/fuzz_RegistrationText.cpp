// The registration text comes from the authentication service: any bytes may arrive.
#include "app/RegistrationText.h"
#include "data/TdmTaxreturn.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList elements = RegistrationText::Elements(text);
    static TdmTaxreturn dm;
    dm.qEstate.close();
    dm.qEstate.open();
    dm.qEstate.edit();
    QString postalCode;
    const bool filled = RegistrationText::FillEstate(elements, dm.qEstate, postalCode);
    if (filled != (elements.size() >= RegistrationText::RequiredElements))
        __builtin_trap();
    for (const QString &e : elements) {
        // Every element is trimmed and none is empty unless it was a quoted blank.
        if (e != e.trimmed())
            __builtin_trap();
    }
    return 0;
}
