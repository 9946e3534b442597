/*
 * Takes one calendar address at a time and turns it into calendar contents, announced by a signal.
 * A web address is collected piece by piece into a buffer and then handed to a CalendarFileJob;
 * any other address goes to such a job at once as a file. Both ways, and each failure, end in
 * done(), which frees the object for the next fetch. The reply pointer doubles as the state of the
 * transfer: once dropReply() has cleared it, late calls return without effect.
 */
#include "calendarfeedfetcher.h"

#include "calendarfilejob.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

bool isWebAddress(const QString &address)
{
    return address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
}

QString localPath(const QString &address)
{
    // Only a file: address is parsed as a URL. A plain path passes unchanged, so a percent sign in
    // a file name is not decoded.
    return address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
               ? QUrl(address).toLocalFile()
               : address;
}

} // namespace

CalendarFeedFetcher::CalendarFeedFetcher(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    // The bounds are those of the network, in real time: they are not times
    // of the school day, so they are not taken from the bell clock.
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("%1 秒内没有取完").arg(m_limits.totalMs / 1000)); });
}

CalendarFeedFetcher::~CalendarFeedFetcher()
{
    dropReply();
}

bool CalendarFeedFetcher::fetch(const QString &address)
{
    if (m_running)
        return false;
    m_running = true;
    m_received.clear();
    if (isWebAddress(address)) {
        fetchWeb(address);
        return true;
    }
    m_job = new CalendarFileJob(this);
    connect(m_job, &CalendarFileJob::finished, this, &CalendarFeedFetcher::done);
    m_job->start(localPath(address));
    return true;
}

void CalendarFeedFetcher::fetchWeb(const QString &address)
{
    QNetworkRequest request{QUrl(address)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_limits.maxRedirects);
    request.setTransferTimeout(m_limits.stallMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("zorvane-bell"));
    m_reply = m_network->get(request);
    // Bytes are taken as they arrive, so an answer past the limit is cut off
    // there and never held whole.
    m_reply->setReadBufferSize(64 * 1024);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length over the limit ends the fetch before the body is collected. An answer
        // without a length gets past here and is bounded by readArrived().
        if (length.isValid() && length.toLongLong() > m_limits.maxBytes)
            fail(QStringLiteral("回答太大（%1 字节，最多 %2）")
                     .arg(length.toLongLong())
                     .arg(m_limits.maxBytes));
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &CalendarFeedFetcher::readArrived);
    connect(m_reply, &QNetworkReply::finished, this, &CalendarFeedFetcher::replyFinished);
    m_deadline.start(m_limits.totalMs);
}

void CalendarFeedFetcher::readArrived()
{
    if (!m_reply || !m_reply->isOpen())
        return;
    // Asking for one byte more than the limit is what reveals an answer that is too long. With a
    // limit of 1000 and 900 bytes held, at most 101 are read, and a total of 1001 fails.
    m_received += m_reply->read(m_limits.maxBytes + 1 - m_received.size());
    if (m_received.size() > m_limits.maxBytes)
        fail(QStringLiteral("回答超过 %1 字节，已中止").arg(m_limits.maxBytes));
}

void CalendarFeedFetcher::replyFinished()
{
    if (!m_reply)
        return;
    // Takes what is still buffered. This can pass the limit and fail, which clears m_reply, hence
    // the second check.
    readArrived();
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Our own aborts disconnect the reply first, so a cancellation seen here comes from the
    // transfer timeout.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return fail(QStringLiteral("%1 秒内没有收到数据").arg(m_limits.stallMs / 1000));
    if (reply->error() == QNetworkReply::TooManyRedirectsError)
        return fail(QStringLiteral("重定向超过 %1 次").arg(m_limits.maxRedirects));
    // Tested before the general error so that the message carries the server's code. Status 0
    // means no HTTP answer came, and the error text below explains it.
    if (status != 0 && (status < 200 || status > 299))
        return fail(QStringLiteral("服务器回答 %1").arg(status));
    if (reply->error() != QNetworkReply::NoError)
        return fail(reply->errorString());
    // Copied first because dropReply() empties m_received.
    const QByteArray text = m_received;
    dropReply();
    parse(text);
}

void CalendarFeedFetcher::parse(const QByteArray &text)
{
    m_job = new CalendarFileJob(this);
    connect(m_job, &CalendarFileJob::finished, this, &CalendarFeedFetcher::done);
    m_job->startText(text);
}

void CalendarFeedFetcher::fail(const QString &reason)
{
    dropReply();
    CalendarFile::Contents contents;
    contents.error = reason;
    done(contents);
}

void CalendarFeedFetcher::done(const CalendarFile::Contents &contents)
{
    if (m_job) {
        m_job->deleteLater();
        m_job = nullptr;
    }
    // Cleared before the signal, so a slot connected to finished may call fetch() again directly.
    m_running = false;
    Q_EMIT finished(contents);
}

void CalendarFeedFetcher::dropReply()
{
    m_deadline.stop();
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    // Cleared and disconnected before abort(), which emits finished at once and would otherwise
    // re-enter replyFinished(). Deletion is deferred because this can run inside one of the
    // reply's own signals.
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    m_received.clear();
}
