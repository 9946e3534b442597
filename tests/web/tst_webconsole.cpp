// The console over real HTTP: who may do what, and what a hostile or broken
// client gets, while the event loop stays free for the bells.
#include "common/systemlog.h"
#include "common/virtualclock.h"
#include "settings/inifile.h"
#include "web/consolebackend.h"
#include "web/passwordhash.h"
#include "web/webconsole.h"
#include "web/webconsolesetup.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QProcess>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTimeZone>
#include <QUrl>
#include <QWebSocket>

#include <memory>

namespace {

const QString AdminPassword = QStringLiteral("铃声-管理-2026");
// Must stay within Latin-1, because request() and badInput_data() put it into a header with
// toLatin1().
const QString ApiKey = QStringLiteral("k3y-of-the-door-system-0123456789abcdef");

// Records every action; nothing else changes anything.
class RecordingBackend final : public ConsoleBackend
{
public:
    // One string for each action, in the order they came. The tests compare the whole list, so an
    // extra action fails them just as a missing one does.
    QStringList actions;

    // Carries the number of recorded actions, so that a page's message shows whether it was built
    // before or after an action.
    QJsonObject today() const override
    {
        return {{QStringLiteral("items"),
                 QJsonArray{QJsonObject{{QStringLiteral("time"), QStringLiteral("8:00:00")}}}},
                {QStringLiteral("actions"), int(actions.size())}};
    }
    QString dayLog() const override { return QStringLiteral("8:00:00：上课铃\r\n"); }
    QJsonObject lookAhead(const QDate &date) const override
    {
        return {{QStringLiteral("summary"), date.toString(QStringLiteral("yyyy/M/d"))}};
    }
    // Number, source and zones as the console understood them end up in one string, for example
    // "bell 3 网页：管理 in 教学楼,操场".
    Result ringBell(int number, const QStringList &zones, const QString &source) override
    {
        return record(QStringLiteral("bell %1 %2").arg(number).arg(source) + inZones(zones));
    }
    Result pause(const QString &source) override { return record("pause " + source); }
    Result resume(const QString &source) override { return record("resume " + source); }
    // The drill mark follows the kind's name without a space, so an evacuation drill is recorded
    // as "signal 疏散演练" and then the source.
    Result startSignal(SignalKind kind, bool drill, const QStringList &zones,
                       const QString &source) override
    {
        return record(QStringLiteral("signal %1%2 %3")
                          .arg(EmergencyPattern::name(kind),
                               drill ? QStringLiteral("演练") : QString(), source) +
                      inZones(zones));
    }
    Result stopSignal(const QString &source) override { return record("stop " + source); }

private:
    // An empty list stands for every zone and adds nothing, which keeps the expected strings of
    // unzoned actions short.
    static QString inZones(const QStringList &zones)
    {
        return zones.isEmpty() ? QString() : QStringLiteral(" in ") + zones.join(QLatin1Char(','));
    }
    // Every recorded action succeeds with 200, so any other status a test sees was decided by the
    // console before or instead of calling the backend.
    Result record(const QString &action)
    {
        actions << action;
        return {200, QStringLiteral("好")};
    }
};

struct HttpAnswer
{
    int status = 0; // 0: no answer, the connection closed
    // The status line and the header lines, without the blank line that ends them.
    QByteArray head;
    QByteArray body;
    bool closed = false;

    // Returns the first header of that name, ignoring case, or an empty array. Splitting at '\n'
    // leaves a '\r' on the lines, which trimmed() removes: "Content-Length: 42\r" gives "42". The
    // status line "HTTP/1.1 200 OK" has no colon and is passed over.
    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
    // A body that is no JSON object gives an empty object, so looking up a field then yields false
    // or an empty string instead of failing.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// Reads one answer from socket, waiting in the event loop (the server shares it).
HttpAnswer readAnswer(QTcpSocket &socket, int milliseconds = 5000)
{
    QByteArray data;
    HttpAnswer answer;
    // Called again and again by qWaitFor() until it returns true. Each call adds the bytes that
    // have arrived since the last one, so an answer split over several packets is put together in
    // data.
    const auto complete = [&] {
        data += socket.readAll();
        const qsizetype end = data.indexOf("\r\n\r\n");
        if (end >= 0) {
            answer.head = data.left(end);
            // Without a Content-Length header this is 0, and the answer counts as complete at the
            // blank line.
            const qint64 length = answer.header("content-length").toLongLong();
            // The 4 is the length of "\r\n\r\n". With the head ending at 100 and a length of 20,
            // the answer is complete at 124 bytes.
            if (data.size() >= end + 4 + length) {
                answer.body = data.mid(end + 4, length);
                return true;
            }
        }
        // A closed connection ends the wait even when the body is short; head is then filled, but
        // body stays empty.
        return socket.state() == QAbstractSocket::UnconnectedState;
    };
    static_cast<void>(QTest::qWaitFor(complete, milliseconds)); // a silent peer is an answer too
    // In "HTTP/1.1 200 OK" nine characters stand before the code. With no head the status stays 0,
    // which the tests read as no answer.
    if (!answer.head.isEmpty())
        answer.status = answer.head.mid(9, 3).toInt();
    answer.closed = socket.state() == QAbstractSocket::UnconnectedState;
    return answer;
}

// Opens a fresh connection for one request, so nothing but cookies, tokens and keys links two
// exchanges. The server runs in this same thread: the waits must run the event loop, since a
// blocking wait would keep the server from answering. A connection not made within 3 seconds gives
// status 0.
HttpAnswer exchange(quint16 port, const QByteArray &raw, int milliseconds = 5000)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 3000))
        return {};
    socket.write(raw);
    return readAnswer(socket, milliseconds);
}

