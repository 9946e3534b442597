#include "playbackengine.h"

#include "bellpipeline.h"
#include "busyscope.h"
#include "common/threadpriority.h"
#include "playermedia.h"
#include "preparedplay.h"
#include "wavwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

#include <gst/gst.h>

#include <algorithm>

Q_LOGGING_CATEGORY(lcEngine, "bell.player", QtInfoMsg)

using BellPipeline::dispose;
using BellPipeline::gainFor;
using BellPipeline::isAudioOutput;
using BellPipeline::reasonFor;
using BellPipeline::reasonOf;
using BellPipeline::setBusHandler;

namespace {

constexpr GstClockTime WarmUpTimeout = 2 * GST_SECOND;
constexpr int WarmUpSilenceMs = 20;
// What an output that does not wait for the clock still holds at the end
// (its buffer, and the sound server's).
constexpr int UnsyncedDrainMs = int(BellPipeline::BellBufferTimeUs / 1000) + 190;
// A playlist of thousands of broken entries must not flood the log: the
// first few are reported, and the end of the play always.
constexpr int MaxEntryReports = 10;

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

} // namespace

struct PlaybackEngine::Callbacks
{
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

PlaybackEngine::PlaybackEngine(std::shared_ptr<PlayerLink> link)
    : m_link(link), m_preparation(new PreparedPlay(std::move(link), m_busySinceMs, this))
{}

PlaybackEngine::~PlaybackEngine()
{
    shutdown();
}

qint64 PlaybackEngine::busyForMs() const
{
    const qint64 since = m_busySinceMs.load();
    return since == 0 ? 0 : BusyScope::steadyMs() - since;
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
        BusyScope busy(m_busySinceMs);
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
    GstElement *prepared = m_preparation->takeFor(uri);
    if (!prepared)
        return false;
    m_playbin = prepared;
    m_unsynced = true;
    setBusHandler(m_playbin, &Callbacks::onBusMessage, this);
    return true;
}

void PlaybackEngine::prepare(const QString &path, int hundredthsOfDecibel)
{
    if (!m_abandoned)
        m_preparation->prepare(path, hundredthsOfDecibel);
}

void PlaybackEngine::discardPrepared()
{
    m_preparation->discard();
}

QByteArray PlaybackEngine::preparedUri() const
{
    return m_preparation->uri();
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
        BusyScope busy(m_busySinceMs);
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
    m_preparation->release();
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

void PlaybackEngine::ensurePipeline()
{
    if (m_playbin)
        return;
    m_playbin =
        BellPipeline::makePlaybin("player", false, gainFor(m_link->volume.load()), m_link->output);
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
        BusyScope busy(m_busySinceMs);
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
        BusyScope busy(m_busySinceMs);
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
