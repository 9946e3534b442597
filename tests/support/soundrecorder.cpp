/*
 * Captures a PulseAudio source into memory and measures levels, onsets, pitch and length in the
 * captured sound. PulseAudio's own thread appends samples and time-stamped fragments, while the
 * calling thread copies out a time range with slice() and computes on the copy; m_mutex guards the
 * two vectors they share. The PulseAudio objects have a separate lock, that of the main loop.
 * Stopping releases the connection but keeps the samples, so measurements still work afterwards.
 */
#include "soundrecorder.h"

#include <QTest>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

constexpr int FragmentUs = 10000;
constexpr int ConnectTimeoutMs = 5000;

// Takes the sum of squares, so the factor is 10 rather than 20: an RMS of 0.1 has a mean square of
// 0.01 and gives -20 dB. No samples or pure zeros return the floor, since log10(0) would be minus
// infinity.
double toDb(double sumOfSquares, qint64 count)
{
    if (count == 0 || sumOfSquares <= 0)
        return SoundRecorder::SilenceDb;
    return std::max(SoundRecorder::SilenceDb, 10 * std::log10(sumOfSquares / double(count)));
}

} // namespace

// The distance between the steady and the wall clock is taken once, here. If the system time is
// changed later, wallClockAt() keeps counting from the old setting.
SoundRecorder::SoundRecorder(const QString &source)
    : m_source(source), m_wallOffsetMs(QDateTime::currentMSecsSinceEpoch() - nowMs())
{}

SoundRecorder::~SoundRecorder()
{
    stop();
}

QString SoundRecorder::skipMessage()
{
    return QStringLiteral("no PulseAudio server answers; start one with "
                          "eval \"$(scripts/sound-env.sh start)\"");
}

qint64 SoundRecorder::nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

qint64 SoundRecorder::nowMs()
{
    return nowUs() / 1000;
}

QDateTime SoundRecorder::wallClockAt(qint64 ms) const
{
    return QDateTime::fromMSecsSinceEpoch(ms + m_wallOffsetMs);
}

bool SoundRecorder::start()
{
    if (m_loop)
        return true;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
        m_error = QStringLiteral("cannot start a PulseAudio main loop");
        // stop() copes with whatever has been made so far, including no loop at all, so each
        // failure path can use it.
        stop();
        return false;
    }
    // The loop's thread is already running, so the context and stream may only be touched with
    // this lock held.
    pa_threaded_mainloop_lock(m_loop);
    const bool connected = connectLocked();
    pa_threaded_mainloop_unlock(m_loop);
    if (!connected)
        stop();
    return connected;
}

// Polls the connection states with the loop unlocked in between: a server
// that never answers costs at most the time-out, never a hang.
bool SoundRecorder::connectLocked()
{
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "bell tests recorder");
    if (!m_context) {
        m_error = QStringLiteral("cannot make a PulseAudio context");
        return false;
    }
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        m_error = QStringLiteral("cannot connect: %1")
                      .arg(QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
        return false;
    }
    // One deadline covers both waits below: connecting and opening the stream share the 5 seconds.
    const qint64 deadline = nowMs() + ConnectTimeoutMs;
    // Must be entered with the loop locked and returns with it locked in both outcomes. Unlocking
    // around the sleep lets the loop's thread process the server's replies; without that the state
    // would never change.
    auto waitFor = [&](auto ready, auto failed) {
        while (!ready()) {
            if (failed() || nowMs() > deadline)
                return false;
            pa_threaded_mainloop_unlock(m_loop);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            pa_threaded_mainloop_lock(m_loop);
        }
        return true;
    };
    if (!waitFor([&] { return pa_context_get_state(m_context) == PA_CONTEXT_READY; },
                 [&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)); })) {
        m_error = QStringLiteral("cannot connect: %1")
                      .arg(QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
        return false;
    }

    const pa_sample_spec sampleSpec{PA_SAMPLE_FLOAT32NE, SampleRate, 1};
    m_stream = pa_stream_new(m_context, "bell tests monitor", &sampleSpec, nullptr);
    pa_stream_set_read_callback(m_stream, &SoundRecorder::onStreamRead, this);
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(-1);
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    // 10 ms are 441 samples of 4 bytes, so 1764 bytes. Small fragments keep arrival stamps close
    // to the sound; the fields set to -1 are left to the server's defaults.
    attr.fragsize = uint32_t(pa_usec_to_bytes(FragmentUs, &sampleSpec));
    const QByteArray source = m_source.toUtf8();
    // The latency flag asks the server to fit the source's own latency to the fragment size;
    // otherwise data could arrive in larger, later lumps.
    if (pa_stream_connect_record(m_stream, source.constData(), &attr, PA_STREAM_ADJUST_LATENCY) <
            0 ||
        !waitFor([&] { return pa_stream_get_state(m_stream) == PA_STREAM_READY; },
                 [&] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)); })) {
        m_error = QStringLiteral("cannot record %1: %2")
                      .arg(m_source, QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
        return false;
    }
    return true;
}

