#pragma once

#include "HttpRequest.h"

#include <QObject>

class QTcpSocket;

// One client connection: reads a single request (Content-Length bodies only, bounded sizes),
// then answers it, drops it or keeps it waiting, as the server decides. Deletes itself when the
// peer goes away.
class HttpConnection : public QObject
{
    Q_OBJECT
public:
    explicit HttpConnection(QTcpSocket *socket, QObject *parent = nullptr);
    ~HttpConnection() override;

    // Writes a complete answer and closes the connection.
    void respond(int status, const QByteArray &contentType, const QByteArray &body);
    // Closes the connection at once, without any answer (as a failing network would).
    void drop();
    // Leaves the request unanswered until the peer gives up.
    void hang();

    static constexpr qsizetype kMaxHeaderSize = 64 * 1024;
    static constexpr qsizetype kMaxBodySize = 32 * 1024 * 1024;

Q_SIGNALS:
    void requestReady(HttpConnection *connection, const HttpRequest &request);

private:
    void readMore();
    bool parseHead();
    void fail(int status, const QByteArray &reason);

    QTcpSocket *m_socket;
    QByteArray m_buffer;
    HttpRequest m_request;
    qsizetype m_bodyLength = -1; // -1 until the head is read
    bool m_done = false;
};