// A bell's moment, a second and a half ahead, on a precise timer like the
// schedule clock's: how late it came while the console was under attack.
class BellMoment
{
public:
    BellMoment()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(true);
        // The lambda keeps a pointer to this object. QTimer cannot be copied or moved, so neither
        // can BellMoment, and the pointer holds.
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_lateness = m_clock.elapsed() - 1500; });
        // The clock starts before the timer, so the lateness counts from no later than the timer's
        // own start. A timeout at 1720 ms gives a lateness of 220.
        m_clock.start();
        m_timer.start(1500);
    }
    // Waits for the timer if it has not fired yet, up to 5 seconds more. Lateness from 0 to 999 ms
    // passes; -1 after the wait means it never fired.
    bool rangInItsSecond()
    {
        static_cast<void>(QTest::qWaitFor([this] { return m_lateness >= 0; }, 5000));
        return m_lateness >= 0 && m_lateness < 1000;
    }
    qint64 lateness() const { return m_lateness; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    // -1 until the timer fires; real values start at 0.
    qint64 m_lateness = -1;
};

} // namespace

// Most tests share one console, started once in initTestCase() on a real port and served by the
// test's own event loop, along with one virtual clock, one log and two logged-in sessions. Tests
// that would disturb it, such as the log-in throttle and HTTPS, start a console of their own. Qt
// Test runs the slots in the order they are declared, which the last one relies on.
class WebConsoleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Qt Test calls this before each test function and each data row, so a test sees only the
    // actions of its own request.
    void init() { m_backend.actions.clear(); }

    void security_data();
    void security();
    void badInput_data();
    void badInput();
    void zonesNamedInTheBody_data();
    void zonesNamedInTheBody();
    void slowClientIsDroppedAndBellsKeepTime();
    void manyConnectionsAreRefusedAndBellsKeepTime();
    void pagesComeOnlyFromResources();
    void webSocketPushesStateToLoggedInPagesOnly();
    void loginThrottleGrowsAndForgetsOnSuccess();
    void settingsKeepOnlyHashes();
    void setupRules_data();
    void setupRules();
    void httpsWhenACertificateIsNamed();
    void sessionsExpire(); // last: ends every session of the shared console

private:
    // What a logged-in page holds: the cookie as a "name=value" pair, and the token it must repeat
    // in the X-Bell-Token header when it acts.
    struct Login
    {
        QByteArray cookie;
        QByteArray token;
    };
    Login login(WebConsole &console, const QString &role, const QString &password,
                int *status = nullptr);
    // Builds a raw request. who is "viewer", "admin", "key", "badkey" or empty for nobody; origin
    // "self" means the console's own; token is "right", "wrong", or anything else for no token
    // header.
    QByteArray request(const QByteArray &method, const QByteArray &path, const QString &who,
                       const QByteArray &origin, const QString &token,
                       const QByteArray &body = {}) const;
    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(m_console->port()); }

    // The console is given plain pointers to the clock, the log and the backend. Members are
    // destroyed in reverse order, so m_console must stay declared after them.
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<SystemLog> m_log;
    RecordingBackend m_backend;
    // Also the starting point for the throttle, settings, setup and HTTPS tests; those that need
    // other values change a copy.
    WebConsoleSettings m_settings;
    std::unique_ptr<WebConsole> m_console;
    Login m_viewer;
    Login m_admin;
};

// The order matters: the hashing is initialised before the first hash, the limits are set before
// the console starts, and the log-ins need it running. A failure here makes Qt Test skip the other
// tests.
void WebConsoleTest::initTestCase()
{
    QVERIFY(PasswordHash::initialise());
    // Tests move this clock with advance(), so a wait of 31 seconds or 31 minutes costs no real
    // time.
    m_clock = std::make_unique<VirtualClock>(QDateTime(QDate(2026, 9, 1), QTime(7, 30), Qt::UTC));
    m_log = std::make_unique<SystemLog>(m_clock.get());
    m_settings.enabled = true;
    m_settings.viewerHash = PasswordHash::hash(QString()); // a hallway screen: no password
    m_settings.adminHash = PasswordHash::hash(AdminPassword);
    // Keys are kept as a digest that can be computed again from the key, which lets apiKeyName()
    // look up the name by digest.
    m_settings.apiKeys = {{QStringLiteral("门禁"), PasswordHash::keyDigest(ApiKey)}};
    QVERIFY(!m_settings.adminHash.isEmpty());

    m_console = std::make_unique<WebConsole>(m_clock.get(), m_log.get(), &m_backend);
    GuardedTcpServer::Limits limits;
    // slowClientIsDroppedAndBellsKeepTime() depends on this value: it expects the connection to be
    // gone within 4 seconds.
    limits.connection.requestMilliseconds = 1500;
    m_console->setLimits(limits);
    // Port 0 lets the system pick a free port, which port() then reports, so parallel runs do not
    // collide.
    QVERIFY(m_console->start(m_settings, 0));
    QVERIFY(m_console->port() > 0);
    m_viewer = login(*m_console, QStringLiteral("查看"), QString());
    m_admin = login(*m_console, QStringLiteral("管理"), AdminPassword);
    QVERIFY(!m_viewer.cookie.isEmpty() && !m_admin.cookie.isEmpty());
    // Both log-ins are over by now, so the log holds whatever they wrote.
    QVERIFY(!m_log->text().contains(AdminPassword));
}