void SoundRecorder::stop()
{
    if (!m_loop)
        return;
    pa_threaded_mainloop_lock(m_loop);
    if (m_stream) {
        // Removing the callback first makes sure that no more data reaches this object while the
        // stream is taken down.
        pa_stream_set_read_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    // The lock has to be released before the loop is stopped, because stopping waits for a thread
    // that may need it.
    pa_threaded_mainloop_unlock(m_loop);
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
}

// Runs on PulseAudio's thread with the loop lock held, so it only copies data and returns. The
// mutex is needed as well, since the measuring methods don't take the loop lock.
void SoundRecorder::onStreamRead(pa_stream *stream, size_t, void *self)
{
    auto *recorder = static_cast<SoundRecorder *>(self);
    const void *data = nullptr;
    size_t bytes = 0;
    while (pa_stream_readable_size(stream) > 0) {
        // Zero bytes means the buffer is empty, and then there is nothing to drop either.
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
            return;
        const qint64 arrival = nowUs();
        if (data) { // null data is a hole in the stream: nothing to keep
            const auto *samples = static_cast<const float *>(data);
            const int count = int(bytes / sizeof(float));
            std::lock_guard lock(recorder->m_mutex);
            // The fragment goes in before its samples, so m_samples.size() is still the index of
            // its first sample.
            recorder->m_fragments.push_back(
                stampedFragment(recorder->m_fragments, recorder->m_samples.size(), count, arrival));
            recorder->m_samples.insert(recorder->m_samples.end(), samples, samples + count);
        }
        // Needed for a hole too: without the drop, the next peek would return the same piece
        // again.
        pa_stream_drop(stream);
    }
}

// Normally counts back from the arrival at the sample rate: 441 samples arriving at 1000000 us
// start at about 990023 us. If the previous fragment ended at 999000 us, the start moves up to
// about 999023 us and the step shrinks from 22.7 to about 2.2 us, which keeps the order of times
// at the cost of their spacing.
SoundRecorder::Fragment SoundRecorder::stampedFragment(const std::vector<Fragment> &before,
                                                       size_t firstSample, int count,
                                                       qint64 arrivalUs)
{
    constexpr double SampleUs = 1e6 / SampleRate;
    double firstUs = double(arrivalUs) - (count - 1) * SampleUs;
    if (!before.empty()) {
        const Fragment &last = before.back();
        firstUs = std::max(firstUs, last.firstUs + (last.count - 1) * last.stepUs + SampleUs);
    }
    // A fragment that arrives less than one sample's time after the last would start after its own
    // arrival. Capping it makes the step 0, never negative, and all its samples share the arrival
    // time.
    firstUs = std::min(firstUs, double(arrivalUs));
    const double stepUs = count > 1 ? (double(arrivalUs) - firstUs) / (count - 1) : SampleUs;
    return {qint64(firstSample), count, arrivalUs, firstUs, stepUs};
}

// Returns copies, so callers compute without holding the mutex and the recording thread is blocked
// only during the copying.
std::vector<SoundRecorder::Stamped> SoundRecorder::slice(qint64 fromMs, qint64 toMs) const
{
    const qint64 fromUs = fromMs * 1000;
    // firstAbove() passes the largest qint64 as an open end, which would overflow when turned into
    // microseconds.
    const qint64 toUs = toMs >= std::numeric_limits<qint64>::max() / 1000
                            ? std::numeric_limits<qint64>::max()
                            : toMs * 1000;
    std::vector<Stamped> result;
    std::lock_guard lock(m_mutex);
    for (const Fragment &fragment : m_fragments) {
        if (fragment.arrivalUs < fromUs || fragment.firstUs >= double(toUs))
            continue;
        for (int i = 0; i < fragment.count; ++i) {
            const auto us = qint64(fragment.firstUs + i * fragment.stepUs);
            if (us >= fromUs && us < toUs)
                result.push_back({us, m_samples[size_t(fragment.firstSample + i)]});
        }
    }
    return result;
}

bool SoundRecorder::waitForData(int timeoutMs)
{
    // Steady flow: 300 ms of samples that arrived after this call.
    const qint64 since = nowMs();
    const qint64 deadline = since + timeoutMs;
    while (nowMs() < deadline) {
        {
            std::lock_guard lock(m_mutex);
            qint64 received = 0;
            for (auto it = m_fragments.rbegin(); it != m_fragments.rend(); ++it) {
                // Arrival times never decrease, so the first old fragment ends the backward scan.
                if (it->arrivalUs < since * 1000)
                    break;
                received += it->count;
            }
            // 300 ms are 13230 samples, about 30 fragments of the requested size.
            if (received >= SampleRate * 3 / 10)
                return true;
        }
        // The mutex was released at the end of the block above, so recording goes on during the
        // wait.
        QTest::qWait(10);
    }
    return false;
}

bool SoundRecorder::waitUntilRecorded(qint64 ms, int timeoutMs)
{
    const qint64 deadline = nowMs() + timeoutMs;
    // With nothing recorded latestMs() is Never, -1, which is below any real moment and so keeps
    // the loop waiting.
    while (latestMs() < ms) {
        if (nowMs() > deadline)
            return false;
        QTest::qWait(10);
    }
    return true;
}

qint64 SoundRecorder::waitForSound(double db, qint64 afterMs, int timeoutMs)
{
    const qint64 deadline = nowMs() + timeoutMs;
    for (;;) {
        // Searches again from afterMs each round, so a sound that began before this call is found
        // as well, and even a time-out of 0 gets one look.
        const qint64 moment = firstAbove(db, afterMs);
        if (moment != Never || nowMs() > deadline)
            return moment;
        QTest::qWait(10);
    }
}

qint64 SoundRecorder::latestMs() const
{
    std::lock_guard lock(m_mutex);
    return m_fragments.empty() ? Never : m_fragments.back().arrivalUs / 1000;
}

double SoundRecorder::levelDb(qint64 fromMs, qint64 toMs) const
{
    const auto samples = slice(fromMs, toMs);
    double sum = 0;
    for (const Stamped &s : samples)
        sum += double(s.value) * s.value;
    return toDb(sum, qint64(samples.size()));
}

// Each block starts at the next unused sample, not on a fixed grid, so a gap in the recording
// yields no empty blocks. Levels of -20, -90 and -20 dB give -20: the dropout doesn't count, where
// an average would be pulled down.
double SoundRecorder::steadyLevelDb(qint64 fromMs, qint64 toMs) const
{
    constexpr qint64 BlockUs = 10000;
    const auto samples = slice(fromMs, toMs);
    std::vector<double> levels;
    size_t i = 0;
    while (i < samples.size()) {
        const qint64 blockEnd = samples[i].us + BlockUs;
        double sum = 0;
        qint64 count = 0;
        for (; i < samples.size() && samples[i].us < blockEnd; ++i, ++count)
            sum += double(samples[i].value) * samples[i].value;
        levels.push_back(toDb(sum, count));
    }
    if (levels.empty())
        return SilenceDb;
    std::nth_element(levels.begin(), levels.begin() + qsizetype(levels.size() / 2), levels.end());
    return levels[levels.size() / 2];
}

// A range without samples has the level SilenceDb and so counts as silent; call
// waitUntilRecorded() for its end first, or missing data passes for silence.
bool SoundRecorder::isSilent(qint64 fromMs, qint64 toMs, double thresholdDb) const
{
    return levelDb(fromMs, toMs) < thresholdDb;
}

qint64 SoundRecorder::firstAbove(double db, qint64 afterMs, qint64 beforeMs, int windowMs) const
{
    const auto samples = slice(afterMs, beforeMs);
    // 10 ms make 441 samples; the minimum of 1 avoids a division by zero for a tiny windowMs.
    const size_t window = size_t(std::max(1, SampleRate * windowMs / 1000));
    if (samples.size() < window)
        return Never;
    // Sliding window over the squares; the onset is the first loud sample in
    // the first window whose mean square passes the threshold.
    const double threshold = std::pow(10.0, db / 10);
    double sum = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        sum += double(samples[i].value) * samples[i].value;
        if (i >= window)
            sum -= double(samples[i - window].value) * samples[i - window].value;
        // No verdict until the window is full, because the sum is divided by the full window size
        // and a part would read too quiet.
        if (i + 1 < window || sum / double(window) <= threshold)
            continue;
        const double peak = std::sqrt(threshold);
        // The window passes as soon as its mean is loud enough, which is later than the onset.
        // Going through it from the start finds the first sample that reaches the threshold as an
        // amplitude: for -40 dB the mean square is 0.0001 and the amplitude 0.01.
        for (size_t j = i + 1 - window; j <= i; ++j) {
            if (std::abs(samples[j].value) >= peak)
                return samples[j].us / 1000;
        }
        // A mean above the threshold implies such a sample; this covers rounding in the running
        // sum.
        return samples[i + 1 - window].us / 1000;
    }
    return Never;
}

