#include "playbackengine.h"

#include "common/threadpriority.h"
#include "localfilename.h"
#include "playlistreader.h"
#include "wavwriter.h"
#include "zoneoutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

Q_LOGGING_CATEGORY(lcEngine, "bell.player", QtInfoMsg)

namespace {

// playbin's flags: audio only (no video window, no subtitles). The volume goes
// to the sink's own stream volume where it has one (PulseAudio: heard within
// milliseconds, the sink's master volume untouched), else to a volume element.
constexpr guint PlayFlagAudio = 1u << 1;
constexpr guint PlayFlagSoftVolume = 1u << 4;

constexpr GstClockTime DiscoverTimeout = 3 * GST_SECOND;
constexpr GstClockTime WarmUpTimeout = 2 * GST_SECOND;
constexpr int WarmUpSilenceMs = 20;
// A bell starts on an output stream with a short buffer: a new stream is
// heard once its buffer has been filled, and long music is not what a bell
// plays. (pulsesink's defaults are 200 ms and 10 ms.)
constexpr gint64 BellBufferTimeUs = 60000;
constexpr gint64 BellLatencyTimeUs = 10000;
// What an output that does not wait for the clock still holds at the end
// (its buffer, and the sound server's).
constexpr int UnsyncedDrainMs = int(BellBufferTimeUs / 1000) + 190;
// The silent stream stays a moment after the prepared play started, until
// the play's own stream surely keeps the output busy.
constexpr int AwakeAfterStartMs = 1000;
// A playlist of thousands of broken entries must not flood the log: the
// first few are reported, and the end of the play always.
constexpr int MaxEntryReports = 10;

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double gainFor(int hundredthsOfDecibel)
{
    return std::clamp(std::pow(10.0, hundredthsOfDecibel / 2000.0), 0.0, 10.0);
}

// A bus message carried to the engine's thread, tagged with the run it belongs to.
class BusEvent final : public QEvent
{
public:
    BusEvent(GstMessage *message, quint64 run)
        : QEvent(eventType()), m_message(gst_message_ref(message)), m_run(run)
    {}
    ~BusEvent() override { gst_message_unref(m_message); }
    Q_DISABLE_COPY_MOVE(BusEvent)

