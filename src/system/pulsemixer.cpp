/*
 * Reads and writes a sink's volume by turning PulseAudio's asynchronous requests into calls that
 * block for a bounded time. A public call makes a deadline, connects when needed, takes the loop
 * lock, starts a request and polls until the callback has filled a struct on the caller's stack.
 * The loop's own thread runs the callbacks, and only while the lock is free. Methods ending in
 * Locked expect the lock to be held, exactly once. Failures go through fail(), which sets the code
 * and text that open() and errorString() return.
 */
#include "pulsemixer.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/thread-mainloop.h>
#include <pulse/volume.h>

#include <chrono>
#include <thread>

namespace {

// The server resolves this name at each request, so a changed default sink is followed without
// reconnecting.
constexpr char DefaultSink[] = "@DEFAULT_SINK@";

// Holds the loop lock for a scope, so that early returns release it too.
struct LockedLoop
{
    explicit LockedLoop(pa_threaded_mainloop *loop) : m_loop(loop)
    {
        pa_threaded_mainloop_lock(m_loop);
    }
    ~LockedLoop() { pa_threaded_mainloop_unlock(m_loop); }
    LockedLoop(const LockedLoop &) = delete;
    LockedLoop &operator=(const LockedLoop &) = delete;

    pa_threaded_mainloop *m_loop;
};

} // namespace

// Filled by the callback in defaultSinkLocked(): finished without found means that the server
// knows no such sink.
struct PulseMixer::SinkInfo
{
    bool found = false;
    bool finished = false;
    quint8 channels = 0;
    pa_volume_t volume = PA_VOLUME_MUTED; // the loudest channel
};

// One time budget for a whole public call: with 1000 ms, a connect that takes 300 ms leaves 700 ms
// for the requests. The steady clock keeps it right when the wall clock is set.
class PulseMixer::Deadline
{
public:
    explicit Deadline(int ms)
        : m_end(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms))
    {}
    bool passed() const { return std::chrono::steady_clock::now() >= m_end; }

private:
    std::chrono::steady_clock::time_point m_end;
};

