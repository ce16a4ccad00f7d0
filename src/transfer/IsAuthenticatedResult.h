#pragma once

#include <QString>

// Result of IsAuthenticated, a remotable class of the authentication service's shared
// namespace. Only its one published text property is read; the rest of the element is not.
class IsAuthenticatedResult
{
public:
    static QString xmlTypeName() { return QStringLiteral("IsAuthenticatedResult"); }
    QString schema;
};
