/*
 * Serves the web console: each request passes handle(), which checks the host name and sorts by
 * path into the interface, the log-in, the session requests and the built-in pages. A password is
 * checked on the m_hashing worker, which works on copied values, and the result returns through
 * the event loop to finishLogin(). Page actions and interface calls meet in act(), where the
 * backend is told to do something. WebSockets get the state on connecting and again from
 * pushState(), which runs shortly after stateChanged() and on every tick of m_refresh.
 */
#include "web/webconsole.h"

#include "common/clock.h"
#include "common/systemlog.h"
#include "scheduler/emergencysignal.h"
#include "settings/zonetable.h"
#include "web/consolebackend.h"
#include "web/passwordhash.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>
#include <QTimer>
#include <QWebSocket>

namespace {

QPair<QByteArray, QByteArray> header(const char *name, const QByteArray &value)
{
    return {QByteArray(name), value};
}

WebReply json(int status, QJsonObject object)
{
    // "ok" is set from the status and overwrites one already in the object, so the two cannot
    // disagree: 200 gives true, 404 gives false. The no-store header below keeps states and
    // session tokens out of caches.
    object.insert(QStringLiteral("ok"), status >= 200 && status < 300);
    WebReply reply;
    reply.status = status;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    reply.headers.append(header("Cache-Control", "no-store"));
    return reply;
}

WebReply error(int status, const QString &message)
{
    return json(status, {{QStringLiteral("error"), message}});
}

QString roleText(WebRole role)
{
    return WebSession::roleName(role);
}

// A cookie's value from a Cookie header ("a=1; zb_session=xyz").
QString cookieValue(const QByteArray &header, const QString &name)
{
    const QList<QByteArray> parts = header.split(';');
    for (const QByteArray &part : parts) {
        const QByteArray trimmed = part.trimmed();
        // Only the first "=" splits the pair, so a value may contain more of them. A part with no
        // "=" or with nothing before it is passed over, and of two cookies with the same name the
        // first counts.
        const qsizetype equals = trimmed.indexOf('=');
        if (equals > 0 && QString::fromLatin1(trimmed.left(equals)) == name)
            return QString::fromLatin1(trimmed.mid(equals + 1));
    }
    return {};
}

struct SignalChoice
{
    bool valid = false;
    SignalKind kind = SignalKind::Evacuate;
    bool drill = false;
};

// "疏散", "疏散演练", or evacuate / lockdown / shelter / all-clear with "-drill".
SignalChoice signalNamed(const QString &name)
{
    // One index picks both the kind and its text, so the order must be that of
    // EmergencyPattern::kindAt(). A new kind needs its text here too: a missing one would be a
    // null entry, read as an empty name, and "signal/" with nothing after it would match. As an
    // example, "lockdown-drill" matches at the second text and gives that kind with drill set.
    static const char *const ascii[EmergencyPattern::KindCount] = {"evacuate", "lockdown",
                                                                   "shelter", "all-clear"};
    for (int i = 0; i < EmergencyPattern::KindCount; ++i) {
        const SignalKind kind = EmergencyPattern::kindAt(i);
        const QString chinese = EmergencyPattern::name(kind);
        const QString latin = QString::fromLatin1(ascii[i]);
        if (name == chinese || name == latin)
            return {true, kind, false};
        if (name == chinese + QStringLiteral("演练") || name == latin + QStringLiteral("-drill"))
            return {true, kind, true};
    }
    return {};
}

// The zones a request's body names: empty body or no "zones" for every zone;
// else a list of one or more names. False for anything else.
bool zonesOf(const QByteArray &body, QStringList *zones)
{
    if (body.trimmed().isEmpty())
        return true;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonValue value = document.object().value(QStringLiteral("zones"));
    if (value.isUndefined())
        return true;
    const QJsonArray names = value.toArray();
    // An empty list is refused instead of being read as every zone; only leaving "zones" out means
    // that. When a later name turns out bad, the earlier ones are already in *zones, so the caller
    // must drop the list on false.
    if (!value.isArray() || names.isEmpty() || names.size() > ZoneTable::MaxZones)
        return false;
    for (const QJsonValue &name : names) {
        if (!name.isString() || name.toString().isEmpty())
            return false;
        *zones << name.toString();
    }
    return true;
}

QByteArray mimeOf(const QString &name)
{
    if (name.endsWith(QLatin1String(".html")))
        return "text/html; charset=utf-8";
    if (name.endsWith(QLatin1String(".js")))
        return "text/javascript; charset=utf-8";
    if (name.endsWith(QLatin1String(".css")))
        return "text/css; charset=utf-8";
    if (name.endsWith(QLatin1String(".svg")))
        return "image/svg+xml";
    if (name.endsWith(QLatin1String(".png")))
        return "image/png";
    return "application/octet-stream";
}

} // namespace