// Logs in as a page of the given console would, with Host and Origin naming that console's port.
// It takes the console as a parameter because some tests run their own. If the answer has neither
// a cookie nor a token, both fields come back empty; status, when given, tells why.
WebConsoleTest::Login WebConsoleTest::login(WebConsole &console, const QString &role,
                                            const QString &password, int *status)
{
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("role"), role},
                                                      {QStringLiteral("password"), password}})
                                .toJson(QJsonDocument::Compact);
    const QByteArray target = "127.0.0.1:" + QByteArray::number(console.port());
    const HttpAnswer answer = exchange(
        console.port(), "POST /login HTTP/1.1\r\nHost: " + target + "\r\nOrigin: http://" + target +
                            "\r\nContent-Type: application/json\r\nContent-Length: " +
                            QByteArray::number(body.size()) + "\r\n\r\n" + body);
    if (status)
        *status = answer.status;
    const QByteArray cookie = answer.header("set-cookie");
    if (answer.status == 200) {
        // The cookie never leaves this site and is out of reach of scripts.
        [&] {
            // QVERIFY leaves with a plain return, which does not compile in a function that
            // returns a Login. The void lambda gives it something to return from.
            QVERIFY(cookie.contains("HttpOnly"));
            QVERIFY(cookie.contains("SameSite=Strict"));
        }();
    }
    // Keeps the part before the first ';', since attributes such as HttpOnly are not sent back in
    // a Cookie header.
    return {cookie.left(cookie.indexOf(';')),
            answer.json().value(QStringLiteral("token")).toString().toLatin1()};
}

QByteArray WebConsoleTest::request(const QByteArray &method, const QByteArray &path,
                                   const QString &who, const QByteArray &origin,
                                   const QString &token, const QByteArray &body) const
{
    QByteArray raw = method + ' ' + path + " HTTP/1.1\r\nHost: " + host() + "\r\n";
    // Any other name gives no session, so the "key" and "badkey" requests carry no cookie and
    // stand on the key alone.
    const Login *session = who == QLatin1String("viewer")  ? &m_viewer
                           : who == QLatin1String("admin") ? &m_admin
                                                           : nullptr;
    if (session)
        raw += "Cookie: " + session->cookie + "\r\n";
    if (origin == "self")
        raw += "Origin: http://" + host() + "\r\n";
    else if (!origin.isEmpty())
        raw += "Origin: " + origin + "\r\n";
    // "right" without a session adds no header, because there is no token to take it from.
    if (token == QLatin1String("right") && session)
        raw += "X-Bell-Token: " + session->token + "\r\n";
    else if (token == QLatin1String("wrong"))
        raw += "X-Bell-Token: AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r\n";
    // The bad key is the right one with a character added, so comparing only a prefix would let it
    // in.
    if (who == QLatin1String("key"))
        raw += "Authorization: Bearer " + ApiKey.toLatin1() + "\r\n";
    else if (who == QLatin1String("badkey"))
        raw += "Authorization: Bearer " + ApiKey.toLatin1() + "x\r\n";
    // The length is counted in bytes of the encoded body, and it is sent as 0 when there is no
    // body.
    raw += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    return raw;
}