    static QEvent::Type eventType()
    {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }
    GstMessage *message() const { return m_message; }
    quint64 run() const { return m_run; }

private:
    GstMessage *m_message;
    quint64 m_run;
};

// The volume last set, to be applied before anything else the engine has queued.
class VolumeEvent final : public QEvent
{
public:
    VolumeEvent() : QEvent(eventType()) {}
    static QEvent::Type eventType()
    {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }
};

bool isAudioOutput(GstMessage *message)
{
    GstObject *source = GST_MESSAGE_SRC(message);
    if (!source || !GST_IS_ELEMENT(source))
        return false;
    if (GST_OBJECT_FLAG_IS_SET(source, GST_ELEMENT_FLAG_SINK))
        return true;
    // autoaudiosink warns this way when it found no output it could open.
    gchar *name = gst_object_get_name(source);
    const bool output = name && g_str_has_prefix(name, "autoaudiosink");
    g_free(name);
    return output;
}

// What went wrong, in the operator's words.
QString reasonFor(const GError *error, bool fromOutput, bool soundStarted)
{
    if (fromOutput)
        return soundStarted ? QStringLiteral("声音输出中断（声音设备或声音服务断开了）")
                            : QStringLiteral("无法打开声音输出（没有声音设备或声音服务没有运行）");
    if (!error)
        return QStringLiteral("无法开始播放");
    if (error->domain == GST_RESOURCE_ERROR) {
        if (error->code == GST_RESOURCE_ERROR_NOT_FOUND)
            return QStringLiteral("文件不存在");
        return QStringLiteral("文件无法打开或读取");
    }
    if (error->domain == GST_STREAM_ERROR) {
        if (error->code == GST_STREAM_ERROR_CODEC_NOT_FOUND)
            return QStringLiteral("缺少解码器，不能播放这种格式");
        return QStringLiteral("文件无法解码（已损坏或不是声音文件）");
    }
    return QStringLiteral("播放组件出错");
}

QString reasonOf(GstMessage *message, bool soundStarted, bool log = true)
{
    GError *error = nullptr;
    gchar *debug = nullptr;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
        gst_message_parse_error(message, &error, &debug);
    else
        gst_message_parse_warning(message, &error, &debug);
    if (log)
        qCWarning(lcEngine) << (error ? error->message : "unknown error") << (debug ? debug : "");
    const QString reason = reasonFor(error, isAudioOutput(message), soundStarted);
    g_clear_error(&error);
    g_free(debug);
    return reason;
}

bool isSpecialLocalFile(const QString &entry)
{
    if (entry.contains(QLatin1String("://")))
        return false;
    struct stat info
    {};
    return ::stat(LocalFileName::encode(entry).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

double measureUri(GstDiscoverer *discoverer, const QByteArray &uri)
{
    GError *error = nullptr;
    GstDiscovererInfo *info = gst_discoverer_discover_uri(discoverer, uri.constData(), &error);
    g_clear_error(&error);
    if (!info)
        return 0;
    double seconds = 0;
    const GstClockTime duration = gst_discoverer_info_get_duration(info);
    if (gst_discoverer_info_get_result(info) == GST_DISCOVERER_OK &&
        GST_CLOCK_TIME_IS_VALID(duration))
        seconds = double(duration) / GST_SECOND;
    gst_discoverer_info_unref(info);
    return seconds;
}

} // namespace

void PlayerLink::post(QEvent *event)
{
    QMutexLocker locker(&mutex);
    if (receiver)
        QCoreApplication::postEvent(receiver, event);
    else
        delete event;
}

QEvent::Type PlayerReport::eventType()
{
    static const int type = QEvent::registerEventType();
    return QEvent::Type(type);
}

// Marks a call that may block for as long as it runs.
class PlaybackEngine::BusyScope
{
public:
    explicit BusyScope(PlaybackEngine *engine) : m_engine(engine)
    {
        qint64 idle = 0;
        m_owner =
            m_engine->m_busySinceMs.compare_exchange_strong(idle, std::max<qint64>(1, steadyMs()));
    }
    ~BusyScope()
    {
        if (m_owner)
            m_engine->m_busySinceMs = 0;
    }
    Q_DISABLE_COPY_MOVE(BusyScope)

private:
    PlaybackEngine *m_engine;
    bool m_owner = false;
};

struct PlaybackEngine::Callbacks
{
    // Every element playbin makes, also inside the automatic output: a
    // PulseAudio output gets the short buffer of a bell.
    static void onElementSetup(GstElement *, GstElement *element, gpointer unsynced)
    {
        GstElementFactory *factory = gst_element_get_factory(element);
        if (!factory || g_strcmp0(GST_OBJECT_NAME(factory), "pulsesink") != 0)
            return;
        g_object_set(element, "buffer-time", BellBufferTimeUs, "latency-time", BellLatencyTimeUs,
                     nullptr);
        if (unsynced)
            g_object_set(element, "sync", FALSE, nullptr);
    }

    // A preparation's bus: only its first error matters (why it failed);
    // nothing of it belongs to the play under way.
    static GstBusSyncReply onPrepareMessage(GstBus *, GstMessage *message, gpointer data)
    {
        auto *engine = static_cast<PlaybackEngine *>(data);
        // An output that could not be opened may only warn, and play into nothing.
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR ||
            (GST_MESSAGE_TYPE(message) == GST_MESSAGE_WARNING && isAudioOutput(message))) {
            const QString reason = reasonOf(message, false);
            QMutexLocker locker(&engine->m_errorMutex);
            if (engine->m_prepareError.isEmpty())
                engine->m_prepareError = reason;
        }
        gst_message_unref(message);
        return GST_BUS_DROP;
    }

    static GstBusSyncReply dropMessage(GstBus *, GstMessage *message, gpointer)
    {
        gst_message_unref(message);
        return GST_BUS_DROP;
    }

    // Runs in whichever thread posts: hands the messages that matter to the
    // engine's thread and drops every message, which it must then release.
    static GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data)
    {
        auto *engine = static_cast<PlaybackEngine *>(data);
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_STREAM_STATUS: {
            // Posted from within a streaming thread as it starts.
            GstStreamStatusType type = GST_STREAM_STATUS_TYPE_CREATE;
            gst_message_parse_stream_status(message, &type, nullptr);
            if (type == GST_STREAM_STATUS_TYPE_ENTER)
                ThreadPriority::raisePlaybackThread();
            break;
        }
        case GST_MESSAGE_ERROR: {
            // A state change that fails posts its reason from the changing thread.
            // The first error says why; those after it say that something failed.
            const QString reason = reasonOf(message, false, false);
            {
                QMutexLocker locker(&engine->m_errorMutex);
                if (engine->m_lastError.isEmpty())
                    engine->m_lastError = reason;
            }
            QCoreApplication::postEvent(engine, new BusEvent(message, engine->m_run.load()));
            break;
        }
        case GST_MESSAGE_WARNING:
            if (isAudioOutput(message))
                QCoreApplication::postEvent(engine, new BusEvent(message, engine->m_run.load()));
            break;
        case GST_MESSAGE_EOS:
        case GST_MESSAGE_STREAM_START:
        case GST_MESSAGE_ASYNC_DONE:
            QCoreApplication::postEvent(engine, new BusEvent(message, engine->m_run.load()));
            break;
        default:
            break;
        }
        gst_message_unref(message);
        return GST_BUS_DROP;
    }
};

