/*
 * Follows the HTTP framing of a socket's incoming bytes without consuming them, and ends the
 * connection when a limit or the deadline is exceeded. onReadyRead() peeks, feed() collects a head
 * up to its blank line, headComplete() judges it, and feed() then counts off the body. m_bodyLeft
 * tells the two phases apart: -1 while a head is gathered, otherwise the body bytes still due.
 * m_closing and m_upgraded both end the inspection for good.
 */
#include "web/connectionwatch.h"

#include <QTcpSocket>
#include <QTimer>

ConnectionWatch::ConnectionWatch(QTcpSocket *socket, const Limits &limits)
    : QObject(socket), m_socket(socket), m_limits(limits), m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, &ConnectionWatch::close);
    connect(socket, &QTcpSocket::readyRead, this, &ConnectionWatch::onReadyRead);
    connect(socket, &QTcpSocket::bytesWritten, this, &ConnectionWatch::onAnswered);
    m_deadline->start(m_limits.requestMilliseconds);
}

void ConnectionWatch::onReadyRead()
{
    if (m_upgraded || !m_socket->isReadable())
        return;
    if (m_closing) {
        m_socket->readAll(); // nothing more reaches the parser
        return;
    }
    // Peeking leaves the bytes for the parser. They are counted as new each time, so the reader
    // behind this watch must empty the socket at each signal.
    feed(m_socket->peek(m_socket->bytesAvailable()));
}

void ConnectionWatch::feed(const QByteArray &chunk)
{
    qsizetype at = 0;
    while (at < chunk.size() && !m_closing && !m_upgraded) {
        if (m_bodyLeft < 0) {
            // A running deadline is not extended by further chunks, so a request sent byte by byte
            // gains no time.
            if (m_head.isEmpty() && !m_deadline->isActive())
                m_deadline->start(m_limits.requestMilliseconds);
            // Four bytes past the limit are enough to tell an oversized head: with maxHead 8192
            // and 8000 bytes held, at most 196 more are copied.
            const qsizetype room = m_limits.maxHead + 4 - m_head.size();
            const qsizetype take = std::min(chunk.size() - at, room);
            m_head.append(chunk.constData() + at, take);
            at += take;
            const qsizetype end = m_head.indexOf("\r\n\r\n");
            if (end < 0 || end + 4 > m_limits.maxHead) {
                if (end >= 0 || m_head.size() > m_limits.maxHead)
                    refuse("431 Request Header Fields Too Large");
                return;
            }
            // What follows the head in this chunk is the body.
            at -= m_head.size() - (end + 4);
            // With 120 bytes taken and the head ending at 100, at has gone back by 20, to the
            // first body byte.
            m_head.truncate(end + 4);
            if (!headComplete())
                return;
        } else {
            const qint64 take = std::min<qint64>(m_bodyLeft, chunk.size() - at);
            m_bodyLeft -= take;
            at += take;
        }
        if (m_bodyLeft == 0) { // the request is whole: the server answers now
            m_bodyLeft = -1;
            m_head.clear();
            m_deadline->stop();
        }
    }
}

// The head is complete: reads its length, refuses what the console never takes.
bool ConnectionWatch::headComplete()
{
    qint64 length = 0;
    bool upgrade = false;
    const QList<QByteArray> lines = m_head.split('\n');
    for (const QByteArray &rawLine : lines) {
        const QByteArray line = rawLine.trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            bool ok = false;
            length = value.toLongLong(&ok);
            if (!ok || length < 0) {
                refuse("400 Bad Request");
                return false;
            }
        } else if (name == "transfer-encoding") {
            refuse("411 Length Required");
            return false;
        } else if (name == "upgrade" && value.toLower().contains("websocket")) {
            upgrade = true;
        }
    }
    if (length > m_limits.maxBody) {
        refuse("413 Content Too Large");
        return false;
    }
    if (upgrade) {
        m_upgraded = true;
        m_deadline->stop();
        return false;
    }
    // Without a Content-Length this is 0, and feed() takes the request as whole at once.
    m_bodyLeft = length;
    return true;
}

void ConnectionWatch::onAnswered()
{
    // Written bytes restart the timer only between requests; while one is arriving, its own
    // deadline goes on.
    if (!m_closing && !m_upgraded && m_bodyLeft < 0 && m_head.isEmpty())
        m_deadline->start(m_limits.requestMilliseconds); // idle until the next request
}

void ConnectionWatch::refuse(const QByteArray &statusLine)
{
    // Set first, so that feed() stops and later bytes are discarded.
    m_closing = true;
    m_deadline->stop();
    m_socket->readAll();
    m_socket->write("HTTP/1.1 " + statusLine +
                    "\r\nContent-Type: text/plain\r\nContent-Length: 0\r\nConnection: "
                    "close\r\n\r\n");
    m_socket->disconnectFromHost();
    // Whatever the peer does, the connection is gone a second later.
    QTimer::singleShot(1000, this, &ConnectionWatch::close);
}

void ConnectionWatch::close()
{
    m_closing = true;
    // abort() drops unsent data. Deletion is deferred because this object is the socket's child
    // and its slot is still running.
    m_socket->abort();
    m_socket->deleteLater();
}
