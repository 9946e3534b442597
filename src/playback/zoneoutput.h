#pragma once

#include <QByteArray>
#include <QString>

typedef struct _GstElement GstElement;

// The GStreamer output of a zone's player (see Zone for the forms of an
// output): its PulseAudio sink by name, or the sound handed, as the clock
// plays it, to the SnapcastFeed of a Snapcast server's pipe source in its
// sample format (48000:16:2).
namespace ZoneOutput {

// A floating element for playbin's audio-sink; nullptr for the default
// output (playbin picks it). A sink gets the buffer and latency given (µs)
// and, unsynced, does not wait for the clock.
GstElement *make(const QString &output, bool unsynced, qint64 bufferUs, qint64 latencyUs);

// False when a pipeline made for a sink now plays elsewhere: the sound server
// moves a sink's streams to another when the sink goes (a card unplugged).
bool onItsOutput(GstElement *playbin, const QString &output);

// The sink of gst_parse_launch's text for a silent stream that keeps the
// output awake: "autoaudiosink", a pulsesink with its device, or "" for a
// Snapcast pipe, which does not sleep.
QByteArray keepAwakeSink(const QString &output);

} // namespace ZoneOutput