double SoundRecorder::frequencyHz(qint64 fromMs, qint64 toMs) const
{
    const auto samples = slice(fromMs, toMs);
    if (samples.size() < 2)
        return 0;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if ((samples[i - 1].value < 0) != (samples[i].value < 0))
            ++crossings;
    }
    // A tone crosses zero twice per cycle: 200 crossings in 4410 samples are 100 cycles in 0.1 s,
    // so 1000 Hz. The length comes from the number of samples, not from their stamps, so late
    // fragments don't bend the pitch.
    return crossings / 2.0 / (double(samples.size()) / SampleRate);
}

// The samples of a stretch follow each other in the stream whatever their
// times: the distance between its first and its last loud sample is its length.
double SoundRecorder::soundMsWithin(qint64 fromMs, qint64 toMs, double thresholdDb) const
{
    const auto samples = slice(fromMs, toMs);
    // Divided by 20, not 10, because single amplitudes are compared here, not mean squares: -40 dB
    // is 0.01.
    const auto peak = float(std::pow(10.0, thresholdDb / 20));
    const auto loud = [peak](const Stamped &s) { return std::abs(s.value) >= peak; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end())
        return 0;
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    // base() of the reverse iterator points one past the last loud sample, so both ends are
    // counted: 441 samples give 10 ms.
    return double(std::distance(first, last.base())) * 1000 / SampleRate;
}

