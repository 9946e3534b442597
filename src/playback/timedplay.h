#pragma once

#include "playback/playrequest.h"

#include <QObject>
#include <QString>

class Clock;
class MediaPlayer;
class SystemLog;
class Timer;

// A sound's whole life on the player: starts a resolved file for a request,
// runs its stop timer (objectName "Timer3"), which sleeps in long steps,
// lowers the volume in three steps over the last three seconds and stops the
// player in the stop second, and reports what became of the play. The
// schedule clock only decides when a play starts; nothing outside watches
// its stop time.
//
// A timed sound repeats its file until it is stopped; the player starts every
// repeat at the volume last set, so the fade level holds across repeats.
class TimedPlay final : public QObject
{
    Q_OBJECT
public:
    TimedPlay(Clock &clock, MediaPlayer *player, SystemLog *log, QObject *parent = nullptr);

    // Stops what plays, then plays file (the request's target made openable)
    // once, or until its stop time when it has one; arms the stop timer for
    // that stop time, or disarms it. Emits played(request.position).
    void start(const QString &file, const PlayRequest &request);
    // Has the player ready file (the request's target made openable) at the
    // request's volume, so that start() of it only has to switch it on. A
    // preparation that fails is logged at once.
    void prepare(const QString &file, const PlayRequest &request);

    // The zone this play's output serves, named in its failures; "" for the
    // default output of a school without zones.
    void setZoneName(const QString &name) { m_zoneName = name; }
    MediaPlayer *player() const { return m_player; }

    // The stop time of what plays, "" when it has none.
    QString stopTime() const { return m_stopTime; }
    // Interval 0: disarmed; above 0: armed.
    Timer *stopTimer() const { return m_stopTimer; }

    // Player attenuation in hundredths of a decibel for a volume percent; not clamped.
    static int attenuation(int percent) { return 40 * percent - 4020; }
    // The fade's level with secondsLeft (1, 2 or 3) to the stop second.
    static int fadeLevel(int secondsLeft);

Q_SIGNALS:
    // The play went to the player.
    void played(int position);
    // The player could not make the play heard, or it broke off.
    void failed(int position);
    // The stop second came and the player stands stopped.
    void stopped(int position);

private:
    void onStopTick();
    void onPlayFailed(const QString &file, const QString &reason, bool wholePlay);
    void onPrepareFailed(const QString &file, const QString &reason);

    Clock &m_clock;
    MediaPlayer *m_player;
    SystemLog *m_log;
    Timer *m_stopTimer;
    QString m_stopTime;
    QString m_zoneName;
    int m_position = PlayRequest::NotAnItem; // of what the player got last
};