// Each row is one request with the status it must get and the action it may cause. Across the
// rows, 401 means that the caller is not known, 403 that a known caller may not do this, 404 that
// there is no such target and 405 that the method is wrong.
void WebConsoleTest::security_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("who");
    QTest::addColumn<QByteArray>("origin");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("done"); // the one action that happened, or ""

    // The source the console hands to the backend: a page is named by its role, a key by the name
    // it has in m_settings.apiKeys.
    const QString web = QStringLiteral("网页：管理");
    const QString api = QStringLiteral("接口：门禁");
    // Reading.
    QTest::newRow("state, nobody")
        << QByteArray("GET") << QByteArray("/state") << "" << QByteArray() << "" << 401 << "";
    QTest::newRow("state, viewer")
        << QByteArray("GET") << QByteArray("/state") << "viewer" << QByteArray() << "" << 200 << "";
    QTest::newRow("log, nobody") << QByteArray("GET") << QByteArray("/log") << "" << QByteArray()
                                 << "" << 401 << "";
    QTest::newRow("log, viewer") << QByteArray("GET") << QByteArray("/log") << "viewer"
                                 << QByteArray() << "" << 200 << "";
    QTest::newRow("look-ahead, viewer")
        << QByteArray("GET") << QByteArray("/lookahead?date=2026-09-02") << "viewer" << QByteArray()
        << "" << 200 << "";
    // Month 13 and day 40 do not exist; the console must say so rather than look ahead from an
    // invalid date.
    QTest::newRow("look-ahead, bad date")
        << QByteArray("GET") << QByteArray("/lookahead?date=2026-13-40") << "viewer" << QByteArray()
        << "" << 400 << "";
    // Acting from a page: 管理, its token, its own origin.
    QTest::newRow("bell, admin") << QByteArray("POST") << QByteArray("/action/bell/3") << "admin"
                                 << QByteArray("self") << "right" << 200 << "bell 3 " + web;
    QTest::newRow("bell, nobody") << QByteArray("POST") << QByteArray("/action/bell/3") << ""
                                  << QByteArray("self") << "" << 401 << "";
    // The viewer's token and origin are both right, so only the role is left as the reason for the
    // 403.
    QTest::newRow("bell, viewer with token")
        << QByteArray("POST") << QByteArray("/action/bell/3") << "viewer" << QByteArray("self")
        << "right" << 403 << "";
    QTest::newRow("bell, admin, no token") << QByteArray("POST") << QByteArray("/action/bell/3")
                                           << "admin" << QByteArray("self") << "none" << 403 << "";
    QTest::newRow("bell, admin, wrong token")
        << QByteArray("POST") << QByteArray("/action/bell/3") << "admin" << QByteArray("self")
        << "wrong" << 403 << "";
    QTest::newRow("bell, admin, forged origin")
        << QByteArray("POST") << QByteArray("/action/bell/3") << "admin"
        << QByteArray("http://evil.example") << "right" << 403 << "";
    QTest::newRow("bell, admin, no origin") << QByteArray("POST") << QByteArray("/action/bell/3")
                                            << "admin" << QByteArray() << "right" << 403 << "";
    // Scheme and port both differ from the console's own origin; the same address alone is not
    // enough.
    QTest::newRow("bell, admin, https origin on http")
        << QByteArray("POST") << QByteArray("/action/bell/3") << "admin"
        << QByteArray("https://127.0.0.1") << "right" << 403 << "";
    // Session, token and origin are all right, yet GET must not act, since following a link or
    // loading an image sends a GET.
    QTest::newRow("bell by GET") << QByteArray("GET") << QByteArray("/action/bell/3") << "admin"
                                 << QByteArray("self") << "right" << 405 << "";
    // The number is part of the path, so 11, 03 and -1 are answered as unknown targets with 404,
    // not as bad requests.
    QTest::newRow("bell 11") << QByteArray("POST") << QByteArray("/action/bell/11") << "admin"
                             << QByteArray("self") << "right" << 404 << "";
    QTest::newRow("bell 03") << QByteArray("POST") << QByteArray("/action/bell/03") << "admin"
                             << QByteArray("self") << "right" << 404 << "";
    QTest::newRow("bell -1") << QByteArray("POST") << QByteArray("/action/bell/-1") << "admin"
                             << QByteArray("self") << "right" << 404 << "";
    QTest::newRow("pause, admin") << QByteArray("POST") << QByteArray("/action/pause") << "admin"
                                  << QByteArray("self") << "right" << 200 << "pause " + web;
    QTest::newRow("pause, viewer") << QByteArray("POST") << QByteArray("/action/pause") << "viewer"
                                   << QByteArray("self") << "right" << 403 << "";
    // The slashes are exempt from the encoding, so only the name changes: 疏散 goes out as
    // %E7%96%8F%E6%95%A3, its UTF-8 bytes.
    QTest::newRow("evacuate, admin")
        << QByteArray("POST") << QUrl::toPercentEncoding("/action/signal/疏散", "/") << "admin"
        << QByteArray("self") << "right" << 200 << "signal 疏散 " + web;
    QTest::newRow("lockdown drill, admin")
        << QByteArray("POST") << QUrl::toPercentEncoding("/action/signal/封闭演练", "/") << "admin"
        << QByteArray("self") << "right" << 200 << "signal 封闭演练 " + web;
    QTest::newRow("unknown signal") << QByteArray("POST") << QByteArray("/action/signal/fire")
                                    << "admin" << QByteArray("self") << "right" << 404 << "";
    QTest::newRow("stop, viewer") << QByteArray("POST") << QByteArray("/action/stop") << "viewer"
                                  << QByteArray("self") << "right" << 403 << "";
    // The admin session has to survive this row, because later rows and tests go on using it.
    QTest::newRow("logout, forged origin")
        << QByteArray("POST") << QByteArray("/logout") << "admin"
        << QByteArray("http://evil.example") << "right" << 403 << "";
    // The interface: a key, nothing else.
    QTest::newRow("api bell, key") << QByteArray("POST") << QByteArray("/api/bell/2") << "key"
                                   << QByteArray() << "" << 200 << "bell 2 " + api;
    // The interface takes an English name in the path; the backend still records the Chinese one,
    // with the drill mark.
    QTest::newRow("api signal, key")
        << QByteArray("POST") << QByteArray("/api/signal/shelter-drill") << "key" << QByteArray()
        << "" << 200 << "signal 就地避险演练 " + api;
    QTest::newRow("api resume, key") << QByteArray("POST") << QByteArray("/api/resume") << "key"
                                     << QByteArray() << "" << 200 << "resume " + api;
    QTest::newRow("api bell, wrong key") << QByteArray("POST") << QByteArray("/api/bell/2")
                                         << "badkey" << QByteArray() << "" << 401 << "";
    QTest::newRow("api bell, no key")
        << QByteArray("POST") << QByteArray("/api/bell/2") << "" << QByteArray() << "" << 401 << "";
    // A valid session with its token and origin counts for nothing under /api/, so the caller is
    // unknown there.
    QTest::newRow("api bell, admin session is no key")
        << QByteArray("POST") << QByteArray("/api/bell/2") << "admin" << QByteArray("self")
        << "right" << 401 << "";
    QTest::newRow("api pause by GET") << QByteArray("GET") << QByteArray("/api/pause") << "key"
                                      << QByteArray() << "" << 405 << "";
    QTest::newRow("api unknown") << QByteArray("POST") << QByteArray("/api/reboot") << "key"
                                 << QByteArray() << "" << 404 << "";
}

void WebConsoleTest::security()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QString, who);
    QFETCH(QByteArray, origin);
    QFETCH(QString, token);
    QFETCH(int, status);
    QFETCH(QString, done);

    const HttpAnswer answer =
        exchange(m_console->port(), request(method, path, who, origin, token));
    QCOMPARE(answer.status, status);
    // A refused request must leave the list empty, whatever its status; an accepted one must act
    // exactly once, and with the right source.
    QCOMPARE(m_backend.actions, done.isEmpty() ? QStringList() : QStringList{done});
    // Clear answers, in JSON.
    QCOMPARE(answer.json().value(QStringLiteral("ok")).toBool(), status == 200);
    // A refusal must also carry a text that the page can show.
    if (status != 200)
        QVERIFY(!answer.json().value(QStringLiteral("error")).toString().isEmpty());
}

