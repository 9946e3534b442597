#pragma once

#include "web/connectionwatch.h"

#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>

#include <optional>

class QTcpSocket;

// The listening socket of the console. It takes at most MaxConnections at
// once (PerAddress from one address), puts a ConnectionWatch on each before
// the HTTP server reads it, and speaks TLS when given a configuration.
// A connection over the limit is answered 503 and closed at once.
class GuardedTcpServer final : public QTcpServer
{
    Q_OBJECT
public:
    struct Limits
    {
        int maxConnections = 64;
        int perAddress = 16;
        ConnectionWatch::Limits connection;
    };

    GuardedTcpServer(const Limits &limits, std::optional<QSslConfiguration> tls,
                     QObject *parent = nullptr);

    int openConnections();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    int connectionsFrom(const QHostAddress &address);
    void refuse(QTcpSocket *socket);

    Limits m_limits;
    std::optional<QSslConfiguration> m_tls;
    QList<QPointer<QTcpSocket>> m_sockets;
};
