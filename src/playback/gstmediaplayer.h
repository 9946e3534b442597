#pragma once

#include "mediaplayer.h"

#include <QList>
#include <QPointer>
#include <QThread>

#include <memory>

class PlaybackEngine;
class QTimer;
struct PlayerLink;

// The product's player: GStreamer's playbin, audio only. Every call returns at
// once: opening files and changing the pipeline's state happen on the thread
// of a PlaybackEngine, and lengths are measured on threads of their own, so a
// file that is slow to open, a playlist of thousands of entries or a target
// that never opens holds those threads, never the caller's. What they report
// (the end of the play, a failure, a length) comes back to this object's
// thread as Qt events, so any Qt event dispatcher works. A length is measured
// when first asked for.
//
// The answers stay those of the player table: a set file plays at once (the
// state reads 2 at once), stop() reads 0 at once, a play that ends or fails
// reads 0 once that is known. length() waits half a second at most for the
// measurement (a sound file takes milliseconds); a longer one reads 0 while
// lengthPending(), then comes as lengthChanged().
class GstMediaPlayer final : public MediaPlayer
{
    Q_OBJECT
public:
    explicit GstMediaPlayer(QObject *parent = nullptr);
    // A player on another output than the default: a zone's (see Zone).
    explicit GstMediaPlayer(const QString &output, QObject *parent = nullptr);
    ~GstMediaPlayer() override;
    Q_DISABLE_COPY_MOVE(GstMediaPlayer)

    void setFile(const QString &path) override;
    QString file() const override { return m_file; }
    int playState() const override { return m_state; }
    void stop() override;
    void setVolume(int hundredthsOfDecibel) override;
    int volume() const override { return m_volume; }
    void setRepeatCount(int count) override;
    int repeatCount() const override { return m_repeatCount; }
    double length() const override;
    bool lengthPending() const override;
    void setStartupOptions(bool autoStart, bool autoRewind) override;
    void prepare(const QString &path, int hundredthsOfDecibel) override;
    void discardPreparation() override;

    // Readies the sound path before the first bell (the playback plugins
    // loaded, the sound server connected), so the first play starts as fast
    // as every later one. Silent, in the background; a play comes first.
    void warmUp();

    // A play whose file has not opened after this long is given up as failed.
    static constexpr int OpenTimeoutMs = 3000;
    // The reason given for it.
    static QString notResponding();

    // An open that never returns holds its thread (and the pipeline's
    // descriptors) until it does. While one is held, a play of the same file
    // is refused at once; once this many are held, so is a play of any file
    // in their folders (a hung share). The descriptors are closed as soon as
    // the open returns.
    static constexpr int MaxStuckOpens = 3;
    // The reason a refused play gives.
    static QString stillStuck();
    // Opens given up that have not returned yet.
    int stuckOpens();

Q_SIGNALS:
    void playStateChanged(int state);

protected:
    void customEvent(QEvent *event) override;

private:
    PlaybackEngine *engine();
    quint64 newPlay();
    void leaveStuckEngine(int busyMs);
    void checkEngine();
    void setPlayState(int state);
    bool refusedAsStuck(const QString &path);

    std::shared_ptr<PlayerLink> m_link;
    PlaybackEngine *m_engine = nullptr;
    QString m_engineFile; // what the engine was last asked to play
    struct StuckOpen
    {
        QPointer<QThread> thread;
        QString file;
    };
    QList<StuckOpen> m_stuck;
    QTimer *m_watchdog;
    QString m_file;
    int m_state = Stopped;
    int m_volume = 0;
    int m_repeatCount = 1;
    bool m_autoStart = false;
    bool m_autoRewind = false;    // kept only: every set file starts from its start anyway
    quint64 m_fileGeneration = 0; // the file set, for its length
    mutable double m_length = 0;
    mutable bool m_lengthPending = false;
    mutable bool m_measuring = false;
};
