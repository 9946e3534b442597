// The real program with its console turned on: a page logs in as 管理, sees
// today's list, pauses and resumes, starts and stops a drill, and a caller
// of the interface rings a bell; the day's log names each of them.

#include "belldayfolder.h"
#include "settings/inifile.h"
#include "settings/zonetable.h"
#include "web/passwordhash.h"
#include "web/webconsolesettings.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

namespace {

// prepare() stores this as a hash, Page::login() sends it in plain text, and the day's log is
// searched for it at the end. Its Chinese characters make the login body longer in bytes than in
// characters.
const QString AdminPassword = QStringLiteral("管理-密码-8390");
const QString ApiKey = QStringLiteral("alarm-panel-key-0123456789abcdefghij");

// A status of 0 means that no whole reply came: the connection failed or the deadline passed. json
// is an empty object when the body is not a JSON object, so an HTML page gives its status and
// nothing else.
struct Answer
{
    int status = 0;
    QByteArray head;
    QJsonObject json;
};

// One request over its own connection; the program is another process, so
// waiting here blocks nobody.
Answer send(quint16 port, const QByteArray &raw)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return {};
    socket.write(raw);
    QByteArray data;
    // The ten seconds cover the whole reply. The 200 ms waits are slices of it, and one that
    // brings no data is no error, since the header or body may still be on its way.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        socket.waitForReadyRead(200);
        data += socket.readAll();
        const qsizetype end = data.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        const QByteArray head = data.left(end);
        const qsizetype at = head.toLower().indexOf("content-length:");
        // The search runs on a lower-case copy because header names ignore case; the offset fits
        // the original too, as toLower() keeps the length. 15 is the length of "content-length:",
        // so "Content-Length: 42" leaves " 42", trimmed to 42. Without the header the body counts
        // as empty.
        const qint64 length =
            at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        // The 4 is the blank line that ends the header: with end at 120 and a length of 30 the
        // reply is whole at 154 bytes. In "HTTP/1.1 200 OK" the status is the three bytes from
        // offset 9.
        if (data.size() >= end + 4 + length)
            return {head.mid(9, 3).toInt(), head,
                    QJsonDocument::fromJson(data.mid(end + 4, length)).object()};
    }
    return {};
}

// One logged-in visitor. login() must come first: it fills the cookie that get() and post() send
// and the token that post() adds, and both are empty before it.
class Page
{
public:
    explicit Page(quint16 port) : m_port(port), m_host("127.0.0.1:" + QByteArray::number(port)) {}

    int login()
    {
        // The body is built as UTF-8 bytes so that size() gives the byte count Content-Length
        // needs. The password is pasted in unescaped and must therefore hold no quote or
        // backslash.
        const QByteArray body = R"({"role":"管理","password":")" + AdminPassword.toUtf8() + "\"}";
        const Answer answer =
            send(m_port, "POST /login HTTP/1.1\r\nHost: " + m_host + "\r\nOrigin: http://" +
                             m_host + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                             "\r\n\r\n" + body);
        // Takes the name and value up to the first semicolon and drops the cookie's attributes:
        // "zb_session=abc; Path=/" becomes "zb_session=abc", ready to be sent back as it is.
        const qsizetype at = answer.head.indexOf("zb_session=");
        m_cookie = answer.head.mid(at, answer.head.indexOf(';', at) - at);
        m_token = answer.json.value("token").toString().toLatin1();
        return answer.status;
    }
    Answer get(const QByteArray &path)
    {
        return send(m_port, "GET " + path + " HTTP/1.1\r\nHost: " + m_host +
                                "\r\nCookie: " + m_cookie + "\r\n\r\n");
    }
    // Adds to the cookie what a page of the same site would send, the Origin and the token from
    // login. The path goes into the request line unchanged, so names that are not ASCII must be
    // percent-encoded by the caller.
    Answer post(const QByteArray &path, const QByteArray &body = {})
    {
        return send(m_port, "POST " + path + " HTTP/1.1\r\nHost: " + m_host +
                                "\r\nOrigin: http://" + m_host + "\r\nCookie: " + m_cookie +
                                "\r\nX-Bell-Token: " + m_token + "\r\nContent-Length: " +
                                QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }

private:
    quint16 m_port;
    QByteArray m_host;
    QByteArray m_cookie;
    QByteArray m_token;
};

