#pragma once

#include "mixer.h"

#include <QByteArray>
#include <QString>

#include <atomic>

struct pa_context;
struct pa_threaded_mainloop;

// The volume of the default PulseAudio sink, or of a sink named (PipeWire answers the same API),
// 0 .. 65536 (100 %). Every call waits at most timeoutMs for the sound server,
// so a server that hangs never holds up the window thread for long. A
// connection that died (the server was restarted) is made again at the next
// call; a server is never spawned.
class PulseMixer final : public Mixer
{
public:
    static constexpr int DefaultTimeoutMs = 1000;

    // sink: a sink's name; the default sink when empty.
    explicit PulseMixer(int timeoutMs = DefaultTimeoutMs, const QByteArray &sink = {});
    ~PulseMixer() override;
    PulseMixer(const PulseMixer &) = delete;
    PulseMixer &operator=(const PulseMixer &) = delete;

    int open() override;
    quint32 minimum() const override { return m_minimum; }
    quint32 maximum() const override { return m_maximum; }
    bool value(quint32 *value) override;
    bool setValue(quint32 value) override;
    QString errorString() const override { return m_error; }

private:
    struct SinkInfo;
    class Deadline;

    bool ensureConnected(const Deadline &deadline);
    bool connectLocked(const Deadline &deadline);
    void disconnectLocked();
    bool defaultSinkLocked(SinkInfo *info, const Deadline &deadline);
    bool setSinkVolumeLocked(const SinkInfo &info, quint32 value, const Deadline &deadline);
    // Runs the loop unlocked until done() or the deadline; false on time-out
    // or a lost connection.
    template<typename Done> bool waitLocked(const Done &done, const Deadline &deadline);
    void fail(int code, const QString &what);

    int m_timeoutMs;
    QByteArray m_sink;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    quint32 m_minimum = 0;
    quint32 m_maximum = 0;
    int m_errorCode = 0;
    QString m_error;
};