namespace {

void setBusHandler(GstElement *pipeline, GstBusSyncHandler handler, gpointer data)
{
    GstBus *bus = gst_element_get_bus(pipeline);
    // A handler is replaced by clearing the one before.
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    if (handler)
        gst_bus_set_sync_handler(bus, handler, data, nullptr);
    gst_object_unref(bus);
}

// NULL joins every streaming thread, so no callback runs after this.
void dispose(GstElement *&pipeline)
{
    if (!pipeline)
        return;
    gst_element_set_state(pipeline, GST_STATE_NULL);
    setBusHandler(pipeline, nullptr, nullptr);
    gst_object_unref(pipeline);
    pipeline = nullptr;
}

} // namespace

PlaybackEngine::PlaybackEngine(std::shared_ptr<PlayerLink> link) : m_link(std::move(link)) {}

PlaybackEngine::~PlaybackEngine()
{
    shutdown();
}

qint64 PlaybackEngine::busyForMs() const
{
    const qint64 since = m_busySinceMs.load();
    return since == 0 ? 0 : steadyMs() - since;
}

void PlaybackEngine::abandon()
{
    m_abandoned = true;
    QMetaObject::invokeMethod(
        this, [this] { shutdown(); }, Qt::QueuedConnection);
}

bool PlaybackEngine::isStale() const
{
    return m_abandoned || m_link->generation.load() != m_generation;
}

void PlaybackEngine::play(quint64 generation, const QString &path, int repeat)
{
    if (m_abandoned || m_link->generation.load() != generation)
        return;
    haltPipeline(false);
    m_generation = generation;
    m_repeatCount = std::max(1, repeat);
    m_position = 0;
    m_failuresInARow = 0;
    m_reported.clear();
    m_soundStarted = false;
    m_playing = true;
    m_entries.clear();
    {
        BusyScope busy(this);
        for (const QString &entry : PlayerMedia::entriesOf(path)) {
            const QByteArray uri = PlayerMedia::uriFor(entry);
            if (!uri.isEmpty())
                m_entries.append({entry, uri});
        }
    }
    if (m_entries.isEmpty()) {
        reportFailure({path, {}}, QStringLiteral("播放列表里没有可以播放的文件"), true);
        finish();
        return;
    }
    GstElement *replaced = m_playbin;
    m_startPrepared = adoptPrepared(m_entries.first().uri);
    if (!m_startPrepared)
        replaced = nullptr;
    ensurePipeline();
    if (!m_playbin) {
        reportFailure({path, {}}, QStringLiteral("播放组件不可用"), true);
        finish();
        return;
    }
    playFrom(0);
    // The pipeline the prepared one replaced goes once the sound has started.
    dispose(replaced);
}

