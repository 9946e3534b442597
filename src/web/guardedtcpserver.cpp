/*
 * Admits or turns away each accepted connection before the HTTP server sees it.
 * incomingConnection() wraps the descriptor in a plain or TLS socket, checks both limits against
 * m_sockets, and hands admitted sockets on as pending connections. m_sockets holds weak pointers,
 * pruned by openConnections(), because a socket can be deleted elsewhere.
 */
#include "web/guardedtcpserver.h"

#include <QSslSocket>
#include <QTimer>

GuardedTcpServer::GuardedTcpServer(const Limits &limits, std::optional<QSslConfiguration> tls,
                                   QObject *parent)
    : QTcpServer(parent), m_limits(limits), m_tls(std::move(tls))
{}

int GuardedTcpServer::openConnections()
{
    m_sockets.removeIf([](const QPointer<QTcpSocket> &socket) {
        return socket.isNull() || socket->state() == QAbstractSocket::UnconnectedState;
    });
    return int(m_sockets.size());
}

int GuardedTcpServer::connectionsFrom(const QHostAddress &address)
{
    int count = 0;
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_sockets)) {
        if (socket && socket->peerAddress().isEqual(address))
            ++count;
    }
    return count;
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    QTcpSocket *socket = m_tls ? new QSslSocket(this) : new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // openConnections() runs first and prunes the list that connectionsFrom() counts. The new
    // socket is not in it yet: with a limit of 64, the 65th is refused.
    if (openConnections() >= m_limits.maxConnections ||
        connectionsFrom(socket->peerAddress()) >= m_limits.perAddress) {
        refuse(socket);
        return;
    }
    m_sockets.append(socket);
    // Made before the socket is handed on, so that its readyRead slot is connected, and runs,
    // first. The socket owns it.
    new ConnectionWatch(socket, m_limits.connection);
    if (auto *tls = qobject_cast<QSslSocket *>(socket)) {
        tls->setSslConfiguration(*m_tls);
        connect(tls, &QSslSocket::sslErrors, tls, [tls] { tls->abort(); });
        tls->startServerEncryption();
    }
    addPendingConnection(socket);
}

void GuardedTcpServer::refuse(QTcpSocket *socket)
{
    if (!m_tls) // a TLS client would not understand plain text
        socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: "
                      "close\r\n\r\n");
    socket->disconnectFromHost();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Covers a peer that does not close, and a disconnect that came before the connect above.
    QTimer::singleShot(1000, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}
