#pragma once

#include <QByteArray>
#include <QMap>

// One HTTP/1.1 request as the training service received it.
struct HttpRequest {
    QByteArray method;
    QByteArray path; // without the query
    QByteArray query; // after "?", without it
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray &lowerCaseName) const { return headers.value(lowerCaseName); }
};