void WebConsoleTest::badInput_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("status"); // 0: closed without an answer

    // The key is valid, so these rows cannot fail for lack of rights; the form of the request is
    // what gets them refused.
    const QByteArray start =
        "POST /api/bell/1 HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
        ApiKey.toLatin1() + "\r\n";
    // The header announces 104857600 bytes but only 1 << 20, or 1048576, are sent. The 413
    // therefore has to come from the announced length, as the rest never arrives.
    QTest::newRow("100 MB body") << start + "Content-Length: 104857600\r\n\r\n" +
                                        QByteArray(1 << 20, 'x')
                                 << 413;
    QTest::newRow("20 kB header") << start + "X-Fill: " + QByteArray(20000, 'a') +
                                         "\r\nContent-Length: 0\r\n\r\n"
                                  << 431;
    // The chunked body is well formed, but without a Content-Length the console asks for one with
    // 411.
    QTest::newRow("chunked body") << start +
                                         "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"
                                  << 411;
    QTest::newRow("negative length") << start + "Content-Length: -5\r\n\r\n" << 400;
    // A TLS greeting sent to the plain port: bytes, NULs among them.
    static const char garbage[] = "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03 hello\r\n\r\n";
    // The length is passed because the fifth byte is a NUL, where a plain C string would end. The
    // -1 leaves out the literal's own closing NUL.
    QTest::newRow("garbage") << QByteArray(garbage, sizeof garbage - 1) << 0;
    // A foreign host name can be made to resolve to this PC, and the browser then sends that name
    // in Host. The console answers only to names that are its own.
    QTest::newRow("another site's name for this PC")
        << QByteArray("GET /state HTTP/1.1\r\nHost: rebound.example:8390\r\n\r\n") << 421;
    // The body is exactly nine bytes, as announced, so the request is complete and the missing
    // closing brace is what makes it bad.
    QTest::newRow("bad JSON log-in")
        << QByteArray("POST /login HTTP/1.1\r\nHost: 127.0.0.1:1\r\nOrigin: "
                      "http://127.0.0.1:1\r\nContent-Length: 9\r\n\r\n{\"role\":1")
        << 400;
}

void WebConsoleTest::badInput()
{
    QFETCH(QByteArray, raw);
    QFETCH(int, status);

    const HttpAnswer answer = exchange(m_console->port(), raw, 4000);
    // Bytes that are no HTTP may be met with a plain close or with a 400; both are accepted.
    if (status == 0)
        QVERIFY(answer.status == 0 || answer.status == 400);
    else
        QCOMPARE(answer.status, status);
    QVERIFY(m_backend.actions.isEmpty());
    // The server goes on answering.
    QCOMPARE(exchange(m_console->port(), request("GET", "/state", "viewer", {}, {})).status, 200);
}

void WebConsoleTest::zonesNamedInTheBody_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("done");
    const QString web = QStringLiteral("网页：管理");
    QTest::newRow("bell, no body: every zone")
        << QByteArray("/action/bell/3") << QByteArray() << 200 << "bell 3 " + web;
    // A body without a zones field means the same as no body at all.
    QTest::newRow("bell, other fields: every zone")
        << QByteArray("/action/bell/3") << QByteArray(R"({"note":"x"})") << 200 << "bell 3 " + web;
    // The zones reach the backend in the order they were named, joined here by a comma.
    QTest::newRow("bell in two zones")
        << QByteArray("/action/bell/3") << QStringLiteral(R"({"zones":["教学楼","操场"]})").toUtf8()
        << 200 << "bell 3 " + web + " in 教学楼,操场";
    QTest::newRow("drill in one zone") << QUrl::toPercentEncoding("/action/signal/疏散演练", "/")
                                       << QStringLiteral(R"({"zones":["宿舍"]})").toUtf8() << 200
                                       << "signal 疏散演练 " + web + " in 宿舍";
    // An empty list is refused, unlike a missing one. The backend reads an empty list as every
    // zone, so letting it through would ring everywhere for a caller who chose nothing.
    QTest::newRow("no zone at all")
        << QByteArray("/action/bell/3") << QByteArray(R"({"zones":[]})") << 400 << "";
    QTest::newRow("a name that is no text")
        << QByteArray("/action/bell/3") << QByteArray(R"({"zones":[1]})") << 400 << "";
    QTest::newRow("zones not a list")
        << QByteArray("/action/bell/3") << QByteArray(R"({"zones":"宿舍"})") << 400 << "";
    QTest::newRow("not JSON") << QByteArray("/action/bell/3") << QByteArray("zones=宿舍") << 400
                              << "";
}

void WebConsoleTest::zonesNamedInTheBody()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, done);
    // Role, origin and token are all right, so the body alone decides the outcome.
    const HttpAnswer answer =
        exchange(m_console->port(), request("POST", path, "admin", "self", "right", body));
    QCOMPARE(answer.status, status);
    QCOMPARE(m_backend.actions, done.isEmpty() ? QStringList() : QStringList{done});
}

