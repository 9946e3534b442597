#pragma once

#include <QString>

// A named place the bells ring in and the sound output that serves it: the
// default output (""), a PulseAudio/PipeWire sink by its name, or a Snapcast
// stream the program feeds through the server's pipe source,
// "snapcast:FIFO,LATENCY" (the pipe's path and the stream's latency in ms,
// by which its sound is started early).
struct Zone
{
    enum class Kind { DefaultOutput, Sink, Snapcast };

    static constexpr int DefaultSnapcastLatencyMs = 1000;

    QString name;
    QString output;

    Kind kind() const;
    // The sink's name (Sink), "" otherwise.
    QString sink() const;
    // The server's pipe (Snapcast), "" otherwise.
    QString fifo() const;
    // How early its sound starts; 0 for the PC's own outputs.
    int latencyMs() const;
    // Zones with the same key share one output and so one player.
    QString outputKey() const { return output.trimmed(); }

    // "" when output is one of the forms above; else why it is not.
    static QString outputProblem(const QString &output);
    static QString snapcastPrefix() { return QStringLiteral("snapcast:"); }
};
