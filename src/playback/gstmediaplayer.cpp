#include "gstmediaplayer.h"

#include "gstinit.h"
#include "playlistreader.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLoggingCategory>

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcPlayer, "bell.player", QtInfoMsg)

namespace {

// playbin's flags: audio only (no video window, no subtitles). The volume goes
// to the sink's own stream volume where it has one (PulseAudio: heard within
// milliseconds, the sink's master volume untouched), else to a volume element.
constexpr guint PlayFlagAudio = 1u << 1;
constexpr guint PlayFlagSoftVolume = 1u << 4;

constexpr GstClockTime DiscoverTimeout = 3 * GST_SECOND;

// A bus message carried to the player's thread, tagged with the run it belongs to.
class BusEvent final : public QEvent
{
public:
    BusEvent(GstMessage *message, quint64 generation)
        : QEvent(eventType()), m_message(gst_message_ref(message)), m_generation(generation)
    {}
    ~BusEvent() override { gst_message_unref(m_message); }
    Q_DISABLE_COPY_MOVE(BusEvent)

    static QEvent::Type eventType()
    {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }
    GstMessage *message() const { return m_message; }
    quint64 generation() const { return m_generation; }

private:
    GstMessage *m_message;
    quint64 m_generation;
};

QString uriFor(const QString &entry)
{
    if (entry.contains(QLatin1String("://")))
        return entry;
    gchar *uri = gst_filename_to_uri(QFile::encodeName(entry).constData(), nullptr);
    if (!uri)
        return {};
    const QString result = QString::fromUtf8(uri);
    g_free(uri);
    return result;
}

QStringList urisOf(const QString &path)
{
    const QStringList entries =
        PlaylistReader::isPlaylist(path) ? PlaylistReader::entries(path) : QStringList{path};
    QStringList uris;
    for (const QString &entry : entries) {
        const QString uri = uriFor(entry);
        if (!uri.isEmpty())
            uris.append(uri);
    }
    return uris;
}

} // namespace

struct GstMediaPlayer::Callbacks
{
    // Runs in whichever thread posts: keeps the messages that matter and hands
    // them to the player's thread. Nothing is left queued on the bus.
    static GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data)
    {
        auto *player = static_cast<GstMediaPlayer *>(data);
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_EOS:
        case GST_MESSAGE_ERROR:
        case GST_MESSAGE_STREAM_START:
            QCoreApplication::postEvent(player, new BusEvent(message, player->m_generation.load()));
            break;
        default:
            break;
        }
        return GST_BUS_DROP;
    }
};

GstMediaPlayer::GstMediaPlayer(QObject *parent) : MediaPlayer(parent)
{
    GstInit::ensure();
}

GstMediaPlayer::~GstMediaPlayer()
{
    if (m_playbin) {
        // NULL joins every streaming thread, so no callback runs after this.
        gst_element_set_state(m_playbin, GST_STATE_NULL);
        GstBus *bus = gst_element_get_bus(m_playbin);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(m_playbin);
    }
    if (m_discoverer)
        g_object_unref(m_discoverer);
}

double GstMediaPlayer::gainFor(int hundredthsOfDecibel)
{
    return std::clamp(std::pow(10.0, hundredthsOfDecibel / 2000.0), 0.0, 10.0);
}

void GstMediaPlayer::setFile(const QString &path)
{
    haltPipeline(path.isEmpty() ? GST_STATE_NULL : GST_STATE_READY);
    m_file = path;
    m_length.reset();
    m_uris = path.isEmpty() ? QStringList{} : urisOf(path);
    m_position = 0;
    setPlayState(Stopped);
    if (m_autoStart && !m_uris.isEmpty())
        startSequence();
}

void GstMediaPlayer::stop()
{
    haltPipeline(GST_STATE_READY);
    setPlayState(Stopped);
}

void GstMediaPlayer::setVolume(int hundredthsOfDecibel)
{
    m_volume = hundredthsOfDecibel;
    if (m_playbin)
        g_object_set(m_playbin, "volume", gainFor(m_volume), nullptr);
}

void GstMediaPlayer::setRepeatCount(int count)
{
    m_repeatCount = std::max(1, count);
}

double GstMediaPlayer::length() const
{
    if (!m_length) {
        double total = 0;
        for (const QString &uri : m_uris)
            total += measure(uri);
        m_length = total;
    }
    return *m_length;
}

void GstMediaPlayer::setStartupOptions(bool autoStart, bool autoRewind)
{
    m_autoStart = autoStart;
    m_autoRewind = autoRewind;
}

