#pragma once

#include "web/guardedtcpserver.h"
#include "web/webrequest.h"

#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>

#include <functional>
#include <memory>
#include <optional>

class QWebSocket;
class HttpFront;

// The console's HTTP and WebSocket server on the program's own event loop.
// The one place that knows Qt HttpServer: a later Qt that changes that
// module's interface touches this file pair only. Requests come out as
// WebRequest and go back as WebReply, now or later (answer may be kept and
// called once, when a slow check has run elsewhere).
class WebServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebServer)
public:
    using Answer = std::function<void(const WebReply &reply)>;
    using Handler = std::function<void(const WebRequest &request, Answer answer)>;

    explicit WebServer(QObject *parent = nullptr);
    ~WebServer() override;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void setLimits(const GuardedTcpServer::Limits &limits) { m_limits = limits; }

    // Listens on address:port (port 0: any free port), over TLS when tls is
    // given. False with *error set when the port cannot be had.
    bool start(const QHostAddress &address, quint16 port, std::optional<QSslConfiguration> tls,
               QString *error);
    void stop();
    bool isListening() const;
    quint16 port() const;

Q_SIGNALS:
    // A WebSocket was opened; the receiver takes it (checks its request and
    // origin, keeps or closes it).
    void webSocketOpened(QWebSocket *socket);

private:
    friend class HttpFront;
    void handle(const WebRequest &request, Answer answer);
    void takeWebSockets();

    Handler m_handler;
    GuardedTcpServer::Limits m_limits;
    std::unique_ptr<HttpFront> m_front;
    GuardedTcpServer *m_listener = nullptr; // owned by m_front
};
