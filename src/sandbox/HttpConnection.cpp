/*
 * Reads one HTTP/1.1 request from a socket and answers it. readMore buffers bytes until the blank
 * line that ends the head; parseHead then reads the request line and headers and fixes the body
 * length, and once that many bytes have arrived, requestReady is emitted. After that, or after
 * fail, m_done makes further bytes be discarded. The answer goes out through respond, drop or
 * hang, and the connection deletes itself when the socket disconnects, or reports an error while
 * unconnected.
 */
#include "HttpConnection.h"

#include <QTcpSocket>

namespace {

// Unlisted codes get the generic phrase Status, which keeps the status line well formed.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    // Reparenting makes the socket go away together with the connection.
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readMore);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // An error while still connected is left to the disconnected signal; only an error with the
    // socket already unconnected deletes the connection here.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            deleteLater();
    });
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::readMore()
{
    if (m_done) {
        m_socket->readAll();
        return;
    }
    m_buffer += m_socket->readAll();
    if (m_bodyLength < 0) {
        // While m_bodyLength is -1 the head is still being read, and each read searches the whole
        // buffer again for its end.
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            // A head that has not ended after 64 KiB is refused with 431.
            if (m_buffer.size() > kMaxHeaderSize)
                fail(431, "header too large");
            return;
        }
        if (!parseHead())
            return;
        // Removes the head and its blank line, leaving only body bytes in the buffer.
        m_buffer.remove(0, end + 4);
    }
    if (m_buffer.size() < m_bodyLength)
        return;
    // Any bytes past the Content-Length are discarded with the buffer.
    m_request.body = m_buffer.left(m_bodyLength);
    m_buffer.clear();
    m_done = true;
    Q_EMIT requestReady(this, m_request);
}

bool HttpConnection::parseHead()
{
    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    // Splitting on LF and trimming each line accepts both CRLF and bare LF line ends.
    const QList<QByteArray> lines = m_buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    // The request line must have exactly three space-separated parts and an HTTP/1.x version.
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        fail(400, "malformed request line");
        return false;
    }
    m_request.method = requestLine[0];
    const QByteArray target = requestLine[1];
    const qsizetype q = target.indexOf('?');
    m_request.path = q < 0 ? target : target.left(q);
    m_request.query = q < 0 ? QByteArray() : target.mid(q + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            fail(400, "malformed header");
            return false;
        }
        // Names are stored in lower case; a repeated header keeps only its last value.
        m_request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // Any Transfer-Encoding is refused, since bodies are only read by length.
    if (m_request.headers.contains("transfer-encoding")) {
        fail(501, "chunked bodies are not accepted");
        return false;
    }
    // Without Content-Length only POST is refused; other methods get an empty body.
    if (!m_request.headers.contains("content-length")) {
        if (m_request.method == "POST") {
            fail(411, "Content-Length required");
            return false;
        }
        m_bodyLength = 0;
        return true;
    }
    bool ok = false;
    const qlonglong length = m_request.headers.value("content-length").toLongLong(&ok);
    if (!ok || length < 0) {
        fail(400, "bad Content-Length");
        return false;
    }
    if (length > kMaxBodySize) {
        fail(413, "body too large");
        return false;
    }
    m_bodyLength = qsizetype(length);
    return true;
}

void HttpConnection::fail(int status, const QByteArray &reason)
{
    // Setting m_done first makes readMore discard anything the peer still sends.
    m_done = true;
    respond(status, "text/plain; charset=utf-8", reason + '\n');
}

void HttpConnection::respond(int status, const QByteArray &contentType, const QByteArray &body)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    m_socket->write(head);
    m_socket->write(body);
    // Connection: close and disconnectFromHost end the connection after one answer; the disconnect
    // then deletes this object.
    m_socket->disconnectFromHost();
}

void HttpConnection::drop()
{
    // abort closes at once and discards unsent data, unlike disconnectFromHost.
    m_socket->abort();
    deleteLater();
}

void HttpConnection::hang()
{
    // Nothing to do: the socket stays open until the peer closes it.
}