WebConsole::WebConsole(Clock *clock, SystemLog *log, ConsoleBackend *backend, QObject *parent)
    : QObject(parent), m_clock(clock), m_log(log), m_backend(backend), m_sessions(clock),
      m_throttle(clock), m_apiThrottle(clock), m_push(new QTimer(this)), m_refresh(new QTimer(this))
{
    // One hash at a time: a storm of log-ins costs one core and 64 MB, no more.
    m_hashing.setMaxThreadCount(1);
    // The handler holds a bare this, which is why the destructor stops the server before anything
    // else goes away.
    m_server.setHandler(
        [this](const WebRequest &request, WebServer::Answer answer) { handle(request, answer); });
    connect(&m_server, &WebServer::webSocketOpened, this, &WebConsole::onWebSocket);
    m_push->setSingleShot(true);
    m_push->setInterval(200);
    connect(m_push, &QTimer::timeout, this, &WebConsole::pushState);
    m_refresh->setInterval(30000); // expired sessions leave, the countdown stays true
    connect(m_refresh, &QTimer::timeout, this, &WebConsole::pushState);
}

WebConsole::~WebConsole()
{
    // The sockets go with the server, before the tables their ends would touch.
    for (const QPointer<QWebSocket> &socket : std::as_const(m_sockets)) {
        if (socket)
            disconnect(socket, nullptr, this, nullptr);
    }
    m_server.stop();
    // Checks still queued are dropped and a running one is waited for. If that one has posted its
    // result, the posted call later finds its guard null and does nothing.
    m_hashing.clear();
    m_hashing.waitForDone();
}

bool WebConsole::start(const WebConsoleSettings &settings, int port)
{
    // A start always begins from a closed console, so it ends all sockets and sessions even when
    // one of the checks below then fails. Each of those checks returns before the server listens.
    stop();
    m_settings = settings;
    if (!settings.enabled)
        return false;
    if (!settings.passwordsSet()) {
        log(QStringLiteral("：网页控制台没有开启：尚未设置密码"));
        return false;
    }
    if (!PasswordHash::initialise()) {
        log(QStringLiteral("：网页控制台没有开启：密码库无法初始化"));
        return false;
    }
    std::optional<QSslConfiguration> tls;
    if (settings.usesHttps()) {
        QFile certificateFile(settings.certificateFile);
        QFile keyFile(settings.keyFile);
        if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
            log(QStringLiteral("：网页控制台没有开启：证书或私钥文件无法读取"));
            return false;
        }
        const QList<QSslCertificate> chain = QSslCertificate::fromDevice(&certificateFile);
        // The key is read into memory because it is tried twice, as RSA and then as EC. Reading it
        // straight from the file would leave nothing for the second try.
        const QByteArray keyBytes = keyFile.readAll();
        QSslKey key(keyBytes, QSsl::Rsa);
        if (key.isNull())
            key = QSslKey(keyBytes, QSsl::Ec);
        if (chain.isEmpty() || key.isNull()) {
            log(QStringLiteral("：网页控制台没有开启：证书或私钥文件不是PEM格式"));
            return false;
        }
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificateChain(chain);
        configuration.setPrivateKey(key);
        // Visitors prove themselves by password or key, so no certificate is asked of them.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        tls = configuration;
    }
    const QHostAddress address = settings.localNetwork ? QHostAddress(QHostAddress::Any)
                                                       : QHostAddress(QHostAddress::LocalHost);
    // A port of 0 or more from the caller overrides the setting, and a negative one means the
    // setting is used. The success line below logs the port the server reports, not this one.
    const quint16 wanted = quint16(port >= 0 ? port : settings.port);
    QString reason;
    if (!m_server.start(address, wanted, tls, &reason)) {
        log(QStringLiteral("：网页控制台没有开启：端口%1无法使用（%2）").arg(wanted).arg(reason));
        return false;
    }
    m_refresh->start();
    log(QStringLiteral("：网页控制台已开启：%1://%2:%3")
            .arg(tls ? QStringLiteral("https") : QStringLiteral("http"),
                 settings.localNetwork ? QStringLiteral("本机及局域网")
                                       : QStringLiteral("127.0.0.1"))
            .arg(m_server.port()));
    return true;
}