void WebConsoleTest::slowClientIsDroppedAndBellsKeepTime()
{
    // Starts before the load, so that its moment, 1.5 seconds on, falls while the slow client is
    // still sending.
    BellMoment bell;
    QTcpSocket slow;
    slow.connectToHost(QHostAddress::LocalHost, m_console->port());
    QVERIFY(QTest::qWaitFor([&] { return slow.state() == QAbstractSocket::ConnectedState; }));
    const QByteArray raw = request("POST", "/action/bell/1", "admin", "self", "right");
    QElapsedTimer elapsed;
    elapsed.start();
    int sent = 0;
    // One byte every 100 ms: the whole request would take over 30 s.
    while (slow.state() == QAbstractSocket::ConnectedState && sent < raw.size() - 1 &&
           elapsed.elapsed() < 8000) {
        slow.write(raw.mid(sent++, 1));
        // Meanwhile another page is answered at once.
        if (sent == 5)
            QCOMPARE(exchange(m_console->port(), request("GET", "/state", "viewer", {}, {})).status,
                     200);
        QTest::qWait(100);
    }
    QCOMPARE(slow.state(), QAbstractSocket::UnconnectedState);
    // Bytes keep coming every 100 ms, so a limit that started again with each byte would never run
    // out. Closing in time shows that the 1500 ms cover the whole request.
    QVERIFY2(elapsed.elapsed() < 4000, qPrintable(QString::number(elapsed.elapsed())));
    QVERIFY(m_backend.actions.isEmpty());
    QVERIFY2(bell.rangInItsSecond(), qPrintable(QString::number(bell.lateness())));
}

void WebConsoleTest::manyConnectionsAreRefusedAndBellsKeepTime()
{
    BellMoment bell;
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    // connectToHost() returns at once. The connections are made later, when the event loop runs
    // and serves both ends.
    for (int i = 0; i < 1000; ++i) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->connectToHost(QHostAddress::LocalHost, m_console->port());
    }
    // Refused ones are closed by the server; at most 16 from one address stay.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return std::count_if(sockets.begin(), sockets.end(), [](const auto &socket) {
                       return socket->state() == QAbstractSocket::ConnectedState;
                   }) <= 16;
        },
        8000));
    QVERIFY2(bell.rangInItsSecond(), qPrintable(QString::number(bell.lateness())));
    QVERIFY(m_backend.actions.isEmpty());
    // Destroying the sockets closes the client ends. The requests below come from the same address
    // and would otherwise compete with them for its places.
    sockets.clear();
    // Once they are gone, the console answers again.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return exchange(m_console->port(), request("GET", "/state", "viewer", {}, {}), 1000)
                       .status == 200;
        },
        8000));
}

void WebConsoleTest::pagesComeOnlyFromResources()
{
    // Sent without a cookie: the start page and its script must load before anyone can log in.
    const HttpAnswer index =
        exchange(m_console->port(), "GET / HTTP/1.1\r\nHost: " + host() + "\r\n\r\n");
    QCOMPARE(index.status, 200);
    QVERIFY(index.body.contains("网页控制台"));
    QVERIFY(index.header("content-security-policy").contains("default-src 'self'"));
    QCOMPARE(exchange(m_console->port(), "GET /console.js HTTP/1.1\r\nHost: " + host() + "\r\n\r\n")
                 .status,
             200);
    // Ways around a fixed list of pages: parent folders written plainly and percent-encoded, the
    // resource folder's own name, a NUL before a second extension, a doubled slash and a different
    // letter case.
    for (const QByteArray &path :
         {QByteArray("/../../bell.ini"), QByteArray("/%2e%2e/%2e%2e/bell.ini"),
          QByteArray("/..%2fbell.ini"), QByteArray("/web/index.html"),
          QByteArray("/index.html%00.js"), QByteArray("//etc/passwd"), QByteArray("/Index.html")}) {
        const HttpAnswer answer = exchange(
            m_console->port(), "GET " + path + " HTTP/1.1\r\nHost: " + host() + "\r\n\r\n");
        // Not found, bad request and a plain close are all accepted; serving a page is not.
        QVERIFY2(answer.status == 404 || answer.status == 400 || answer.status == 0,
                 path.constData());
        QVERIFY(!answer.body.contains("[cs]"));
    }
}

void WebConsoleTest::webSocketPushesStateToLoggedInPagesOnly()
{
    // Stands in for a browser: the origin goes into the handshake through the constructor, and the
    // cookie has to be set by hand since there is no cookie store.
    const auto open = [this](const QByteArray &cookie, const QString &origin) {
        auto socket = std::make_unique<QWebSocket>(origin);
        QNetworkRequest request(
            QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(m_console->port())));
        if (!cookie.isEmpty())
            request.setRawHeader("Cookie", cookie);
        socket->open(request);
        return socket;
    };
    const QString self = QStringLiteral("http://127.0.0.1:%1").arg(m_console->port());

    auto page = open(m_viewer.cookie, self);
    QStringList messages;
    connect(page.get(), &QWebSocket::textMessageReceived, this,
            [&](const QString &message) { messages << message; });
    // The page has sent nothing, so this first message is pushed by the console on its own.
    QVERIFY(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 5000));
    // The backend's today() has no "type" field; the console adds it to tell its messages apart.
    QCOMPARE(QJsonDocument::fromJson(messages.first().toUtf8()).object().value("type").toString(),
             "state");
    // An action anywhere reaches the open page.
    QCOMPARE(
        exchange(m_console->port(), request("POST", "/action/bell/4", "admin", "self", "right"))
            .status,
        200);
    // The first message came with the connection, the second after the bell. init() emptied the
    // list, so the newest state must count exactly one action.
    QVERIFY(QTest::qWaitFor([&] { return messages.size() >= 2; }, 5000));
    QCOMPARE(QJsonDocument::fromJson(messages.last().toUtf8()).object().value("actions").toInt(),
             1);

    // No session, or another site's page: closed at once, nothing sent.
    for (const auto &[cookie, origin] :
         {std::pair{QByteArray(), self},
          std::pair{m_viewer.cookie, QStringLiteral("http://evil.example")}}) {
        auto stranger = open(cookie, origin);
        QString received;
        connect(stranger.get(), &QWebSocket::textMessageReceived, this,
                [&](const QString &message) { received = message; });
        QVERIFY(QTest::qWaitFor(
            [&] { return stranger->state() == QAbstractSocket::UnconnectedState; }, 5000));
        QVERIFY(received.isEmpty());
    }
}

