#pragma once

#include "playerlink.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>

typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;
class PreparedPlay;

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

    // Readies path's first entry ahead of its play (see PreparedPlay); a play
    // of the same first entry then only switches it to PLAYING.
    void prepare(const QString &path, int hundredthsOfDecibel);
    // Drops the prepared pipeline and the silent stream.
    void discardPrepared();
    // The prepared entry's URI, "" when nothing is prepared (for tests).
    QByteArray preparedUri() const;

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

    bool isStale() const;
    void ensurePipeline();
    bool adoptPrepared(const QByteArray &uri);
    int startPrepared(); // a GstStateChangeReturn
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
    PreparedPlay *m_preparation; // a child: on the engine's thread
    GstElement *m_playbin = nullptr;
    bool m_startPrepared = false; // the play's first entry is the prepared pipeline
    bool m_unsynced = false;      // m_playbin was prepared: its output ignores the clock
    quint64 m_generation = 0;     // the play this engine works on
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
