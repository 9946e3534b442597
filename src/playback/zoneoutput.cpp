#include "zoneoutput.h"

#include "settings/zone.h"

#include <QFile>
#include <QLoggingCategory>

#include <gst/gst.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The pipe is opened for reading too, which never waits on Linux: opened
// for writing only, it would wait for ever while nobody reads (the server is
// not running), and fail at once in the moments the server reopens its end.
// Held open, it also keeps the server's end from seeing the pipe closed
// between two bells. Whether the server runs is told at every rebuild
// (SoundOutputs); a write that fails does not end the process by a signal.
GstElement *snapcastPipe(const QString &fifo)
{
    static const bool pipeSignalIgnored = [] { return ::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
    Q_UNUSED(pipeSignalIgnored)
    const QByteArray path = QFile::encodeName(fifo);
    struct stat info
    {};
    if (::stat(path.constData(), &info) != 0 || !S_ISFIFO(info.st_mode)) {
        qCWarning(lcZoneOutput) << "the Snapcast pipe" << fifo << "is not there";
        return brokenOutput();
    }
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcZoneOutput) << "the Snapcast pipe" << fifo
                                << "cannot be opened:" << ::strerror(errno);
        return brokenOutput();
    }
    GError *error = nullptr;
    GstElement *bin = gst_parse_bin_from_description(
        "audioconvert ! audioresample ! "
        "audio/x-raw,format=S16LE,rate=48000,channels=2,layout=interleaved ! "
        "fdsink name=pipe sync=true",
        TRUE, &error);
    if (!bin) {
        qCWarning(lcZoneOutput) << "no Snapcast output:" << (error ? error->message : "");
        g_clear_error(&error);
        ::close(fd);
        return brokenOutput();
    }
    g_clear_error(&error);
    GstElement *pipe = gst_bin_get_by_name(GST_BIN(bin), "pipe");
    g_object_set(pipe, "fd", fd, nullptr);
    gst_object_unref(pipe);
    // The descriptor lives as long as the output.
    g_object_set_data_full(G_OBJECT(bin), "bell-fifo", GINT_TO_POINTER(fd + 1),
                           [](gpointer data) { ::close(GPOINTER_TO_INT(data) - 1); });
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