PulseMixer::PulseMixer(int timeoutMs, const QByteArray &sink)
    : m_timeoutMs(timeoutMs), m_sink(sink.isEmpty() ? QByteArray(DefaultSink) : sink)
{
    m_loop = pa_threaded_mainloop_new();
    // Without a running loop thread no callback would ever come, so a failed start leaves m_loop
    // null and later calls fail in ensureConnected().
    if (m_loop && pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
}

PulseMixer::~PulseMixer()
{
    if (!m_loop)
        return;
    {
        // The lock must be free again before the stop, which waits for the loop thread to end.
        LockedLoop locked(m_loop);
        disconnectLocked();
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

int PulseMixer::open()
{
    m_errorCode = 0;
    m_error.clear();
    const Deadline deadline(m_timeoutMs);
    if (!ensureConnected(deadline))
        return m_errorCode;
    LockedLoop locked(m_loop);
    SinkInfo sink;
    if (!defaultSinkLocked(&sink, deadline))
        return m_errorCode;
    m_minimum = PA_VOLUME_MUTED;
    m_maximum = PA_VOLUME_NORM;
    return 0;
}

bool PulseMixer::value(quint32 *value)
{
    const Deadline deadline(m_timeoutMs);
    if (!ensureConnected(deadline))
        return false;
    LockedLoop locked(m_loop);
    SinkInfo sink;
    if (!defaultSinkLocked(&sink, deadline))
        return false;
    *value = sink.volume;
    return true;
}

bool PulseMixer::setValue(quint32 value)
{
    const Deadline deadline(m_timeoutMs);
    if (!ensureConnected(deadline))
        return false;
    LockedLoop locked(m_loop);
    SinkInfo sink;
    // The sink is asked first because the write needs its channel count.
    return defaultSinkLocked(&sink, deadline) && setSinkVolumeLocked(sink, value, deadline);
}

bool PulseMixer::ensureConnected(const Deadline &deadline)
{
    if (!m_loop) {
        fail(PA_ERR_INTERNAL, QStringLiteral("cannot start a PulseAudio main loop"));
        return false;
    }
    // This lock ends with the method; callers take their own afterwards, since waitLocked() gives
    // up only one level of it.
    LockedLoop locked(m_loop);
    if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY)
        return true;
    disconnectLocked();
    return connectLocked(deadline);
}

bool PulseMixer::connectLocked(const Deadline &deadline)
{
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Zorvane音乐打铃系统");
    if (!m_context) {
        fail(PA_ERR_INTERNAL, QStringLiteral("cannot make a PulseAudio context"));
        return false;
    }
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        fail(pa_context_errno(m_context), QStringLiteral("no sound server"));
        disconnectLocked();
        return false;
    }
    // pa_context_connect() only starts the connection, so the ready state has to be awaited.
    const bool ready = waitLocked(
        [this] { return pa_context_get_state(m_context) == PA_CONTEXT_READY; }, deadline);
    if (!ready)
        disconnectLocked();
    return ready;
}

void PulseMixer::disconnectLocked()
{
    if (!m_context)
        return;
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

bool PulseMixer::defaultSinkLocked(SinkInfo *info, const Deadline &deadline)
{
    auto onSink = [](pa_context *, const pa_sink_info *sink, int eol, void *data) {
        auto *result = static_cast<SinkInfo *>(data);
        // A found sink arrives with eol 0, then comes a last call with eol set and no sink to
        // read; an unknown name brings only that last call.
        if (eol != 0) {
            result->finished = true;
            return;
        }
        result->found = true;
        result->channels = sink->volume.channels;
        result->volume = pa_cvolume_max(&sink->volume);
    };
    pa_operation *operation =
        pa_context_get_sink_info_by_name(m_context, m_sink.constData(), onSink, info);
    if (!operation) {
        fail(pa_context_errno(m_context), QStringLiteral("cannot ask for the default sink"));
        return false;
    }
    const bool done = waitLocked([info] { return info->finished; }, deadline);
    pa_operation_cancel(operation); // no call back after the time-out
    pa_operation_unref(operation);
    if (done && !info->found)
        fail(PA_ERR_NOENTITY, m_sink == DefaultSink
                                  ? QStringLiteral("no default sink")
                                  : QStringLiteral("no sink ") + QString::fromUtf8(m_sink));
    return done && info->found;
}

bool PulseMixer::setSinkVolumeLocked(const SinkInfo &info, quint32 value, const Deadline &deadline)
{
    pa_cvolume volume;
    // All channels get the same value: a stereo sink at 40000/20000, read as 40000, becomes
    // 32768/32768 when 32768 is written.
    pa_cvolume_set(&volume, info.channels, pa_volume_t(qMin<quint32>(value, PA_VOLUME_MAX)));
    struct Outcome
    {
        bool finished = false;
        bool success = false;
    } outcome;
    auto onDone = [](pa_context *, int success, void *data) {
        auto *result = static_cast<Outcome *>(data);
        result->finished = true;
        result->success = success != 0;
    };
    pa_operation *operation = pa_context_set_sink_volume_by_name(m_context, m_sink.constData(),
                                                                 &volume, onDone, &outcome);
    if (!operation) {
        fail(pa_context_errno(m_context), QStringLiteral("cannot set the sink volume"));
        return false;
    }
    const bool done = waitLocked([&outcome] { return outcome.finished; }, deadline);
    // outcome lives on this stack frame, so no callback may reach it once the method has returned.
    pa_operation_cancel(operation);
    pa_operation_unref(operation);
    if (done && !outcome.success)
        fail(pa_context_errno(m_context), QStringLiteral("the sink volume was refused"));
    return done && outcome.success;
}

// Polls with the loop unlocked in between; a server that never answers costs
// the time left, never a hang.
template<typename Done> bool PulseMixer::waitLocked(const Done &done, const Deadline &deadline)
{
    // done() is tested first, so an answer that has arrived counts even when the deadline has
    // passed. Every return leaves the lock held.
    while (!done()) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) {
            fail(pa_context_errno(m_context), QStringLiteral("the sound server went away"));
            return false;
        }
        if (deadline.passed()) {
            fail(PA_ERR_TIMEOUT, QStringLiteral("the sound server did not answer in time"));
            return false;
        }
        pa_threaded_mainloop_unlock(m_loop);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pa_threaded_mainloop_lock(m_loop);
    }
    return true;
}

void PulseMixer::fail(int code, const QString &what)
{
    // Never 0, since open() returns this code and 0 means success.
    m_errorCode = code != 0 ? code : PA_ERR_UNKNOWN;
    m_error = QStringLiteral("%1: %2").arg(what, QString::fromUtf8(pa_strerror(m_errorCode)));
}