void WebConsoleTest::loginThrottleGrowsAndForgetsOnSuccess()
{
    RecordingBackend backend;
    // Its own console keeps the failures away from the shared one, but the clock and the log are
    // the shared ones.
    WebConsole console(m_clock.get(), m_log.get(), &backend);
    QVERIFY(console.start(m_settings, 0));
    int status = 0;
    // All five are answered 401, so the wait sets in only after the fifth failure, not during it.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        login(console, QStringLiteral("管理"), QStringLiteral("wrong %1").arg(attempt), &status);
        QCOMPARE(status, 401);
    }
    // Five failures: even the right password waits now.
    login(console, QStringLiteral("管理"), AdminPassword, &status);
    QCOMPARE(status, 429);
    // The wait after five failures is over within 31 seconds of virtual time. This also moves the
    // shared console's clock on by as much.
    m_clock->advance(31 * 1000);
    const Login admin = login(console, QStringLiteral("管理"), AdminPassword, &status);
    QCOMPARE(status, 200);
    QVERIFY(!admin.token.isEmpty());
    // A wrong password is logged, never the password.
    QVERIFY(m_log->text().contains(QStringLiteral("登录失败")));
    // This is the password of the first attempt.
    QVERIFY(!m_log->text().contains(QStringLiteral("wrong 1")));
}

