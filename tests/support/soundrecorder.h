#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <limits>
#include <mutex>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

// Records what the PulseAudio server plays: by default the monitor of the
// default sink (the null sink of scripts/sound-env.sh). Mono float samples at
// 44.1 kHz arrive in ~10 ms fragments, each stamped with the moment it arrived,
// so a sound's time is the moment it left the sink, not a file offset.
//
// All times are milliseconds of nowMs(), a steady clock; wallClockAt() turns
// one into the time of day. Waiting functions run the Qt event loop.
class SoundRecorder final
{
public:
    struct Segment
    {
        qint64 startMs = 0;
        qint64 endMs = 0;
        double levelDb = -120; // RMS over the segment
        double frequencyHz = 0;
        // The sound itself, from its first loud sample to its last, counted
        // in samples: a recorder thread held up by a busy machine gets its
        // fragments late and in a burst, and the times they are given then
        // squeeze a stretch of them into an instant (or stretch a gap), so
        // durationMs() of a sound with such a burst at its edge reads short.
        double soundMs = 0;

        qint64 durationMs() const { return endMs - startMs; }
    };

    static constexpr int SampleRate = 44100;
    static constexpr double SilenceDb = -120; // the level of digital silence or no data
    static constexpr qint64 Never = -1;

    explicit SoundRecorder(const QString &source = QStringLiteral("@DEFAULT_MONITOR@"));
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder &) = delete;
    SoundRecorder &operator=(const SoundRecorder &) = delete;

    // Connects (never spawning a server) and starts recording. False, with
    // errorString(), when no PulseAudio server answers.
    bool start();
    void stop();
    QString errorString() const { return m_error; }
    // The message tests give to QSKIP when start() fails.
    static QString skipMessage();

    static qint64 nowMs();
    QDateTime wallClockAt(qint64 ms) const;

    // Waits until sound data flows steadily (an idle null sink may send nothing
    // for a second or two after connecting). Call before playing.
    bool waitForData(int timeoutMs = 5000);
    // Waits until samples stamped at or after ms have arrived.
    bool waitUntilRecorded(qint64 ms, int timeoutMs = 5000);
    // Waits until the level exceeds db after the moment given; its moment or Never.
    qint64 waitForSound(double db, qint64 afterMs, int timeoutMs = 5000);

    // RMS level in dBFS of the samples stamped in [fromMs, toMs).
    double levelDb(qint64 fromMs, qint64 toMs) const;
    // The median of the levels of 10 ms blocks in [fromMs, toMs): the level of a
    // steady sound, unmoved by a short dropout of an overloaded machine.
    double steadyLevelDb(qint64 fromMs, qint64 toMs) const;
    bool isSilent(qint64 fromMs, qint64 toMs, double thresholdDb = -60) const;
    // The first moment after afterMs where the level over windowMs exceeds db, or Never.
    qint64 firstAbove(double db, qint64 afterMs,
                      qint64 beforeMs = std::numeric_limits<qint64>::max(),
                      int windowMs = 10) const;
    // Frequency of a steady tone in [fromMs, toMs), from its zero crossings.
    double frequencyHz(qint64 fromMs, qint64 toMs) const;
    // The stretches louder than thresholdDb, with gaps shorter than minGapMs
    // closed and stretches shorter than minLengthMs dropped.
    QList<Segment> segments(qint64 fromMs, qint64 toMs, double thresholdDb = -40, int minGapMs = 80,
                            int minLengthMs = 30) const;
    // Time stamp of the newest sample, or Never.
    qint64 latestMs() const;

private:
    // Samples get times spread back from the fragment's arrival, never
    // before the previous fragment's last sample: times only grow.
    struct Fragment
    {
        qint64 firstSample;
        int count;
        qint64 arrivalUs; // when it arrived, the time of its last sample
        double firstUs;   // the time of its first sample
        double stepUs;    // between its samples
    };
    struct Stamped
    {
        qint64 us;
        float value;
    };

    static void onStreamRead(pa_stream *stream, size_t bytes, void *self);

    static Fragment stampedFragment(const std::vector<Fragment> &before, size_t firstSample,
                                    int count, qint64 arrivalUs);
    bool connectLocked();
    std::vector<Stamped> slice(qint64 fromMs, qint64 toMs) const;
    double soundMsWithin(qint64 fromMs, qint64 toMs, double thresholdDb) const;
    static qint64 nowUs();

    QString m_source;
    QString m_error;
    qint64 m_wallOffsetMs = 0;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;

    mutable std::mutex m_mutex;
    std::vector<float> m_samples;
    std::vector<Fragment> m_fragments;
};
