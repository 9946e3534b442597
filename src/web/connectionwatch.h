#pragma once

#include <QByteArray>
#include <QObject>

class QTcpSocket;
class QTimer;

// Watches one connection before the HTTP parser sees its bytes, so that a
// slow or hostile client costs little and never holds the window thread:
// a request head longer than MaxHead, a body longer than MaxBody, a chunked
// body, or a request not whole within RequestMilliseconds closes the
// connection (with 431, 413 or 411 where an answer helps). An idle
// keep-alive connection closes after the same time. A WebSocket upgrade
// is left to the WebSocket server.
class ConnectionWatch final : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        int maxHead = 8 * 1024;
        int maxBody = 16 * 1024;
        int requestMilliseconds = 10000;
    };

    // Connect before anyone else reads the socket: this watch must see each
    // chunk first. It lives as the socket's child.
    ConnectionWatch(QTcpSocket *socket, const Limits &limits);

private:
    void onReadyRead();
    void onAnswered();
    void feed(const QByteArray &chunk);
    bool headComplete();
    void refuse(const QByteArray &statusLine);
    void close();

    QTcpSocket *m_socket;
    Limits m_limits;
    QTimer *m_deadline;
    QByteArray m_head;
    qint64 m_bodyLeft = -1; // -1: in the head
    bool m_closing = false;
    bool m_upgraded = false;
};
