#pragma once

#include <QList>
#include <QString>

// The Persian texts of the services' negative result codes.
namespace ServiceErrorCodes {

// "کد خطا(N):" + the code's text for a listed code; the unclassified-error text alone for any
// other negative code; empty for a code of zero or more. The support telephone and its
// extension in the text of -90 come from the settings.
QString message(qint64 code);

// Every listed code, in table order (for tests and the training service).
QList<qint64> listedCodes();

// The notice shown when a declaration goes to another than the configured service address.
QString testVersionNotice();

} // namespace ServiceErrorCodes
