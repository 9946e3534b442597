/*
 * Connects Qt HttpServer to the console. HttpFront turns each plain request into a WebRequest and
 * passes it through WebServer::handle() to the handler, together with an answer function that
 * writes the WebReply to the same connection. WebSocket upgrades bypass the handler and leave
 * through takeWebSockets() as a signal. The limits are read when start() runs, so setLimits() has
 * to come before it.
 */
#include "web/webserver.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QWebSocket>

// Qt's parser and writer; every request goes to WebServer::handle.
class HttpFront final : public QAbstractHttpServer
{
public:
    explicit HttpFront(WebServer *owner) : m_owner(owner) {}

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        // Qt hands a WebSocket upgrade to its WebSocket server itself after
        // this call: no HTTP answer may go before its handshake.
        if (request.value("upgrade").toLower() == "websocket")
            return true;
        WebRequest web;
        web.method = methodName(request.method());
        web.path = request.url().path();
        web.query = request.query();
        // WebRequest::header() looks names up in lower case. When a name is repeated, the value
        // inserted last replaces the earlier one.
        for (const auto &header : request.headers())
            web.headers.insert(header.first.toLower(), header.second);
        web.body = request.body();
        web.peer = request.remoteAddress();
        web.secure = qobject_cast<QSslSocket *>(socket) != nullptr;

        // std::function needs a copyable closure and a responder can only be moved, hence the
        // shared pointer.
        auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
        QPointer<QTcpSocket> alive(socket);
        m_owner->handle(web, [responder, alive](const WebReply &reply) {
            // The answer may come long after the request. By then the socket may be deleted (alive
            // is null) or still exist but be disconnected; the reply is dropped in both cases.
            if (!alive || !responder || alive->state() != QAbstractSocket::ConnectedState)
                return;
            QHttpServerResponse response(reply.contentType, reply.body,
                                         QHttpServerResponse::StatusCode(reply.status));
            for (const auto &header : reply.headers)
                response.addHeader(header.first, header.second);
            // Uses up the responder, so an answer can be sent once only.
            response.write(std::move(*responder));
        });
        return true;
    }

    // handleRequest() returns true on every path, so no request is left over for this.
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    static QByteArray methodName(QHttpServerRequest::Method method)
    {
        switch (method) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Head:
            return "HEAD";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        case QHttpServerRequest::Method::Options:
            return "OPTIONS";
        default:
            return "OTHER";
        }
    }

    WebServer *m_owner;
};

WebServer::WebServer(QObject *parent) : QObject(parent) {}

// Defined here because unique_ptr needs the complete HttpFront to delete it.
WebServer::~WebServer() = default;

bool WebServer::start(const QHostAddress &address, quint16 port,
                      std::optional<QSslConfiguration> tls, QString *error)
{
    // Frees the old port first, so a restart can use the same one. If listen() then fails, the
    // server stays stopped.
    stop();
    auto front = std::make_unique<HttpFront>(this);
    auto *listener = new GuardedTcpServer(m_limits, std::move(tls));
    listener->setMaxPendingConnections(m_limits.maxConnections);
    if (!listener->listen(address, port)) {
        if (error)
            *error = listener->errorString();
        // Nothing owns the listener until bind(), so it is deleted by hand.
        delete listener;
        return false;
    }
    front->bind(listener); // takes the listener as its child
    connect(front.get(), &QAbstractHttpServer::newWebSocketConnection, this,
            &WebServer::takeWebSockets);
    m_front = std::move(front);
    m_listener = listener;
    return true;
}

void WebServer::stop()
{
    // Cleared first, as deleting the front deletes the listener too. WebSockets already handed out
    // belong to this object and are not deleted here.
    m_listener = nullptr;
    m_front.reset();
}

bool WebServer::isListening() const
{
    return m_listener && m_listener->isListening();
}

quint16 WebServer::port() const
{
    return m_listener ? m_listener->serverPort() : 0;
}

void WebServer::handle(const WebRequest &request, Answer answer)
{
    if (m_handler)
        m_handler(request, std::move(answer));
    else
        answer(WebReply{503, "text/plain", {}, {}});
}

void WebServer::takeWebSockets()
{
    // One signal may stand for several waiting sockets. m_front is tested each time round because
    // a receiver of webSocketOpened may call stop().
    while (m_front && m_front->hasPendingWebSocketConnections()) {
        QWebSocket *socket = m_front->nextPendingWebSocketConnection().release();
        // release() gave up ownership; the parent now deletes the socket if the receiver does not.
        socket->setParent(this);
        // Set before the socket is handed out, so the 4096-byte limits hold from the receiver's
        // first message.
        socket->setMaxAllowedIncomingFrameSize(4096);
        socket->setMaxAllowedIncomingMessageSize(4096);
        Q_EMIT webSocketOpened(socket);
    }
}
