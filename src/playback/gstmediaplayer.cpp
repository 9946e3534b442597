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

Q_LOGGING_CATEGORY(lcPlayer, "bell.player")

namespace {

// playbin's flags: audio only (no video window, no subtitles), volume applied
// in the pipeline rather than on the sound server's stream.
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

    // Runs in a streaming thread when the current entry is nearly decoded:
    // queue the next one so that entries and repeats follow without a gap.
    static void onAboutToFinish(GstElement *playbin, gpointer data)
    {
        auto *player = static_cast<GstMediaPlayer *>(data);
        std::lock_guard lock(player->m_mutex);
        const int next = player->m_position + 1;
        const qsizetype entries = player->m_uris.size();
        if (entries == 0 || next >= entries * player->m_repeatCount)
            return;
        player->m_position = next;
        const QByteArray uri = player->m_uris.at(next % entries).toUtf8();
        g_object_set(playbin, "uri", uri.constData(), nullptr);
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
        g_signal_handlers_disconnect_by_data(m_playbin, this);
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
    const QStringList uris = path.isEmpty() ? QStringList{} : urisOf(path);
    {
        std::lock_guard lock(m_mutex);
        m_uris = uris;
        m_position = 0;
    }
    setPlayState(Stopped);
    if (m_autoStart && !uris.isEmpty())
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
    std::lock_guard lock(m_mutex);
    m_repeatCount = std::max(1, count);
}

int GstMediaPlayer::repeatCount() const
{
    std::lock_guard lock(m_mutex);
    return m_repeatCount;
}

double GstMediaPlayer::length() const
{
    if (!m_length) {
        QStringList uris;
        {
            std::lock_guard lock(m_mutex);
            uris = m_uris;
        }
        double total = 0;
        for (const QString &uri : uris)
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
    g_signal_connect(m_playbin, "about-to-finish", G_CALLBACK(&Callbacks::onAboutToFinish), this);
}

void GstMediaPlayer::startSequence()
{
    ensurePipeline();
    if (!m_playbin)
        return;
    m_failuresInARow = 0;
    playEntry(0);
}

// From READY straight to PLAYING: a pipeline held in PAUSED first would start late.
void GstMediaPlayer::playEntry(int position)
{
    haltPipeline(GST_STATE_READY);
    QByteArray uri;
    {
        std::lock_guard lock(m_mutex);
        m_position = position;
        uri = m_uris.at(position % m_uris.size()).toUtf8();
    }
    g_object_set(m_playbin, "uri", uri.constData(), nullptr);
    setPlayState(Playing);
    if (gst_element_set_state(m_playbin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        qCWarning(lcPlayer) << "cannot start" << uri;
        skipFailedEntry();
    }
}

// Brings the pipeline down to READY or NULL; messages still on their way from
// the run that ends are recognised as stale by the new generation.
void GstMediaPlayer::haltPipeline(int targetState)
{
    if (m_playbin)
        gst_element_set_state(m_playbin, GstState(targetState));
    ++m_generation;
}

void GstMediaPlayer::finish()
{
    haltPipeline(GST_STATE_READY);
    setPlayState(Stopped);
}

// An entry that cannot be played is skipped; once every entry of the file has
// failed in a row, nothing is playable and the player stops.
void GstMediaPlayer::skipFailedEntry()
{
    ++m_failuresInARow;
    int next = 0;
    {
        std::lock_guard lock(m_mutex);
        next = m_position + 1;
        if (m_failuresInARow >= m_uris.size() || next >= m_uris.size() * m_repeatCount)
            next = -1;
    }
    if (next < 0)
        finish();
    else
        playEntry(next);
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
        m_failuresInARow = 0;
        break;
    case GST_MESSAGE_EOS:
        finish();
        break;
    case GST_MESSAGE_ERROR: {
        GError *error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        qCWarning(lcPlayer) << "cannot play" << m_file << ":"
                            << (error ? error->message : "unknown error");
        g_clear_error(&error);
        skipFailedEntry();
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
