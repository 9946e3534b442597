#pragma once

#include <QString>

#include <gst/gst.h>

// What the player's pipelines have in common: how they are made, how their
// messages are read and how they go.
namespace BellPipeline {

// A bell starts on an output stream with a short buffer: a new stream is
// heard once its buffer has been filled, and long music is not what a bell
// plays. (pulsesink's defaults are 200 ms and 10 ms.)
constexpr gint64 BellBufferTimeUs = 60000;
constexpr gint64 BellLatencyTimeUs = 10000;

// The linear gain playbin gets for an attenuation in hundredths of a decibel.
double gainFor(int hundredthsOfDecibel);
// An audio-only playbin at the gain given, its outputs with the short buffer
// of a bell; unsynced: its output plays what it gets at once, not by the clock.
// nullptr when GStreamer has no playbin.
GstElement *makePlaybin(const char *name, bool unsynced, double gain, const QString &output);
// Replaces the bus's sync handler (nullptr: none).
void setBusHandler(GstElement *pipeline, GstBusSyncHandler handler, gpointer data);
GstBusSyncReply dropMessage(GstBus *, GstMessage *message, gpointer);
// Down to NULL, which joins every streaming thread, so no callback runs after
// this; then released and set to nullptr.
void dispose(GstElement *&pipeline);

// Whether a message comes from the audio output.
bool isAudioOutput(GstMessage *message);
// What went wrong, in the operator's words.
QString reasonFor(const GError *error, bool fromOutput, bool soundStarted);
// The reason of an error or warning message, logged unless log is false.
QString reasonOf(GstMessage *message, bool soundStarted, bool log = true);

} // namespace BellPipeline