// The prepared pipeline becomes the play's when it holds the play's first
// entry; a preparation of something else (a bell rung by hand just before an
// item) stays for its own play.
bool PlaybackEngine::adoptPrepared(const QByteArray &uri)
{
    if (!m_prepared) {
        letOutputSleep(AwakeAfterStartMs);
        return false;
    }
    if (m_preparedUri != uri)
        return false;
    // It broke after it was readied, or its sink went and the sound server
    // moved it to another: the play opens the file anew, and so says what is
    // wrong now.
    QString brokenSince;
    {
        QMutexLocker locker(&m_errorMutex);
        brokenSince = std::exchange(m_prepareError, QString());
    }
    if (!brokenSince.isEmpty() || !ZoneOutput::onItsOutput(m_prepared, m_link->output)) {
        dispose(m_prepared);
        m_preparedUri.clear();
        letOutputSleep(0);
        return false;
    }
    m_playbin = std::exchange(m_prepared, nullptr);
    m_unsynced = true;
    m_preparedUri.clear();
    setBusHandler(m_playbin, &Callbacks::onBusMessage, this);
    letOutputSleep(AwakeAfterStartMs);
    return true;
}

void PlaybackEngine::prepare(const QString &path, int hundredthsOfDecibel)
{
    if (m_abandoned)
        return;
    QByteArray uri;
    bool special = false;
    {
        BusyScope busy(this);
        for (const QString &entry : PlayerMedia::entriesOf(path)) {
            uri = PlayerMedia::uriFor(entry);
            special = isSpecialLocalFile(entry);
            if (!uri.isEmpty())
                break;
        }
    }
    // A FIFO or a device may never open: its play at its second deals with it
    // (and gives up on it) as with any file that does not open.
    if (special) {
        discardPrepared();
        return;
    }
    if (uri.isEmpty()) {
        discardPrepared();
        reportPrepareFailure(path, QStringLiteral("播放列表里没有可以播放的文件"));
        return;
    }
    keepOutputAwake();
    if (m_prepared && m_preparedUri == uri) {
        g_object_set(m_prepared, "volume", gainFor(hundredthsOfDecibel), nullptr);
        return;
    }
    dispose(m_prepared);
    m_preparedUri.clear();
    GstElement *pipeline = makePlaybin("prepared", true);
    if (!pipeline) {
        reportPrepareFailure(path, QStringLiteral("播放组件不可用"));
        return;
    }
    {
        QMutexLocker locker(&m_errorMutex);
        m_prepareError.clear();
    }
    setBusHandler(pipeline, &Callbacks::onPrepareMessage, this);
    g_object_set(pipeline, "uri", uri.constData(), "volume", gainFor(hundredthsOfDecibel), nullptr);
    GstStateChangeReturn result;
    {
        BusyScope busy(this);
        result = gst_element_set_state(pipeline, GST_STATE_PAUSED);
        if (result == GST_STATE_CHANGE_ASYNC)
            result = gst_element_get_state(pipeline, nullptr, nullptr,
                                           GstClockTime(PrepareTimeoutMs) * GST_MSECOND);
    }
    QString reason;
    {
        QMutexLocker locker(&m_errorMutex);
        reason = std::exchange(m_prepareError, QString());
    }
    if (result == GST_STATE_CHANGE_SUCCESS && reason.isEmpty()) {
        m_prepared = pipeline;
        m_preparedUri = uri;
        return;
    }
    dispose(pipeline);
    if (reason.isEmpty())
        reason = result == GST_STATE_CHANGE_ASYNC ? QStringLiteral("文件打开后没有响应")
                                                  : reasonFor(nullptr, false, false);
    reportPrepareFailure(path, reason);
}

void PlaybackEngine::discardPrepared()
{
    dispose(m_prepared);
    m_preparedUri.clear();
    letOutputSleep(0);
}

void PlaybackEngine::reportPrepareFailure(const QString &file, const QString &reason)
{
    auto *report = new PlayerReport(PlayerReport::PrepareFailed, 0);
    report->file = file;
    report->reason = reason;
    m_link->post(report);
}