// Port 0 lets the system choose a port. The listener closes when probe goes out of scope, which
// leaves the number for the program to listen on.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A file that cannot be opened reads as empty text, so a missing log shows up as a failed search
// and not as a crash.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestWebConsoleProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPageAndACallerRunTheBells();
    void aBrowserRunsTheConsole();

private:
    // A program folder whose bell rings leadSeconds from now, with the console on.
    static bool prepare(BellDayFolder &folder, int leadSeconds, quint16 *port);
};

// Must run before launch(), since the program finds its day and its console settings in this
// folder. The port is handed back for the requests that follow.
bool TestWebConsoleProgram::prepare(BellDayFolder &folder, int leadSeconds, quint16 *port)
{
    if (!folder.isValid() ||
        !folder.writeDay(QStringLiteral("作息"), BellDayFolder::startTimes(1, leadSeconds, 1)))
        return false;
    WebConsoleSettings console;
    console.enabled = true;
    console.port = freePort();
    console.viewerHash = PasswordHash::hash(QString());
    console.adminHash = PasswordHash::hash(AdminPassword);
    console.apiKeys = {{QStringLiteral("报警"), PasswordHash::keyDigest(ApiKey)}};
    IniFile ini(folder.filePath(QStringLiteral("bell.ini")));
    *port = quint16(console.port);
    // One zone, on the default output: the page offers it, a signal may name it.
    return console.write(ini) && ZoneTable({{QStringLiteral("教学楼"), QString()}}).write(ini);
}

void TestWebConsoleProgram::aPageAndACallerRunTheBells()
{
    if (BellDayFolder::executable().isEmpty())
        QSKIP("BELL_EXECUTABLE does not name the built program");
    BellDayFolder folder;
    quint16 port = 0;
    QVERIFY(prepare(folder, 12, &port));
    const auto program = folder.launch();
    QVERIFY(program->waitForStarted());
    Page page(port);
    // A started process is not yet a listening console. Until it listens, send() fails to connect
    // and returns status 0, and the lambda is tried again for up to 30 seconds.
    QVERIFY(QTest::qWaitFor(
        [&] { return send(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").status == 200; },
        30000));
    QCOMPARE(page.login(), 200);

    // This first state is kept: the zones checked further down come from it, while the later
    // checks fetch a fresh one.
    Answer state = page.get("/state");
    QCOMPARE(state.status, 200);
    QCOMPARE(state.json.value("items").toArray().size(), 1);
    QVERIFY(!state.json.value("next").toObject().value("time").toString().isEmpty());
    QCOMPARE(state.json.value("bells").toArray().size(), 10);

    QCOMPARE(page.post("/action/pause").status, 200);
    QVERIFY(page.get("/state").json.value("paused").toBool());
    // Pausing twice is a conflict and not a toggle, so the single resume below is enough to undo
    // it.
    QCOMPARE(page.post("/action/pause").status, 409);
    QCOMPARE(page.post("/action/resume").status, 200);
    QVERIFY(!page.get("/state").json.value("paused").toBool());

    // The slash is excluded from the encoding; otherwise the path would lose its separators.
    QCOMPARE(page.post(QUrl::toPercentEncoding("/action/signal/疏散演练", "/")).status, 200);
    QCOMPARE(page.get("/state").json.value("signal").toObject().value("name").toString(),
             QStringLiteral("疏散演练"));
    QCOMPARE(page.post("/action/stop").status, 200);
    QVERIFY(page.get("/state").json.value("signal").toObject().isEmpty());

    QCOMPARE(state.json.value("zones").toArray(), QJsonArray{QStringLiteral("教学楼")});
    const QByteArray drill = QUrl::toPercentEncoding("/action/signal/封闭演练", "/");
    // An unknown zone refuses the whole signal: the error names the zone, and the state fetched
    // next must show that no drill began.
    const Answer noSuchZone = page.post(drill, QStringLiteral(R"({"zones":["操场"]})").toUtf8());
    QCOMPARE(noSuchZone.status, 404);
    QCOMPARE(noSuchZone.json.value("error").toString(), QStringLiteral("没有这个区域：操场"));
    QVERIFY(page.get("/state").json.value("signal").toObject().isEmpty());
    QCOMPARE(page.post(drill, QStringLiteral(R"({"zones":["教学楼"]})").toUtf8()).status, 200);
    QVERIFY(page.get("/state").json.value("signal").toObject().value("text").toString().endsWith(
        QStringLiteral("区域：教学楼")));
    QCOMPARE(page.post("/action/stop").status, 200);

    // A caller has no login, cookie, Origin or token; the bearer key alone identifies it, and the
    // log names it by the label stored with that key.
    const Answer rung =
        send(port, "POST /api/bell/1 HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                       ApiKey.toLatin1() + "\r\nContent-Length: 0\r\n\r\n");
    QCOMPARE(rung.status, 200);

    // The scheduled bell comes and the list says so.
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QString row = page.get("/state")
                                    .json.value("items")
                                    .toArray()
                                    .at(0)
                                    .toObject()
                                    .value("state")
                                    .toString();
            // Either word shows that the bell's time came and was handled, so the result does not
            // depend on a working sound output.
            return row == QLatin1String("played") || row == QLatin1String("failed");
        },
        30000));

    const QString log = readText(folder.filePath(
        QStringLiteral("log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
        QStringLiteral(".log")));
    QVERIFY2(log.contains(QStringLiteral("网页控制台已开启")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("网页：管理 暂停了今天的铃声")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("网页：管理")) && log.contains(QStringLiteral("疏散演练")),
             qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("接口：报警 打铃")), qPrintable(log));
    QVERIFY2(
        log.contains(QStringLiteral("发出紧急信号：封闭演练（来源：网页：管理，区域：教学楼）")),
        qPrintable(log));
    QVERIFY(!log.contains(AdminPassword));
    program->kill();
    program->waitForFinished(10000);
}

