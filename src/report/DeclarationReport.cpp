#include "report/DeclarationReport.h"

using namespace Qt::StringLiterals;

namespace DeclarationReport {

bool printToPdf(TdmTaxreturn &, const QString &, QString *error)
{
    if (error)
        *error = u"چاپ اظهارنامه هنوز آماده نيست"_s;
    return false;
}

} // namespace DeclarationReport
