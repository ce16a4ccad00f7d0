#pragma once

#include <QString>

// Result of CheckToken, a remotable class of the authentication service's shared namespace.
// Only its one published text property is read; the rest of the element is not.
class CheckTokenResult
{
public:
    static QString xmlTypeName() { return QStringLiteral("CheckTokenResult"); }
    QString schema;
};
