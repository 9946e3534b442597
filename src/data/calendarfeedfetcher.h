#pragma once

#include "calendarfile.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class CalendarFileJob;
class QNetworkAccessManager;
class QNetworkReply;

// Fetches a subscribed calendar feed and reads it (CalendarFile) on a worker
// thread: an https:// or http:// address through Qt Network, or a file of
// this computer. Nothing here waits: the window thread and the bells go on
// while a server is slow or silent.
//
// Every fetch is bounded: an answer larger than the limit is aborted while it
// arrives (never read whole first), a transfer that stalls or takes too long
// is aborted, redirects are followed only up to a count and never from https
// to http, and a certificate that does not verify fails the fetch (it is
// never ignored). finished comes once per fetch, with contents.ok false and
// contents.error saying why when the feed could not be fetched or read.
class CalendarFeedFetcher final : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        qint64 maxBytes = CalendarFile::MaxBytes;
        int stallMs = 30000;  // no byte for this long aborts the transfer
        int totalMs = 120000; // the whole fetch, redirects included
        int maxRedirects = 5;
    };

    explicit CalendarFeedFetcher(QObject *parent = nullptr);
    ~CalendarFeedFetcher() override;

    void setLimits(const Limits &limits) { m_limits = limits; }
    Limits limits() const { return m_limits; }

    // Starts a fetch unless one runs (then false).
    bool fetch(const QString &address);
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void finished(const CalendarFile::Contents &contents);

private:
    void fetchWeb(const QString &address);
    void readArrived();
    void replyFinished();
    void fail(const QString &reason);
    void parse(const QByteArray &text);
    void done(const CalendarFile::Contents &contents);
    void dropReply();

    Limits m_limits;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QPointer<CalendarFileJob> m_job;
    QTimer m_deadline;
    QByteArray m_received;
    bool m_running = false;
};
