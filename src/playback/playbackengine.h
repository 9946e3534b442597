#pragma once

#include <QEvent>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <atomic>
#include <memory>

typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;

// What the threads of a GstMediaPlayer share with it. Reports go to the
// player only while it lives: it clears the receiver under the lock before it
// goes, so a report of a late thread is dropped, never sent to a dead object.
struct PlayerLink
{
    // The play every command and report belongs to; a newer one makes older
    // work stale, and the engine drops it between any two steps.
    std::atomic<quint64> generation{0};
    std::atomic<quint64> fileGeneration{0}; // the file set, for its length
    std::atomic<int> volume{0};             // hundredths of a decibel
    // The output the player sounds on (a zone's, see Zone): "" the default
    // one. Set before the first engine starts, never changed after.
    QString output;

    QMutex mutex;
    QObject *receiver = nullptr;
    // The length measured for a play, for a short bounded wait of length().
    QWaitCondition measured;
    quint64 measuredGeneration = 0;
    double measuredSeconds = 0;

    void post(QEvent *event);
};

// What a player's threads tell it, carried to the player's thread.
class PlayerReport final : public QEvent
{
public:
    enum Kind { Failed, Finished, Length, PrepareFailed };

    PlayerReport(Kind kind, quint64 generation)
        : QEvent(eventType()), kind(kind), generation(generation)
    {}
    static QEvent::Type eventType();

    Kind kind;
    quint64 generation;
    QString file;
    QString reason;
    bool wholePlay = false;
    double seconds = 0;
};

// The pipeline of a GstMediaPlayer, on a thread of its own: opening files and
// every state change happen there, so a file that is slow to open (or never
// opens, as a FIFO or a hung network share) holds this thread, never the
// window's. A player whose engine is stuck leaves it behind (abandon()) and
// starts a new one; the stuck engine ends itself once the call returns.
class PlaybackEngine final : public QObject
{
    Q_OBJECT
public:
    explicit PlaybackEngine(std::shared_ptr<PlayerLink> link);
    ~PlaybackEngine() override;
    Q_DISABLE_COPY_MOVE(PlaybackEngine)

    // On the engine's thread. play starts the file (a sound file or playlist)
    // repeat times as play `generation`; halt stops what plays.
    void play(quint64 generation, const QString &path, int repeat);
    // release: down to NULL, the output closed.
    void halt(bool release);
    void applyVolume();
    // Any thread: has engine apply the volume last set as its next work.
    static void postVolume(PlaybackEngine *engine);
    // Prerolls a moment of silence, muted, and goes back to READY: the
    // plugins a play needs are loaded and the sound server is connected.
    void warmUp();
    // Releases the pipeline and ends the engine's thread.
    void shutdown();

    // Readies path's first entry in a pipeline of its own, beside the one
    // that may be playing: opened, prerolled to PAUSED at the attenuation
    // given, its output stream open; and keeps the output awake with a
    // silent stream until a play starts (or KeepAwakeMs at most). A play of
    // the same first entry then only switches it to PLAYING. A failure is
    // reported at once as PlayerReport::PrepareFailed.
    void prepare(const QString &path, int hundredthsOfDecibel);
    // Drops the prepared pipeline and the silent stream.
    void discardPrepared();
    // The prepared entry's URI, "" when nothing is prepared (for tests).
    QByteArray preparedUri() const { return m_preparedUri; }

    // A preparation that has not prerolled after this long failed.
    static constexpr int PrepareTimeoutMs = 2000;
    // The silent stream ends after this long even when no play comes.
    static constexpr int KeepAwakeMs = 15000;

    // Any thread. How long the engine has been inside one call that may block
    // (0 when it is not).
    qint64 busyForMs() const;
    // Any thread: from now on the engine plays nothing more and ends itself as
    // soon as it gets control back.
    void abandon();

protected:
    void customEvent(QEvent *event) override;

private:
    struct Callbacks;
    friend struct Callbacks;
    struct Entry
    {
        QString file; // as the playlist names it
        QByteArray uri;
    };
    class BusyScope;

    bool isStale() const;
    GstElement *makePlaybin(const char *name, bool unsynced);
    void ensurePipeline();
    bool adoptPrepared(const QByteArray &uri);
    int startPrepared(); // a GstStateChangeReturn
    void reportPrepareFailure(const QString &file, const QString &reason);
    void keepOutputAwake();
    void letOutputSleep(int afterMs);
    void playFrom(qint64 position);
    bool mayRepeatInPlace() const;
    bool repeatInPlace();
    bool startEntry(qint64 position, QString *reason);
    void haltPipeline(bool toNull);
    void entryEnded();
    void finish();
    void handleMessage(GstMessage *message);
    void reportFailure(const Entry &entry, const QString &reason, bool wholePlay);
    const Entry &currentEntry() const;
    QString takeLastError();

    std::shared_ptr<PlayerLink> m_link;
    GstElement *m_playbin = nullptr;
    GstElement *m_prepared = nullptr; // prerolled in PAUSED, muted to nobody: it waits
    QByteArray m_preparedUri;
    bool m_startPrepared = false;      // the play's first entry is the prepared pipeline
    bool m_unsynced = false;           // m_playbin was prepared: its output ignores the clock
    GstElement *m_keepAwake = nullptr; // a silent stream that keeps the output from sleeping
    quint64 m_awakeToken = 0;
    quint64 m_generation = 0; // the play this engine works on
    QList<Entry> m_entries;
    int m_repeatCount = 1;
    qint64 m_position = 0;
    int m_failuresInARow = 0;
    bool m_failed = false; // the pipeline saw an error since it was last halted
    bool m_playing = false;
    bool m_soundStarted = false; // an entry of this play began to sound
    QSet<QByteArray> m_reported;
    // Read and written by the bus handler in GStreamer's threads.
    std::atomic<quint64> m_run{0};
    QMutex m_errorMutex;
    QString m_lastError;
    QString m_prepareError; // the first error of the preparation under way
    std::atomic<qint64> m_busySinceMs{0};
    std::atomic<bool> m_abandoned{false};
};

namespace PlayerMedia {

// The local files or URLs a file set plays: the entries of a playlist, or the
// file itself.
QStringList entriesOf(const QString &path);
// A file URI for a local path (any bytes), or an URL as it is.
QByteArray uriFor(const QString &entry);
// Starts measuring the length of path on a thread of its own; the result
// goes to link as a PlayerReport::Length of file generation `generation`.
void measureInBackground(std::shared_ptr<PlayerLink> link, quint64 generation, const QString &path);

} // namespace PlayerMedia