void WebConsoleTest::settingsKeepOnlyHashes()
{
    QTemporaryDir folder;
    IniFile ini(folder.filePath(QStringLiteral("bell.ini")));
    QVERIFY(m_settings.write(ini));
    QFile file(ini.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw bytes are searched, so a password or key would be found in any section of the file,
    // even one that read() ignores.
    const QByteArray stored = file.readAll();
    QVERIFY(!stored.contains(AdminPassword.toUtf8()));
    QVERIFY(!stored.contains(ApiKey.toLatin1()));
    const WebConsoleSettings read = WebConsoleSettings::read(ini);
    QVERIFY(read.enabled);
    // m_settings never sets a port or localNetwork, so these are the defaults after a round
    // through the file.
    QCOMPARE(read.port, 8390);
    QVERIFY(!read.localNetwork);
    QVERIFY(PasswordHash::verify(read.adminHash, AdminPassword));
    QVERIFY(!PasswordHash::verify(read.adminHash, AdminPassword + "x"));
    // The lookup goes from digest to name; an unknown digest gives an empty name.
    QCOMPARE(read.apiKeyName(PasswordHash::keyDigest(ApiKey)), QStringLiteral("门禁"));
    QVERIFY(read.apiKeyName(PasswordHash::keyDigest(ApiKey + "x")).isEmpty());
}

void WebConsoleTest::setupRules_data()
{
    QTest::addColumn<bool>("firstTime"); // no passwords stored yet
    QTest::addColumn<QString>("admin");
    QTest::addColumn<QString>("adminRepeat");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<bool>("viewerOpen");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("problem"); // part of the reason, "" when it saves

    QTest::newRow("first time, both set") << true << "12345678"
                                          << "12345678"
                                          << "查看" << false << 8390 << "";
    QTest::newRow("first time, viewer open") << true << "12345678"
                                             << "12345678"
                                             << "" << true << 8390 << "";
    QTest::newRow("first time, no admin password") << true << ""
                                                   << ""
                                                   << "" << true << 8390 << "第一次开启";
    // An empty viewer password must be meant: without the viewerOpen choice it is refused.
    QTest::newRow("first time, no viewer choice") << true << "12345678"
                                                  << "12345678"
                                                  << "" << false << 8390 << "查看密码";
    // Seven characters are refused while the eight of the rows above pass, so this pair of rows
    // pins the minimum length.
    QTest::newRow("short admin password") << true << "1234567"
                                          << "1234567"
                                          << "" << true << 8390 << "至少";
    QTest::newRow("repeat differs") << true << "12345678"
                                    << "12345679"
                                    << "" << true << 8390 << "不一样";
    QTest::newRow("same for both roles") << true << "12345678"
                                         << "12345678"
                                         << "12345678" << false << 8390 << "相同";
    // When passwords are already stored, empty fields mean to keep them.
    QTest::newRow("later, keep passwords") << false << ""
                                           << ""
                                           << "" << false << 8390 << "";
    // Passwords are stored already, so the port is the only thing left to object to. On Unix,
    // ports below 1024 normally need special rights.
    QTest::newRow("privileged port") << false << ""
                                     << ""
                                     << "" << false << 80 << "端口";
}

void WebConsoleTest::setupRules()
{
    QFETCH(bool, firstTime);
    QFETCH(QString, admin);
    QFETCH(QString, adminRepeat);
    QFETCH(QString, viewer);
    QFETCH(bool, viewerOpen);
    QFETCH(int, port);
    QFETCH(QString, problem);

    WebConsoleSetup setup(firstTime ? WebConsoleSettings() : m_settings);
    WebConsoleSetup::Input input;
    input.enabled = true;
    input.port = port;
    input.adminPassword = admin;
    input.adminRepeat = adminRepeat;
    input.viewerPassword = viewer;
    // The viewer's repeat always agrees, so a mismatch can come only from the admin fields.
    input.viewerRepeat = viewer;
    input.viewerOpen = viewerOpen;
    const QString reason = setup.check(input);
    // A refused input ends here, so apply() and the key steps below run only for rows that may
    // save.
    if (!problem.isEmpty()) {
        QVERIFY2(reason.contains(problem), qPrintable(reason));
        return;
    }
    QVERIFY2(reason.isEmpty(), qPrintable(reason));
    // A fast stand-in for the slow hash: what is stored is never the password.
    QVERIFY(setup.apply(
        input, [](const QString &password) { return "hash:" + password.toUtf8().toHex(); }));
    QVERIFY(setup.settings().passwordsSet());
    // An empty field must leave the stored hash as it was; hashing it would replace the password
    // with an empty one.
    if (!admin.isEmpty())
        QCOMPARE(setup.settings().adminHash, "hash:" + admin.toUtf8().toHex());
    else
        QCOMPARE(setup.settings().adminHash, m_settings.adminHash);

    // A key is shown once; only its digest is kept, and revoking forgets it.
    QString error;
    const QString key = setup.createApiKey(QStringLiteral("门禁2"), &error);
    QVERIFY2(!key.isEmpty(), qPrintable(error));
    QCOMPARE(setup.settings().apiKeyName(PasswordHash::keyDigest(key)), QStringLiteral("门禁2"));
    // A name already in use gives no key, and neither does one with a colon; an empty return is
    // the sign of refusal.
    QVERIFY(setup.createApiKey(QStringLiteral("门禁2"), &error).isEmpty());
    QVERIFY(setup.createApiKey(QStringLiteral("a:b"), &error).isEmpty());
    QVERIFY(setup.revokeApiKey(QStringLiteral("门禁2")));
    QVERIFY(setup.settings().apiKeyName(PasswordHash::keyDigest(key)).isEmpty());
}

void WebConsoleTest::httpsWhenACertificateIsNamed()
{
    QTemporaryDir folder;
    const QString certificate = folder.filePath(QStringLiteral("cert.pem"));
    const QString key = folder.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.setStandardOutputFile(QProcess::nullDevice());
    openssl.setStandardErrorFile(QProcess::nullDevice());
    // Makes a self-signed certificate valid for one day. -nodes leaves the key without a
    // passphrase, so the console can load it unattended.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                   "/CN=127.0.0.1", "-keyout", key, "-out", certificate});
    // waitForFinished() is also false when the program could not be started, so a machine without
    // openssl skips the test instead of failing it.
    const bool made = openssl.waitForFinished(30000) && openssl.exitCode() == 0;
    if (!made)
        QSKIP("openssl could not make a test certificate");
    // A copy, so the shared settings stay on plain HTTP for the test that follows.
    WebConsoleSettings settings = m_settings;
    settings.certificateFile = certificate;
    settings.keyFile = key;
    RecordingBackend backend;
    WebConsole console(m_clock.get(), m_log.get(), &backend);
    QVERIFY(console.start(settings, 0));

    QSslSocket socket;
    // Nobody vouches for a self-signed certificate, so checking it would end the handshake.
    socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), console.port());
    QVERIFY(QTest::qWaitFor([&] { return socket.isEncrypted(); }, 5000));
    const QByteArray host = "127.0.0.1:" + QByteArray::number(console.port());
    // Built by hand because login() speaks plain HTTP and sends an http origin, while this
    // console's own origin starts with https.
    const QByteArray body =
        QJsonDocument(QJsonObject{{"role", "管理"}, {"password", AdminPassword}})
            .toJson(QJsonDocument::Compact);
    socket.write("POST /login HTTP/1.1\r\nHost: " + host + "\r\nOrigin: https://" + host +
                 "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // QSslSocket is a QTcpSocket whose readAll() returns decrypted bytes, so the same reader
    // serves both.
    const HttpAnswer answer = readAnswer(socket);
    QCOMPARE(answer.status, 200);
    // Secure keeps the browser from sending the cookie over plain HTTP. The leading "; " makes
    // sure that it is an attribute and not part of the cookie's value.
    QVERIFY(answer.header("set-cookie").contains("; Secure"));
    // Plain HTTP on the HTTPS port gets nothing.
    QCOMPARE(
        exchange(console.port(), "GET /state HTTP/1.1\r\nHost: " + host + "\r\n\r\n", 3000).status,
        0);

    // A key file that is no key: the console stays off and says why.
    settings.keyFile = certificate;
    QVERIFY(!console.start(settings, 0));
    QVERIFY(m_log->text().contains(QStringLiteral("不是PEM格式")));
}

void WebConsoleTest::sessionsExpire()
{
    // Shows that the session still works, so the 401 below can only come from the time that passes
    // next.
    QCOMPARE(exchange(m_console->port(), request("GET", "/state", "admin", {}, {})).status, 200);
    m_clock->advance(31 * 60 * 1000);
    QCOMPARE(exchange(m_console->port(), request("GET", "/state", "admin", {}, {})).status, 401);
    // Cookie, token and origin are the ones that worked before. An ended session makes the caller
    // unknown, hence 401 and not 403.
    QCOMPARE(exchange(m_console->port(), request("POST", "/action/pause", "admin", "self", "right"))
                 .status,
             401);
    QVERIFY(m_backend.actions.isEmpty());
}

QTEST_MAIN(WebConsoleTest)
#include "tst_webconsole.moc"