void GstMediaPlayer::customEvent(QEvent *event)
{
    if (event->type() != BusEvent::eventType())
        return MediaPlayer::customEvent(event);
    const auto *busEvent = static_cast<BusEvent *>(event);
    // Messages of a run that was stopped or replaced meanwhile are stale.
    if (busEvent->generation() == m_generation.load() && m_state == Playing)
        handleMessage(busEvent->message());
}

void GstMediaPlayer::ensurePipeline()
{
    if (m_playbin)
        return;
    m_playbin = gst_element_factory_make("playbin", "player");
    if (!m_playbin) {
        qCWarning(lcPlayer) << "GStreamer has no playbin element; nothing can be played";
        return;
    }
    gst_object_ref_sink(m_playbin);
    g_object_set(m_playbin, "flags", PlayFlagAudio | PlayFlagSoftVolume, "volume",
                 gainFor(m_volume), nullptr);
    GstBus *bus = gst_element_get_bus(m_playbin);
    gst_bus_set_sync_handler(bus, &Callbacks::onBusMessage, this, nullptr);
    gst_object_unref(bus);
}

void GstMediaPlayer::startSequence()
{
    ensurePipeline();
    if (!m_playbin)
        return;
    m_failuresInARow = 0;
    playFrom(0);
}

// Entry after entry, and the whole list again until the repeat count is used
// up. An entry that cannot even start is skipped at once; once every entry of
// the file has failed in a row, nothing is playable and the player stops.
void GstMediaPlayer::playFrom(qint64 position)
{
    for (; position < qint64(m_uris.size()) * m_repeatCount; ++position) {
        if (startEntry(position))
            return;
        if (++m_failuresInARow >= m_uris.size())
            break;
    }
    finish();
}

// From READY straight to PLAYING: a pipeline held in PAUSED first would start late.
bool GstMediaPlayer::startEntry(qint64 position)
{
    haltPipeline(GST_STATE_READY);
    m_position = position;
    const QByteArray uri = currentUri().toUtf8();
    g_object_set(m_playbin, "uri", uri.constData(), nullptr);
    setPlayState(Playing);
    if (gst_element_set_state(m_playbin, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
        // Each entry opens a new sound server stream, which starts at full volume.
        g_object_set(m_playbin, "volume", gainFor(m_volume), nullptr);
        return true;
    }
    qCWarning(lcPlayer) << "cannot start" << uri;
    m_failed = true;
    return false;
}

// Brings the pipeline down to READY or NULL; messages still on their way from
// the run that ends are recognised as stale by the new generation. After an
// error the pipeline goes down to NULL, a clean slate for what plays next.
void GstMediaPlayer::haltPipeline(int targetState)
{
    if (m_playbin)
        gst_element_set_state(m_playbin, m_failed ? GST_STATE_NULL : GstState(targetState));
    m_failed = false;
    ++m_generation;
}

void GstMediaPlayer::finish()
{
    haltPipeline(GST_STATE_READY);
    setPlayState(Stopped);
}

QString GstMediaPlayer::currentUri() const
{
    return m_uris.isEmpty() ? QString() : m_uris.at(qsizetype(m_position % m_uris.size()));
}

void GstMediaPlayer::setPlayState(int state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT playStateChanged(state);
}

void GstMediaPlayer::handleMessage(GstMessage *message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_STREAM_START:
        qCDebug(lcPlayer) << "playing" << currentUri();
        m_failuresInARow = 0;
        break;
    case GST_MESSAGE_EOS:
        qCDebug(lcPlayer) << "end of" << currentUri();
        playFrom(m_position + 1);
        break;
    case GST_MESSAGE_ERROR: {
        GError *error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        qCWarning(lcPlayer) << "cannot play" << currentUri() << ":"
                            << (error ? error->message : "unknown error");
        g_clear_error(&error);
        m_failed = true;
        if (++m_failuresInARow >= m_uris.size())
            finish();
        else
            playFrom(m_position + 1);
        break;
    }
    default:
        break;
    }
}

double GstMediaPlayer::measure(const QString &uri) const
{
    if (!m_discoverer) {
        m_discoverer = gst_discoverer_new(DiscoverTimeout, nullptr);
        if (!m_discoverer)
            return 0;
    }
    GError *error = nullptr;
    GstDiscovererInfo *info =
        gst_discoverer_discover_uri(m_discoverer, uri.toUtf8().constData(), &error);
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
