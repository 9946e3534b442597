#include "preparedplay.h"

#include "bellpipeline.h"
#include "busyscope.h"
#include "playermedia.h"
#include "zoneoutput.h"

#include <QLoggingCategory>
#include <QTimer>

#include <gst/gst.h>

#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcEngine)

namespace {

// The silent stream stays a moment after the prepared play started, until
// the play's own stream surely keeps the output busy.
constexpr int AwakeAfterStartMs = 1000;

} // namespace

struct PreparedPlay::Callbacks
{
    // A preparation's bus: only its first error matters (why it failed);
    // nothing of it belongs to the play under way.
    static GstBusSyncReply onPrepareMessage(GstBus *, GstMessage *message, gpointer data)
    {
        auto *prepared = static_cast<PreparedPlay *>(data);
        // An output that could not be opened may only warn, and play into nothing.
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR ||
            (GST_MESSAGE_TYPE(message) == GST_MESSAGE_WARNING &&
             BellPipeline::isAudioOutput(message))) {
            const QString reason = BellPipeline::reasonOf(message, false);
            QMutexLocker locker(&prepared->m_errorMutex);
            if (prepared->m_error.isEmpty())
                prepared->m_error = reason;
        }
        gst_message_unref(message);
        return GST_BUS_DROP;
    }
};

PreparedPlay::PreparedPlay(std::shared_ptr<PlayerLink> link, std::atomic<qint64> &busySinceMs,
                           QObject *parent)
    : QObject(parent), m_link(std::move(link)), m_busySinceMs(busySinceMs)
{}

PreparedPlay::~PreparedPlay()
{
    release();
}

void PreparedPlay::prepare(const QString &path, int hundredthsOfDecibel)
{
    QByteArray uri;
    bool special = false;
    {
        BusyScope busy(m_busySinceMs);
        for (const QString &entry : PlayerMedia::entriesOf(path)) {
            uri = PlayerMedia::uriFor(entry);
            special = PlayerMedia::isSpecialLocalFile(entry);
            if (!uri.isEmpty())
                break;
        }
    }
    // A FIFO or a device may never open: its play at its second deals with it
    // (and gives up on it) as with any file that does not open.
    if (special) {
        discard();
        return;
    }
    if (uri.isEmpty()) {
        discard();
        reportFailure(path, QStringLiteral("播放列表里没有可以播放的文件"));
        return;
    }
    keepOutputAwake();
    if (m_pipeline && m_uri == uri) {
        g_object_set(m_pipeline, "volume", BellPipeline::gainFor(hundredthsOfDecibel), nullptr);
        return;
    }
    BellPipeline::dispose(m_pipeline);
    m_uri.clear();
    GstElement *pipeline = BellPipeline::makePlaybin(
        "prepared", true, BellPipeline::gainFor(hundredthsOfDecibel), m_link->output);
    if (!pipeline) {
        reportFailure(path, QStringLiteral("播放组件不可用"));
        return;
    }
    {
        QMutexLocker locker(&m_errorMutex);
        m_error.clear();
    }
    BellPipeline::setBusHandler(pipeline, &Callbacks::onPrepareMessage, this);
    g_object_set(pipeline, "uri", uri.constData(), nullptr);
    GstStateChangeReturn result;
    {
        BusyScope busy(m_busySinceMs);
        result = gst_element_set_state(pipeline, GST_STATE_PAUSED);
        if (result == GST_STATE_CHANGE_ASYNC)
            result = gst_element_get_state(pipeline, nullptr, nullptr,
                                           GstClockTime(PrepareTimeoutMs) * GST_MSECOND);
    }
    QString reason;
    {
        QMutexLocker locker(&m_errorMutex);
        reason = std::exchange(m_error, QString());
    }
    if (result == GST_STATE_CHANGE_SUCCESS && reason.isEmpty()) {
        m_pipeline = pipeline;
        m_uri = uri;
        return;
    }
    BellPipeline::dispose(pipeline);
    if (reason.isEmpty())
        reason = result == GST_STATE_CHANGE_ASYNC ? QStringLiteral("文件打开后没有响应")
                                                  : BellPipeline::reasonFor(nullptr, false, false);
    reportFailure(path, reason);
}

void PreparedPlay::discard()
{
    BellPipeline::dispose(m_pipeline);
    m_uri.clear();
    letOutputSleep(0);
}

GstElement *PreparedPlay::takeFor(const QByteArray &uri)
{
    if (!m_pipeline) {
        letOutputSleep(AwakeAfterStartMs);
        return nullptr;
    }
    if (m_uri != uri)
        return nullptr;
    // It broke after it was readied, or its sink went and the sound server
    // moved it to another: the play opens the file anew, and so says what is
    // wrong now.
    QString brokenSince;
    {
        QMutexLocker locker(&m_errorMutex);
        brokenSince = std::exchange(m_error, QString());
    }
    if (!brokenSince.isEmpty() || !ZoneOutput::onItsOutput(m_pipeline, m_link->output)) {
        discard();
        return nullptr;
    }
    m_uri.clear();
    letOutputSleep(AwakeAfterStartMs);
    return std::exchange(m_pipeline, nullptr);
}

void PreparedPlay::release()
{
    BellPipeline::dispose(m_pipeline);
    m_uri.clear();
    BellPipeline::dispose(m_keepAwake);
}

void PreparedPlay::reportFailure(const QString &file, const QString &reason)
{
    auto *report = new PlayerReport(PlayerReport::PrepareFailed, 0);
    report->file = file;
    report->reason = reason;
    m_link->post(report);
}

// A live silent stream: a sound server suspends an output only while no
// stream plays on it (a prepared stream, paused, does not count).
void PreparedPlay::keepOutputAwake()
{
    const quint64 token = ++m_awakeToken;
    QTimer::singleShot(KeepAwakeMs, this, [this, token] {
        if (token == m_awakeToken)
            letOutputSleep(0);
    });
    if (m_keepAwake)
        return;
    const QByteArray output = ZoneOutput::keepAwakeSink(m_link->output);
    if (output.isEmpty())
        return;
    GError *error = nullptr;
    // A buffer of 100 ms: the stream wakes the player ten times a second, not
    // a hundred, and a sound server that sees a stream playing keeps its output
    // awake whatever the size of its buffers.
    const QByteArray description = "audiotestsrc wave=silence is-live=true samplesperbuffer=4410 ! "
                                   "audioconvert ! audioresample ! " +
                                   output;
    m_keepAwake = gst_parse_launch(description.constData(), &error);
    if (!m_keepAwake) {
        qCInfo(lcEngine) << "no silent stream to keep the output awake:"
                         << (error ? error->message : "");
        g_clear_error(&error);
        return;
    }
    g_clear_error(&error);
    gst_object_ref_sink(m_keepAwake);
    BellPipeline::setBusHandler(m_keepAwake, &BellPipeline::dropMessage, nullptr);
    if (gst_element_set_state(m_keepAwake, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        qCInfo(lcEngine) << "the silent stream that keeps the output awake did not start";
        BellPipeline::dispose(m_keepAwake);
    }
}

void PreparedPlay::letOutputSleep(int afterMs)
{
    if (!m_keepAwake)
        return;
    if (afterMs > 0) {
        const quint64 token = ++m_awakeToken;
        QTimer::singleShot(afterMs, this, [this, token] {
            if (token == m_awakeToken)
                letOutputSleep(0);
        });
        return;
    }
    ++m_awakeToken;
    BellPipeline::dispose(m_keepAwake);
}