// A live silent stream: a sound server suspends an output only while no
// stream plays on it (a prepared stream, paused, does not count).
void PlaybackEngine::keepOutputAwake()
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
    const QByteArray description = "audiotestsrc wave=silence is-live=true samplesperbuffer=441 ! "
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
    setBusHandler(m_keepAwake, &Callbacks::dropMessage, nullptr);
    if (gst_element_set_state(m_keepAwake, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        qCInfo(lcEngine) << "the silent stream that keeps the output awake did not start";
        dispose(m_keepAwake);
    }
}

void PlaybackEngine::letOutputSleep(int afterMs)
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
    dispose(m_keepAwake);
}

void PlaybackEngine::halt(bool release)
{
    haltPipeline(release);
    m_playing = false;
}

void PlaybackEngine::applyVolume()
{
    if (m_playbin)
        g_object_set(m_playbin, "volume", gainFor(m_link->volume.load()), nullptr);
}

void PlaybackEngine::warmUp()
{
    if (m_abandoned || m_playing)
        return;
    QTemporaryFile silence(QDir::tempPath() + QStringLiteral("/zorvane-warmup-XXXXXX.wav"));
    const QByteArray wav = WavWriter::silence(WarmUpSilenceMs);
    if (!silence.open() || silence.write(wav) != wav.size() || !silence.flush())
        return;
    ensurePipeline();
    if (!m_playbin)
        return;
    const QByteArray uri = PlayerMedia::uriFor(silence.fileName());
    g_object_set(m_playbin, "uri", uri.constData(), "mute", TRUE, nullptr);
    GstStateChangeReturn result;
    {
        BusyScope busy(this);
        result = gst_element_set_state(m_playbin, GST_STATE_PAUSED);
        if (result == GST_STATE_CHANGE_ASYNC)
            result = gst_element_get_state(m_playbin, nullptr, nullptr, WarmUpTimeout);
    }
    if (result != GST_STATE_CHANGE_SUCCESS && result != GST_STATE_CHANGE_NO_PREROLL) {
        qCInfo(lcEngine) << "the sound output could not be readied before the first play:"
                         << takeLastError();
        m_failed = true;
    }
    haltPipeline(false);
    g_object_set(m_playbin, "mute", FALSE, nullptr);
    takeLastError();
}

void PlaybackEngine::shutdown()
{
    dispose(m_playbin);
    dispose(m_prepared);
    m_preparedUri.clear();
    dispose(m_keepAwake);
    m_playing = false;
    QThread *own = thread();
    const QCoreApplication *app = QCoreApplication::instance();
    if (own && own == QThread::currentThread() && (!app || own != app->thread()))
        own->quit();
}

void PlaybackEngine::postVolume(PlaybackEngine *engine)
{
    QCoreApplication::postEvent(engine, new VolumeEvent, Qt::HighEventPriority);
}

void PlaybackEngine::customEvent(QEvent *event)
{
    if (event->type() == VolumeEvent::eventType())
        return applyVolume();
    if (event->type() != BusEvent::eventType())
        return QObject::customEvent(event);
    const auto *busEvent = static_cast<BusEvent *>(event);
    // Messages of a run that was stopped or replaced meanwhile are stale.
    if (busEvent->run() == m_run.load() && m_playing && !isStale())
        handleMessage(busEvent->message());
}

GstElement *PlaybackEngine::makePlaybin(const char *name, bool unsynced)
{
    GstElement *pipeline = gst_element_factory_make("playbin", name);
    if (!pipeline) {
        qCWarning(lcEngine) << "GStreamer has no playbin element; nothing can be played";
        return nullptr;
    }
    gst_object_ref_sink(pipeline);
    g_object_set(pipeline, "flags", PlayFlagAudio | PlayFlagSoftVolume, "volume",
                 gainFor(m_link->volume.load()), nullptr);
    g_signal_connect(pipeline, "element-setup", G_CALLBACK(&Callbacks::onElementSetup),
                     unsynced ? pipeline : nullptr);
    if (GstElement *output =
            ZoneOutput::make(m_link->output, unsynced, BellBufferTimeUs, BellLatencyTimeUs))
        g_object_set(pipeline, "audio-sink", output, nullptr);
    return pipeline;
}