// Debian's Chromium through puppeteer-core (installed by scripts/deps.sh into
// tests/browser): log-ins, a viewer refused, pause and resume, a cross-site
// form refused, the list updating when the bell rings, a bell and a drill.
// BELL_SCREENSHOT names where its phone-sized picture goes.
void TestWebConsoleProgram::aBrowserRunsTheConsole()
{
    const QString browserDir = QStringLiteral(BELL_SOURCE_DIR "/tests/browser");
    if (BellDayFolder::executable().isEmpty())
        QSKIP("BELL_EXECUTABLE does not name the built program");
    if (!QFile::exists(QStringLiteral("/usr/bin/chromium")) ||
        !QFile::exists(browserDir + QStringLiteral("/node_modules/puppeteer-core")))
        QSKIP("Chromium or puppeteer-core is not installed (scripts/deps.sh)");
    BellDayFolder folder;
    quint16 port = 0;
    // The bell is due later than in the test above because node and Chromium have to start and log
    // in before it rings.
    QVERIFY(prepare(folder, 25, &port));
    const auto program = folder.launch();
    QVERIFY(program->waitForStarted());
    QVERIFY(QTest::qWaitFor(
        [&] { return send(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").status == 200; },
        30000));

    QProcess browser;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BELL_CONSOLE_URL"),
                       QStringLiteral("http://127.0.0.1:%1/").arg(port));
    environment.insert(QStringLiteral("BELL_ADMIN_PASSWORD"), AdminPassword);
    browser.setProcessEnvironment(environment);
    browser.setWorkingDirectory(browserDir);
    browser.setProcessChannelMode(QProcess::MergedChannels);
    browser.start(QStringLiteral("node"), {QStringLiteral("console.mjs")});
    QVERIFY(browser.waitForStarted());
    const bool finished = browser.waitForFinished(120000);
    if (!finished) {
        // puppeteer closes its Chromium on SIGTERM; a kill would leave it running.
        browser.terminate();
        if (!browser.waitForFinished(10000)) {
            browser.kill();
            browser.waitForFinished(10000);
        }
    }
    const QByteArray output = browser.readAll();
    qInfo().noquote() << output;
    // The program is stopped before the result is checked, because a failing QVERIFY2 returns at
    // once and would skip these lines.
    program->kill();
    program->waitForFinished(10000);
    // The exit code says something only once the process has ended, hence finished is tested
    // first.
    QVERIFY2(finished && browser.exitCode() == 0, output.constData());
}

QTEST_MAIN(TestWebConsoleProgram)
#include "tst_webconsoleprogram.moc"
