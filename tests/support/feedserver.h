#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP server on 127.0.0.1 for fetching tests: each request is
// answered the way the test has set (a calendar, no answer at all, an
// endless body, a redirect to itself, a status), one request at a time.
class FeedServer final : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Serve, Hang, Endless, DeclaredHuge, RedirectLoop, NotFound };

    explicit FeedServer(QObject *parent = nullptr);
    ~FeedServer() override;

    bool listen();
    // "http://127.0.0.1:<port>/feed.ics"
    QString address() const;

    void serve(const QByteArray &body);
    void setMode(Mode mode) { m_mode = mode; }

    int requests() const { return m_requests; }
    // Body bytes written to clients so far.
    qint64 bytesSent() const { return m_sent; }

private:
    void accept();
    void answer(QTcpSocket *socket);
    void feedEndless(QTcpSocket *socket);

    QTcpServer m_server;
    QList<QTcpSocket *> m_sockets;
    Mode m_mode = Mode::Serve;
    QByteArray m_body;
    int m_requests = 0;
    qint64 m_sent = 0;
};
