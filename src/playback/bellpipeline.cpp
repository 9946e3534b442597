#include "bellpipeline.h"

#include "zoneoutput.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <cstring>

Q_DECLARE_LOGGING_CATEGORY(lcEngine)

namespace {

// playbin's flags: audio only (no video window, no subtitles). The volume goes
// to the sink's own stream volume where it has one (PulseAudio: heard within
// milliseconds, the sink's master volume untouched), else to a volume element.
constexpr guint PlayFlagAudio = 1u << 1;
constexpr guint PlayFlagSoftVolume = 1u << 4;

// Every element playbin makes, also inside the automatic output: a PulseAudio
// output gets the short buffer of a bell.
void onElementSetup(GstElement *, GstElement *element, gpointer unsynced)
{
    GstElementFactory *factory = gst_element_get_factory(element);
    if (!factory || g_strcmp0(GST_OBJECT_NAME(factory), "pulsesink") != 0)
        return;
    g_object_set(element, "buffer-time", BellPipeline::BellBufferTimeUs, "latency-time",
                 BellPipeline::BellLatencyTimeUs, nullptr);
    if (unsynced)
        g_object_set(element, "sync", FALSE, nullptr);
}

} // namespace

namespace BellPipeline {

double gainFor(int hundredthsOfDecibel)
{
    return std::clamp(std::pow(10.0, hundredthsOfDecibel / 2000.0), 0.0, 10.0);
}

GstElement *makePlaybin(const char *name, bool unsynced, double gain, const QString &output)
{
    GstElement *pipeline = gst_element_factory_make("playbin", name);
    if (!pipeline) {
        qCWarning(lcEngine) << "GStreamer has no playbin element; nothing can be played";
        return nullptr;
    }
    gst_object_ref_sink(pipeline);
    g_object_set(pipeline, "flags", PlayFlagAudio | PlayFlagSoftVolume, "volume", gain, nullptr);
    g_signal_connect(pipeline, "element-setup", G_CALLBACK(&onElementSetup),
                     unsynced ? pipeline : nullptr);
    if (GstElement *sink = ZoneOutput::make(output, unsynced, BellBufferTimeUs, BellLatencyTimeUs))
        g_object_set(pipeline, "audio-sink", sink, nullptr);
    return pipeline;
}

void setBusHandler(GstElement *pipeline, GstBusSyncHandler handler, gpointer data)
{
    GstBus *bus = gst_element_get_bus(pipeline);
    // A handler is replaced by clearing the one before.
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    if (handler)
        gst_bus_set_sync_handler(bus, handler, data, nullptr);
    gst_object_unref(bus);
}

GstBusSyncReply dropMessage(GstBus *, GstMessage *message, gpointer)
{
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void dispose(GstElement *&pipeline)
{
    if (!pipeline)
        return;
    gst_element_set_state(pipeline, GST_STATE_NULL);
    setBusHandler(pipeline, nullptr, nullptr);
    gst_object_unref(pipeline);
    pipeline = nullptr;
}

namespace {

// playbin's output half: a stream refused there (a zone's sink gone, its
// format not taken) stops in the output's own queue, not in the file's decoder.
bool isInPlaySink(GstObject *element)
{
    GstObject *parent = gst_object_get_parent(element);
    while (parent) {
        if (g_strcmp0(G_OBJECT_TYPE_NAME(parent), "GstPlaySink") == 0) {
            gst_object_unref(parent);
            return true;
        }
        GstObject *next = gst_object_get_parent(parent);
        gst_object_unref(parent);
        parent = next;
    }
    return false;
}

} // namespace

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
    return output || isInPlaySink(source);
}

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

QString reasonOf(GstMessage *message, bool soundStarted, bool log)
{
    GError *error = nullptr;
    gchar *debug = nullptr;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
        gst_message_parse_error(message, &error, &debug);
    else
        gst_message_parse_warning(message, &error, &debug);
    if (log)
        qCWarning(lcEngine) << (error ? error->message : "unknown error") << (debug ? debug : "");
    // A stream the output refused stops with not-negotiated wherever the
    // error is posted first: in the output's queue or in the file's parser.
    const bool refusedByOutput = debug && std::strstr(debug, "reason not-negotiated");
    const QString reason =
        reasonFor(error, refusedByOutput || isAudioOutput(message), soundStarted);
    g_clear_error(&error);
    g_free(debug);
    return reason;
}

} // namespace BellPipeline