void PlaybackEngine::ensurePipeline()
{
    if (m_playbin)
        return;
    m_playbin = makePlaybin("player", false);
    m_unsynced = false;
    if (m_playbin)
        setBusHandler(m_playbin, &Callbacks::onBusMessage, this);
}

// Entry after entry, and the whole list again until the repeat count is used
// up. An entry that cannot even start is skipped at once; once every entry of
// the file has failed in a row, nothing is playable and the play ends.
void PlaybackEngine::playFrom(qint64 position)
{
    for (; position < qint64(m_entries.size()) * m_repeatCount; ++position) {
        if (isStale())
            return;
        QString reason;
        if (startEntry(position, &reason))
            return;
        const bool wholePlay = ++m_failuresInARow >= m_entries.size();
        reportFailure(currentEntry(), reason, wholePlay);
        if (wholePlay)
            break;
    }
    finish();
}

// From READY straight to PLAYING, or from the prepared pipeline's PAUSED
// (startPrepared).
bool PlaybackEngine::startEntry(qint64 position, QString *reason)
{
    const bool prepared = std::exchange(m_startPrepared, false) && position == 0;
    if (!prepared)
        haltPipeline(false);
    m_position = position;
    if (!prepared)
        g_object_set(m_playbin, "uri", currentEntry().uri.constData(), nullptr);
    takeLastError();
    GstStateChangeReturn result;
    {
        BusyScope busy(this);
        result = prepared ? GstStateChangeReturn(startPrepared())
                          : gst_element_set_state(m_playbin, GST_STATE_PLAYING);
    }
    if (isStale()) {
        // Replaced or left behind while the file opened: not a sound of it.
        haltPipeline(m_abandoned);
        return true;
    }
    if (result != GST_STATE_CHANGE_FAILURE) {
        // Each entry opens a new sound server stream, which starts at full
        // volume; a prepared one has its level already.
        if (!prepared)
            applyVolume();
        return true;
    }
    m_failed = true;
    *reason = takeLastError();
    if (reason->isEmpty())
        *reason = reasonFor(nullptr, false, false);
    return false;
}

// A prepared pipeline's output does not wait for the clock: sound that waits
// for it in PAUSED would be timed as if it were late by the time it waited
// (measured: the bell is heard late by that time, whatever the base time or
// the clock). Nothing else plays in the pipeline, so the output simply plays
// what it is given, at once.
int PlaybackEngine::startPrepared()
{
    return gst_element_set_state(m_playbin, GST_STATE_PLAYING);
}

// A single file that is to play again goes back to its start where it is:
// the sound server's stream stays open, at the level last set, and the next
// repeat follows at once. Opening it anew would wait for a new stream, for as
// long as a busy sound server takes to answer (hundreds of milliseconds), and
// the new stream would start at the level the server last knew.
bool PlaybackEngine::mayRepeatInPlace() const
{
    return m_entries.size() == 1 && m_position + 1 < m_repeatCount && !m_failed && !isStale();
}

bool PlaybackEngine::repeatInPlace()
{
    if (!mayRepeatInPlace())
        return false;
    if (!gst_element_seek_simple(m_playbin, GST_FORMAT_TIME,
                                 GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), 0))
        return false;
    ++m_position;
    return true;
}

// Brings the pipeline down to READY, or to NULL after an error: a clean slate
// for what plays next (an output that failed is opened anew). Messages still
// on their way from the run that ends are recognised as stale by the new run.
void PlaybackEngine::haltPipeline(bool toNull)
{
    if (m_playbin) {
        BusyScope busy(this);
        gst_element_set_state(m_playbin, (m_failed || toNull) ? GST_STATE_NULL : GST_STATE_READY);
    }
    m_failed = false;
    ++m_run;
}

void PlaybackEngine::entryEnded()
{
    if (!repeatInPlace())
        playFrom(m_position + 1);
}

