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
    enum Kind { Failed, Finished, Length };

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
    void ensurePipeline();
    void playFrom(qint64 position);
    bool repeatInPlace();
    bool startEntry(qint64 position, QString *reason);
    void haltPipeline(bool toNull);
    void finish();
    void handleMessage(GstMessage *message);
    void reportFailure(const Entry &entry, const QString &reason, bool wholePlay);
    const Entry &currentEntry() const;
    QString takeLastError();

    std::shared_ptr<PlayerLink> m_link;
    GstElement *m_playbin = nullptr;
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