void WebConsole::stop()
{
    // Noted before the server stops, so that the stop() at the head of start() logs nothing when
    // the console was closed anyway.
    const bool wasRunning = m_server.isListening();
    // abort() can run a socket's disconnected handler at once. That handler changes
    // m_socketSessions but never m_sockets, and this loop depends on it.
    for (const QPointer<QWebSocket> &socket : std::as_const(m_sockets)) {
        if (socket)
            socket->abort();
    }
    m_sockets.clear();
    m_socketSessions.clear();
    m_server.stop();
    m_sessions.closeAll();
    m_refresh->stop();
    if (wasRunning)
        log(QStringLiteral("：网页控制台已关闭"));
}

void WebConsole::log(const QString &message)
{
    if (m_log)
        m_log->addLine(message);
}

// Listening on this PC only, a request must also name this PC: a page of
// another site whose name was pointed at 127.0.0.1 (DNS rebinding) is refused.
bool WebConsole::addressedToThisPc(const WebRequest &request) const
{
    if (m_settings.localNetwork)
        return true;
    QByteArray host = request.header("host").toLower();
    // Only a port is cut off: "localhost:8080" becomes "localhost" and "[::1]:8080" becomes
    // "[::1]". A bare "[::1]" ends in a bracket and so keeps its inner colons.
    if (const qsizetype colon = host.lastIndexOf(':'); colon >= 0 && !host.endsWith(']'))
        host.truncate(colon);
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

void WebConsole::handle(const WebRequest &request, const WebServer::Answer &answer)
{
    if (!addressedToThisPc(request)) {
        answer(error(421, QStringLiteral("此控制台只接受本机地址（127.0.0.1）的访问")));
        return;
    }
    const QString &path = request.path;
    // The host check above comes before all routes, so no path gets around it. A path that none of
    // the branches knows ends in serveFile() and is answered with 404 there.
    if (path.startsWith(QLatin1String("/api/"))) {
        handleApi(request, answer);
        return;
    }
    if (path == QLatin1String("/login")) {
        handleLogin(request, answer);
        return;
    }
    if (path == QLatin1String("/logout") || path == QLatin1String("/state") ||
        path == QLatin1String("/log") || path == QLatin1String("/lookahead") ||
        path.startsWith(QLatin1String("/action/"))) {
        handleSessionRequest(request, answer);
        return;
    }
    if (request.method != "GET" && request.method != "HEAD") {
        answer(error(405, QStringLiteral("不支持此请求方法")));
        return;
    }
    answer(serveFile(path));
}

// Pages come only from the program's resources, by plain names: no folder,
// no "..", nothing from the disk.
WebReply WebConsole::serveFile(const QString &path) const
{
    static const QRegularExpression plainName(
        QStringLiteral("^/[a-z0-9-]+\\.(html|js|css|svg|png)$"));
    const QString name = path == QLatin1String("/") ? QStringLiteral("/index.html") : path;
    QFile file(QStringLiteral(":/web") + name);
    // The name is tested before open() is called, so a name that fails never reaches the file. "/"
    // was turned into "/index.html" first and passes like a typed name, while "/a/b.html",
    // "/../a.html" and "/A.html" all fail the pattern.
    if (!plainName.match(name).hasMatch() || !file.open(QIODevice::ReadOnly))
        return error(404, QStringLiteral("没有这个页面"));
    WebReply reply;
    reply.contentType = mimeOf(name);
    reply.body = file.readAll();
    reply.headers = {
        {"Content-Security-Policy",
         "default-src 'self'; connect-src 'self'; img-src 'self' data:; frame-ancestors 'none'"},
        {"X-Content-Type-Options", "nosniff"},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
    };
    return reply;
}

// A changing request from a page must come from a page of this server:
// its Origin names the host the request was sent to.
bool WebConsole::sameOrigin(const WebRequest &request)
{
    const QByteArray origin = request.header("origin");
    const QByteArray host = request.header("host");
    if (origin.isEmpty() || host.isEmpty())
        return false;
    return origin == QByteArray(request.secure ? "https://" : "http://") + host;
}

std::optional<WebSession> WebConsole::sessionOf(const QByteArray &cookieHeader)
{
    return m_sessions.use(cookieValue(cookieHeader, sessionCookie()));
}

void WebConsole::handleLogin(const WebRequest &request, const WebServer::Answer &answer)
{
    if (request.method != "POST") {
        answer(error(405, QStringLiteral("请用POST登录")));
        return;
    }
    if (!sameOrigin(request)) {
        answer(error(403, QStringLiteral("请求来源不是本控制台")));
        return;
    }
    const QString address = request.peer.toString();
    const qint64 wait = m_throttle.waitFor(address);
    // An address gets one password check at a time. Otherwise several attempts could be queued
    // before the first failure is counted. An address that is refused only because its check is
    // still running has a wait of 0, and is told max(0, 1) = 1 second.
    if (wait > 0 || m_pendingLogins.contains(address)) {
        WebReply reply = error(
            429, QStringLiteral("登录失败次数过多，请%1秒后再试").arg(std::max<qint64>(wait, 1)));
        reply.headers.append(header("Retry-After", QByteArray::number(std::max<qint64>(wait, 1))));
        answer(reply);
        return;
    }
    // Bounds the queue behind the single hashing thread, counted over all addresses together.
    if (m_pendingLogins.size() >= MaxPendingLogins) {
        answer(error(503, QStringLiteral("登录请求太多，请稍后再试")));
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    const QJsonObject body = document.object();
    const QString roleName = body.value(QStringLiteral("role")).toString();
    const QJsonValue password = body.value(QStringLiteral("password"));
    // A malformed request is refused before the address is marked as pending, and it does not
    // count as a failed log-in. The body could be read above without this test because a document
    // that failed to parse yields an empty object.
    if (parseError.error != QJsonParseError::NoError || !document.isObject() ||
        !password.isString() ||
        (roleName != roleText(WebRole::Admin) && roleName != roleText(WebRole::Viewer))) {
        answer(error(400, QStringLiteral("请求格式不对：需要role（查看或管理）和password")));
        return;
    }
    const WebRole role = roleName == roleText(WebRole::Admin) ? WebRole::Admin : WebRole::Viewer;
    const QString stored = role == WebRole::Admin ? m_settings.adminHash : m_settings.viewerHash;
    // The slow hash runs off the window thread; the answer follows when it is done.
    m_pendingLogins.insert(address);
    // The worker only carries this guard along. It is tested in the call posted to qApp, on the
    // thread where the console itself lives, so the console cannot vanish between the test and
    // finishLogin(). Posting to qApp instead of to this avoids touching a console that may be gone
    // by then.
    QPointer<WebConsole> self(this);
    const bool secure = request.secure;
    // The answer moves back to the window thread with the result: the
    // connection's objects are never touched or freed on the worker.
    m_hashing.start(
        [self, stored, typed = password.toString(), address, role, secure, answer]() mutable {
            const bool ok = PasswordHash::verify(stored, typed);
            QMetaObject::invokeMethod(
                qApp,
                [self, address, role, ok, secure, answer = std::move(answer)] {
                    if (self)
                        self->finishLogin(address, role, ok, secure, answer);
                },
                Qt::QueuedConnection);
        });
}

void WebConsole::finishLogin(const QString &address, WebRole role, bool ok, bool secure,
                             const WebServer::Answer &answer)
{
    // Done first and for both outcomes: an address left in the set would be refused with 429 from
    // then on.
    m_pendingLogins.remove(address);
    if (!ok) {
        m_throttle.failed(address);
        log(QStringLiteral("：网页控制台：%1以“%2”登录失败（密码不对）")
                .arg(address, roleText(role)));
        answer(error(401, QStringLiteral("密码不对")));
        return;
    }
    m_throttle.succeeded(address);
    const WebSession session = m_sessions.open(role);
    log(QStringLiteral("：网页控制台：%1以“%2”登录").arg(address, roleText(role)));
    WebReply reply = json(
        200, {{QStringLiteral("role"), roleText(role)}, {QStringLiteral("token"), session.token}});
    // The id travels only in the HttpOnly cookie and the token in the JSON body, and a changing
    // request must bring back both. Secure is added for HTTPS alone, since a browser may not keep
    // or return such a cookie over plain HTTP.
    QByteArray cookie = sessionCookie().toLatin1() + '=' + session.id.toLatin1() +
                        "; Path=/; HttpOnly; SameSite=Strict";
    if (secure)
        cookie += "; Secure";
    reply.headers.append(header("Set-Cookie", cookie));
    answer(reply);
}

void WebConsole::handleSessionRequest(const WebRequest &request, const WebServer::Answer &answer)
{
    // Looking the session up also restarts its idle time, so a page that keeps asking for /state
    // stays logged in until the limit counted from its log-in.
    const std::optional<WebSession> session = sessionOf(request.header("cookie"));
    if (!session) {
        answer(error(401, QStringLiteral("请先登录（或登录已过期）")));
        return;
    }
    const QString &path = request.path;
    const bool changing =
        path == QLatin1String("/logout") || path.startsWith(QLatin1String("/action/"));
    // A browser attaches the cookie by itself, so for a change the cookie alone is not enough: the
    // request must also be a POST, come from this server's page and carry the session's token.
    // Reading needs the cookie and GET only, and HEAD is refused.
    if (changing) {
        if (request.method != "POST") {
            answer(error(405, QStringLiteral("请用POST")));
            return;
        }
        if (!sameOrigin(request)) {
            answer(error(403, QStringLiteral("请求来源不是本控制台")));
            return;
        }
        if (!PasswordHash::sameText(request.header("x-bell-token"), session->token.toLatin1())) {
            answer(error(403, QStringLiteral("缺少或错误的会话令牌")));
            return;
        }
    } else if (request.method != "GET") {
        answer(error(405, QStringLiteral("请用GET")));
        return;
    }
    if (path == QLatin1String("/logout")) {
        m_sessions.close(session->id);
        answer(json(200, {}));
    } else if (path == QLatin1String("/state")) {
        QJsonObject state = m_backend->today();
        state.insert(QStringLiteral("role"), roleText(session->role));
        // Readable by pages of this server only (no CORS): a reloaded page gets its token back.
        state.insert(QStringLiteral("token"), session->token);
        answer(json(200, state));
    } else if (path == QLatin1String("/log")) {
        answer(json(200, {{QStringLiteral("log"), m_backend->dayLog()}}));
    } else if (path == QLatin1String("/lookahead")) {
        const QDate date = QDate::fromString(request.query.queryItemValue(QStringLiteral("date")),
                                             QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            answer(error(400, QStringLiteral("日期格式不对（应为2026-09-01）")));
        else
            answer(json(200, m_backend->lookAhead(date)));
    } else if (session->role != WebRole::Admin) {
        // handle() sends only a fixed set of paths here, so what is left at this point is an
        // /action/ path. A viewer may read and log out but not act.
        answer(error(403, QStringLiteral("“查看”不能操作铃声")));
    } else {
        // "/action/bell/3" reaches act() as "bell/3", the same form that handleApi() cuts from
        // "/api/bell/3".
        answer(act(path.mid(int(qstrlen("/action/"))),
                   EmergencySignal::webSource(roleText(session->role)), request.body));
    }
}

void WebConsole::handleApi(const WebRequest &request, const WebServer::Answer &answer)
{
    const QString address = request.peer.toString();
    // Wrong keys are counted apart from wrong passwords, so a client with an outdated key does not
    // block the log-in page for people at the same address.
    if (const qint64 wait = m_apiThrottle.waitFor(address); wait > 0) {
        WebReply reply = error(429, QStringLiteral("密钥错误次数过多，请%1秒后再试").arg(wait));
        reply.headers.append(header("Retry-After", QByteArray::number(wait)));
        answer(reply);
        return;
    }
    QByteArray key = request.header("authorization");
    // An Authorization header that starts with "Bearer " wins even if nothing follows it.
    // x-api-key is read only when that header is absent or of another kind.
    if (key.startsWith("Bearer "))
        key = key.mid(7).trimmed();
    else
        key = request.header("x-api-key").trimmed();
    // An empty name covers both a key that was not sent and one that is not known, and either
    // counts as a failure. A found name goes into the source below, which tells whose key caused
    // an action.
    const QString name =
        key.isEmpty() ? QString()
                      : m_settings.apiKeyName(PasswordHash::keyDigest(QString::fromLatin1(key)));
    if (name.isEmpty()) {
        m_apiThrottle.failed(address);
        log(QStringLiteral("：网页控制台：%1的接口请求被拒绝（密钥无效）").arg(address));
        answer(error(401, QStringLiteral("缺少或无效的接口密钥")));
        return;
    }
    // Asked after the key, so a caller without a valid one gets 401 whatever method it used.
    if (request.method != "POST") {
        answer(error(405, QStringLiteral("请用POST")));
        return;
    }
    answer(act(request.path.mid(int(qstrlen("/api/"))), EmergencySignal::apiSource(name),
               request.body));
}

// pause, resume, stop, bell/<1..10>, signal/<name>; a bell or a signal may
// name its zones in the body, {"zones": ["教学楼", ...]}, else it sounds in every zone.
WebReply WebConsole::act(const QString &action, const QString &source, const QByteArray &body)
{
    QStringList zones;
    // The body is checked before the action is looked at, so a malformed one is refused even for
    // pause, resume and stop, which make no use of zones.
    if (!zonesOf(body, &zones))
        return error(400, QStringLiteral("请求内容应为空，或为 {\"zones\": [区域名称, ...]}"));
    // This 404 stands unless one of the branches below replaces it.
    ConsoleBackend::Result result{404, QStringLiteral("没有这个操作")};
    if (action == QLatin1String("pause")) {
        result = m_backend->pause(source);
    } else if (action == QLatin1String("resume")) {
        result = m_backend->resume(source);
    } else if (action == QLatin1String("stop") || action == QStringLiteral("signal/停止") ||
               action == QLatin1String("signal/stop")) {
        result = m_backend->stopSignal(source);
    } else if (action.startsWith(QLatin1String("bell/"))) {
        bool ok = false;
        const int number = action.mid(5).toInt(&ok);
        // Comparing with the number's own text allows one spelling per bell: "3" passes, while
        // "03" and "+3" also convert to 3 but are refused.
        if (ok && number >= 1 && number <= 10 && action.mid(5) == QString::number(number))
            result = m_backend->ringBell(number, zones, source);
        else
            result = {404, QStringLiteral("没有这个铃声（1到10）")};
    } else if (action.startsWith(QLatin1String("signal/"))) {
        const SignalChoice choice = signalNamed(action.mid(7));
        if (choice.valid)
            result = m_backend->startSignal(choice.kind, choice.drill, zones, source);
        else
            result = {404, QStringLiteral("没有这个紧急信号")};
    }
    // The caller gets just the message. The new state reaches the open pages through the push that
    // stateChanged() starts, and a refused action starts none.
    if (result.status >= 200 && result.status < 300) {
        stateChanged();
        return json(result.status, {{QStringLiteral("message"), result.message}});
    }
    return error(result.status, result.message);
}

void WebConsole::onWebSocket(QWebSocket *socket)
{
    const QNetworkRequest request = socket->request();
    const QByteArray host = request.rawHeader("Host");
    const bool secure = socket->requestUrl().scheme() == QLatin1String("wss");
    const QString expectedOrigin = QString::fromLatin1((secure ? "https://" : "http://") + host);
    const std::optional<WebSession> session = sessionOf(request.rawHeader("Cookie"));
    // Sockets already deleted are swept out before counting, so that they do not use up places
    // under MaxWebSockets.
    m_sockets.removeIf([](const QPointer<QWebSocket> &open) { return open.isNull(); });
    // Holds a socket to the rule of sameOrigin(), built from the socket's own request, and to a
    // live session. A refused socket is entered in neither table, so it never receives a state.
    if (socket->requestUrl().path() != QLatin1String("/ws") || host.isEmpty() ||
        socket->origin() != expectedOrigin || !session || m_sockets.size() >= MaxWebSockets) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
        socket->deleteLater();
        return;
    }
    m_sockets.append(socket);
    m_socketSessions.insert(socket, session->id);
    // The handler leaves m_sockets alone because stop() and pushState() may be looping over it.
    // Its entry turns null once the socket is deleted and is swept out later.
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        m_socketSessions.remove(socket);
        socket->deleteLater();
    });
    socket->sendTextMessage(QString::fromUtf8(stateMessage()));
}

void WebConsole::stateChanged()
{
    // A running timer is not started again. With changes every 50 ms a push still goes out about
    // every 200 ms, where restarting would put it off for as long as they kept coming.
    if (!m_sockets.isEmpty() && !m_push->isActive())
        m_push->start();
}

QByteArray WebConsole::stateMessage() const
{
    // The same text goes to all pages, so it carries neither the role nor the token that /state
    // adds for one session.
    QJsonObject state = m_backend->today();
    state.insert(QStringLiteral("type"), QStringLiteral("state"));
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

void WebConsole::pushState()
{
    m_sockets.removeIf([](const QPointer<QWebSocket> &open) { return open.isNull(); });
    if (m_sockets.isEmpty())
        return;
    // Built once for all sockets, and only after the check that there are any, since today()
    // gathers the whole day's list.
    const QString message = QString::fromUtf8(stateMessage());
    for (const QPointer<QWebSocket> &socket : std::as_const(m_sockets)) {
        // A page whose session ended is closed; it logs in again.
        if (!m_sessions.use(m_socketSessions.value(socket.data()))) {
            // The closed socket stays in m_sockets for now, which keeps this loop valid; a later
            // sweep removes it.
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            continue;
        }
        socket->sendTextMessage(message);
    }
}