void PlaybackEngine::finish()
{
    haltPipeline(false);
    m_playing = false;
    m_link->post(new PlayerReport(PlayerReport::Finished, m_generation));
}

const PlaybackEngine::Entry &PlaybackEngine::currentEntry() const
{
    return m_entries.at(qsizetype(m_position % m_entries.size()));
}

QString PlaybackEngine::takeLastError()
{
    QMutexLocker locker(&m_errorMutex);
    return std::exchange(m_lastError, QString());
}

void PlaybackEngine::reportFailure(const Entry &entry, const QString &reason, bool wholePlay)
{
    if (!wholePlay && (m_reported.contains(entry.uri) || m_reported.size() >= MaxEntryReports))
        return;
    m_reported.insert(entry.uri);
    auto *report = new PlayerReport(PlayerReport::Failed, m_generation);
    report->file = entry.file;
    report->reason = reason;
    report->wholePlay = wholePlay;
    m_link->post(report);
}

void PlaybackEngine::handleMessage(GstMessage *message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_STREAM_START:
        m_failuresInARow = 0;
        m_soundStarted = true;
        applyVolume();
        break;
    case GST_MESSAGE_ASYNC_DONE:
        // The sound server's stream of this entry exists now. The level set
        // when the entry started may have been overwritten meanwhile by what
        // the server last said of the stream before it (a fade step set just
        // before a repeat): this entry sounds at the level last set.
        applyVolume();
        break;
    case GST_MESSAGE_EOS:
        // A repeat in place follows at once: waiting would open a gap in it.
        if (m_unsynced && !mayRepeatInPlace()) {
            // An output that does not wait for the clock says the end when it
            // has been given the last sound, not when that has been heard.
            const quint64 run = m_run.load();
            QTimer::singleShot(UnsyncedDrainMs, this, [this, run] {
                if (run == m_run.load() && m_playing && !isStale())
                    entryEnded();
            });
        } else {
            entryEnded();
        }
        break;
    case GST_MESSAGE_ERROR:
    case GST_MESSAGE_WARNING: {
        const QString reason = reasonOf(message, m_soundStarted);
        m_failed = true;
        // Without an output no other entry can be heard either.
        const bool wholePlay = isAudioOutput(message) || ++m_failuresInARow >= m_entries.size();
        reportFailure(currentEntry(), reason, wholePlay);
        if (wholePlay)
            finish();
        else
            playFrom(m_position + 1);
        break;
    }
    default:
        break;
    }
}

namespace PlayerMedia {

QStringList entriesOf(const QString &path)
{
    return PlaylistReader::isPlaylist(path) ? PlaylistReader::entries(path) : QStringList{path};
}

QByteArray uriFor(const QString &entry)
{
    if (entry.contains(QLatin1String("://")))
        return entry.toUtf8();
    gchar *uri = gst_filename_to_uri(LocalFileName::encode(entry).constData(), nullptr);
    if (!uri)
        return {};
    const QByteArray result(uri);
    g_free(uri);
    return result;
}

void measureInBackground(std::shared_ptr<PlayerLink> link, quint64 generation, const QString &path)
{
    // A thread of its own: a file that never opens holds this thread only.
    std::thread([link, generation, path] {
        GstDiscoverer *discoverer = gst_discoverer_new(DiscoverTimeout, nullptr);
        double total = 0;
        for (const QString &entry : entriesOf(path)) {
            if (link->fileGeneration.load() != generation)
                break;
            if (discoverer && !isSpecialLocalFile(entry))
                total += measureUri(discoverer, uriFor(entry));
        }
        if (discoverer)
            g_object_unref(discoverer);
        QMutexLocker locker(&link->mutex);
        if (link->fileGeneration.load() != generation)
            return;
        link->measuredGeneration = generation;
        link->measuredSeconds = total;
        link->measured.wakeAll();
        if (link->receiver) {
            auto *report = new PlayerReport(PlayerReport::Length, generation);
            report->seconds = total;
            QCoreApplication::postEvent(link->receiver, report);
        }
    }).detach();
}

} // namespace PlayerMedia
