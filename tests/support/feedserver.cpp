/*
 * Answers HTTP requests over loopback from the event loop, so a test must keep that loop running
 * while it fetches. accept() gathers the request head of a connection piece by piece and passes
 * the socket to answer() once the blank line has arrived; the mode at that moment decides the
 * reply. In the endless mode feedEndless() then carries on by itself from bytesWritten.
 */
#include "feedserver.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace {

// Counted over all requests together, since m_sent is not reset between them: 64 MiB is 1024
// chunks of 64 KiB.
constexpr qint64 EndlessCap = 64LL * 1024 * 1024; // stops a test that fails anyway

} // namespace

FeedServer::FeedServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FeedServer::accept);
}

FeedServer::~FeedServer()
{
    for (QTcpSocket *socket : std::as_const(m_sockets))
        socket->abort();
}

bool FeedServer::listen()
{
    // Port 0 lets the system pick a free port, so address() is of use only after this has
    // succeeded.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString FeedServer::address() const
{
    return QStringLiteral("http://127.0.0.1:%1/feed.ics").arg(m_server.serverPort());
}

void FeedServer::serve(const QByteArray &body)
{
    m_mode = Mode::Serve;
    m_body = body;
}

void FeedServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_sockets << socket;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // Once the blank line is in, later data is ignored, so a request is answered once even
            // if more bytes follow it.
            if (socket->property("head").toByteArray().contains("\r\n\r\n"))
                return;
            const QByteArray head = socket->property("head").toByteArray() + socket->readAll();
            socket->setProperty("head", head);
            if (head.contains("\r\n\r\n"))
                answer(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_sockets.removeAll(socket);
            socket->deleteLater();
        });
    }
}

void FeedServer::answer(QTcpSocket *socket)
{
    ++m_requests;
    switch (m_mode) {
    case Mode::Serve:
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/calendar; charset=utf-8\r\n"
                      "Connection: close\r\nContent-Length: " +
                      QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
        m_sent += m_body.size();
        socket->disconnectFromHost();
        return;
    case Mode::Hang:
        return;
    case Mode::Endless:
        socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: text/calendar\r\nConnection: close\r\n\r\n");
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { feedEndless(socket); });
        feedEndless(socket);
        return;
    case Mode::DeclaredHuge:
        // Announces 50 MiB, sends 17 bytes of body and leaves the connection open.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/calendar\r\nConnection: close\r\n"
                      "Content-Length: 52428800\r\n\r\nBEGIN:VCALENDAR\r\n");
        return;
    case Mode::RedirectLoop:
        socket->write("HTTP/1.1 302 Found\r\nLocation: /feed.ics\r\nContent-Length: 0\r\n\r\n");
        socket->setProperty("head", QByteArray()); // the next request on the same connection
        return;
    case Mode::NotFound:
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
}

void FeedServer::feedEndless(QTcpSocket *socket)
{
    static const QByteArray chunk(64 * 1024, 'X');
    // Another chunk goes in only while fewer than 256 KiB are queued, so a slow client pauses the
    // loop and bytesWritten resumes it.
    while (socket->state() == QAbstractSocket::ConnectedState &&
           socket->bytesToWrite() < 4 * chunk.size() && m_sent < EndlessCap) {
        socket->write(chunk);
        m_sent += chunk.size();
    }
}
