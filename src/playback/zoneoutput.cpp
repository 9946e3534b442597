/*
 * Turns a zone's output text into the GStreamer sink its player uses, and later tells whether a
 * pipeline still plays there. Each public function reads the text through a Zone and branches on
 * its kind. A sink name becomes a pulsesink; a Snapcast pipe becomes a small bin that converts the
 * sound and passes its buffers to the pipe's SnapcastFeed, whose own thread does the writing.
 */
#include "zoneoutput.h"

#include "settings/zone.h"
#include "snapcastfeed.h"

#include <QLoggingCategory>

#include <gst/gst.h>

Q_LOGGING_CATEGORY(lcZoneOutput, "bell.player.output", QtInfoMsg)

namespace {

GstElement *pulseSink(const QString &sink, bool unsynced, qint64 bufferUs, qint64 latencyUs)
{
    GstElement *element = gst_element_factory_make("pulsesink", nullptr);
    if (!element)
        return nullptr;
    g_object_set(element, "device", sink.toUtf8().constData(), "buffer-time", gint64(bufferUs),
                 "latency-time", gint64(latencyUs), nullptr);
    if (unsynced)
        g_object_set(element, "sync", FALSE, nullptr);
    return element;
}

// A sink with nowhere to write: it fails when it starts, and the play is
// reported as an output that cannot be opened.
GstElement *brokenOutput()
{
    return gst_element_factory_make("filesink", nullptr);
}

// The bells' sound handed to the pipe's feed as the clock plays it; the
// feed fills the gaps between bells with silence.
void onSound(GstElement *, GstBuffer *buffer, GstPad *, gpointer feed)
{
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return;
    // queue() copies the bytes under the feed's lock, so the buffer can be unmapped right after.
    static_cast<SnapcastFeed *>(feed)->queue(reinterpret_cast<const char *>(map.data),
                                             qsizetype(map.size));
    gst_buffer_unmap(buffer, &map);
}

GstElement *snapcastPipe(const QString &fifo)
{
    SnapcastFeed *feed = SnapcastFeed::of(fifo);
    // A nullptr from here would mean the default output to make()'s caller, and the bell would
    // sound there; the broken sink makes the play fail instead.
    if (!feed)
        return brokenOutput();
    GError *error = nullptr;
    // TRUE gives the bin a ghost pad for its unlinked input, so that it can be linked like a
    // single sink.
    GstElement *bin = gst_parse_bin_from_description(
        "audioconvert ! audioresample ! "
        "audio/x-raw,format=S16LE,rate=48000,channels=2,layout=interleaved ! "
        "fakesink name=feed sync=true signal-handoffs=true",
        TRUE, &error);
    if (!bin) {
        qCWarning(lcZoneOutput) << "no Snapcast output:" << (error ? error->message : "");
        g_clear_error(&error);
        return brokenOutput();
    }
    // The parser can return a bin and still set an error, so it is cleared here too.
    g_clear_error(&error);
    GstElement *sink = gst_bin_get_by_name(GST_BIN(bin), "feed");
    // The bare pointer stays valid while bells play: of() keeps each feed until the process ends.
    g_signal_connect(sink, "handoff", G_CALLBACK(&onSound), feed);
    gst_object_unref(sink);
    return bin;
}

} // namespace

namespace ZoneOutput {

GstElement *make(const QString &output, bool unsynced, qint64 bufferUs, qint64 latencyUs)
{
    const Zone zone{QString(), output};
    switch (zone.kind()) {
    case Zone::Kind::DefaultOutput:
        return nullptr;
    case Zone::Kind::Sink:
        return pulseSink(zone.sink(), unsynced, bufferUs, latencyUs);
    case Zone::Kind::Snapcast:
        return snapcastPipe(zone.fifo());
    }
    return nullptr;
}

bool onItsOutput(GstElement *playbin, const QString &output)
{
    const Zone zone{QString(), output};
    if (zone.kind() != Zone::Kind::Sink)
        return true;
    GstElement *sink = nullptr;
    g_object_get(playbin, "audio-sink", &sink, nullptr);
    if (!sink)
        return true;
    gchar *device = nullptr;
    // A sink without this property, or with no device to name, counts as still in place; only a
    // different name reports a move.
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "current-device"))
        g_object_get(sink, "current-device", &device, nullptr);
    const bool same = !device || zone.sink() == QString::fromUtf8(device);
    g_free(device);
    gst_object_unref(sink);
    return same;
}

QByteArray keepAwakeSink(const QString &output)
{
    const Zone zone{QString(), output};
    switch (zone.kind()) {
    case Zone::Kind::DefaultOutput:
        return QByteArrayLiteral("autoaudiosink");
    case Zone::Kind::Sink:
        return "pulsesink device=\"" + zone.sink().toUtf8() + '"';
    case Zone::Kind::Snapcast:
        return {};
    }
    return {};
}

} // namespace ZoneOutput
