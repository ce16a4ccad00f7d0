#include "app/ProgramVersion.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QString programVersion()
{
#ifdef KELVORA_VERSION_STRING
    const QString given = QStringLiteral(KELVORA_VERSION_STRING);
#else
    const QString given;
#endif
    if (given.isEmpty())
        return {};
    // Always four numbers, as a file-version resource has them.
    QStringList parts = given.split(u'.');
    while (parts.size() < 4)
        parts << u"0"_s;
    QStringList numbers;
    for (int i = 0; i < 4; ++i)
        numbers << QString::number(parts[i].toUInt());
    return numbers.join(u'.');
}
