#pragma once

#include "web/loginthrottle.h"
#include "web/sessionstore.h"
#include "web/webconsolesettings.h"
#include "web/webrequest.h"
#include "web/webserver.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

class Clock;
class ConsoleBackend;
class QTimer;
class QWebSocket;
class SystemLog;

// The console in the browser and the interface for other systems.
//
// Pages (static files from the program's resources only), the session
// requests (/login, /logout, /state, /log, /lookahead), the console's
// actions (/action/...: 管理 only, the session's token in X-Bell-Token, an
// Origin of this very server), the interface (/api/...: a key per caller in
// Authorization: Bearer) and today's state pushed over the WebSocket /ws.
// Every check is made here, on the server, for every request.
class WebConsole final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebConsole)
public:
    static QString sessionCookie() { return QStringLiteral("zb_session"); }
    static constexpr int MaxPendingLogins = 8;
    static constexpr int MaxWebSockets = 32;

    WebConsole(Clock *clock, SystemLog *log, ConsoleBackend *backend, QObject *parent = nullptr);
    ~WebConsole() override;

    // Tests shorten the limits; the program keeps the defaults.
    void setLimits(const GuardedTcpServer::Limits &limits) { m_server.setLimits(limits); }
    // Starts listening as settings say (nothing when off). False with the
    // reason in the log when it could not. port overrides settings.port.
    bool start(const WebConsoleSettings &settings, int port = -1);
    void stop();
    bool isRunning() const { return m_server.isListening(); }
    quint16 port() const { return m_server.port(); }

public Q_SLOTS:
    // Something the pages show changed: pushed to every open page shortly.
    void stateChanged();

private:
    void handle(const WebRequest &request, const WebServer::Answer &answer);
    void handleLogin(const WebRequest &request, const WebServer::Answer &answer);
    void finishLogin(const QString &address, WebRole role, bool ok, bool secure,
                     const WebServer::Answer &answer);
    void handleSessionRequest(const WebRequest &request, const WebServer::Answer &answer);
    void handleApi(const WebRequest &request, const WebServer::Answer &answer);
    WebReply act(const QString &action, const QString &source, const QByteArray &body);
    WebReply serveFile(const QString &path) const;
    std::optional<WebSession> sessionOf(const QByteArray &cookieHeader);
    static bool sameOrigin(const WebRequest &request);
    bool addressedToThisPc(const WebRequest &request) const;
    void onWebSocket(QWebSocket *socket);
    void pushState();
    QByteArray stateMessage() const;
    void log(const QString &message);

    Clock *m_clock;
    SystemLog *m_log;
    ConsoleBackend *m_backend;
    WebServer m_server;
    WebConsoleSettings m_settings;
    SessionStore m_sessions;
    LoginThrottle m_throttle;    // log-ins
    LoginThrottle m_apiThrottle; // wrong interface keys
    QThreadPool m_hashing;
    QSet<QString> m_pendingLogins; // addresses with a log-in being checked
    QList<QPointer<QWebSocket>> m_sockets;
    QHash<QWebSocket *, QString> m_socketSessions;
    QTimer *m_push;
    QTimer *m_refresh;
};