QList<SoundRecorder::Segment> SoundRecorder::segments(qint64 fromMs, qint64 toMs,
                                                      double thresholdDb, int minGapMs,
                                                      int minLengthMs) const
{
    // Loudness in 5 ms blocks; loud blocks joined into stretches.
    constexpr int BlockMs = 5;
    const auto samples = slice(fromMs, toMs);
    const double threshold = std::pow(10.0, thresholdDb / 10);
    QList<Segment> found;
    size_t i = 0;
    while (i < samples.size()) {
        // Rounds down to a multiple of 5 ms: a sample at 1003 ms belongs to the block at 1000. The
        // inner loop takes at least this sample, so count is never 0.
        const qint64 block = samples[i].us / 1000 / BlockMs * BlockMs;
        double sum = 0;
        size_t count = 0;
        for (; i < samples.size() && samples[i].us / 1000 < block + BlockMs; ++i, ++count)
            sum += double(samples[i].value) * samples[i].value;
        if (sum / double(count) <= threshold)
            continue;
        // With the default 80 ms, a stretch ending at 1100 is extended by a loud block at 1150,
        // but one at 1180 starts a new stretch.
        if (!found.isEmpty() && block - found.last().endMs < minGapMs)
            found.last().endMs = block + BlockMs;
        else
            found.append({block, block + BlockMs});
    }
    QList<Segment> result;
    for (Segment segment : std::as_const(found)) {
        if (segment.durationMs() < minLengthMs)
            continue;
        // Measured only now, over the joined stretch, so quiet gaps that were closed lower the
        // level.
        segment.levelDb = levelDb(segment.startMs, segment.endMs);
        segment.soundMs = soundMsWithin(segment.startMs, segment.endMs, thresholdDb);
        // The tone's pitch away from its edges.
        const qint64 margin = segment.durationMs() / 5;
        // A fifth is cut from each end: of a 500 ms tone the middle 300 ms are measured.
        segment.frequencyHz = frequencyHz(segment.startMs + margin, segment.endMs - margin);
        result.append(segment);
    }
    return result;
}
