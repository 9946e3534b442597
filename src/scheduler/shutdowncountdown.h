#pragma once

#include "common/bellcontext.h"
#include "common/phrase.h"

#include <QObject>
#include <QString>

class Timer;
struct TodaySchedule;

// The countdown that ends a finished day with the computer switched off. The
// countdown window shows text() and starts it when it opens; unless cancelled,
// the countdown asks for the program to close without a question (ExitMode 4)
// and then powers the machine off. When the machine would refuse, the program
// stays, says why, and asks again before closing (ExitMode 1).
class ShutdownCountdown final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShutdownCountdown)
public:
    // Uses the context's clock, state, player and power control. schedule is
    // today's schedule, read for the stop time of its last item.
    ShutdownCountdown(const BellContext &context, const TodaySchedule *schedule,
                      QObject *parent = nullptr);

    // The load step: the seconds to wait for what still plays (58 when nothing
    // does), shown plus one, then a tick every second. While the player still
    // measures what it plays, the count starts as for nothing playing and is
    // corrected when the length arrives; until then it never runs out while
    // the sound plays.
    void start();
    // "取消": stops, asks for the countdown window to close, ExitMode back to 1.
    void cancel();
    // The countdown window closed by other means: stops, ExitMode unchanged.
    void stop();

    bool isRunning() const;
    // The countdown: the seconds left before the tick that shuts down.
    int seconds() const { return m_seconds; }

    // A power action the machine refused: a log line and a message, both
    // what + reason.
    // Shown in the chosen language, logged in Chinese.
    static void reportRefusal(const BellContext &context, const Phrase &what, const Phrase &reason);
    // What Label4 shows: a number of seconds followed by "秒".
    QString text() const { return m_text; }

Q_SIGNALS:
    void textChanged(const QString &text);
    // "取消": the countdown window is to close.
    void closeRequested();
    // The countdown ran out (ExitMode is 4): the main window is to close, which
    // ends the program. The computer is powered off right after this returns.
    void closeMainWindowRequested();

private:
    int initialSeconds();
    int secondsFor(double length) const;
    bool awaitingLength() const;
    void onLengthChanged(double length);
    void tick();
    void show(int seconds);
    void runOut();

    BellContext m_context;
    const TodaySchedule *m_schedule;
    Timer *m_tickTimer; // the countdown window's Timer1: one tick a second
    int m_seconds = 0;
    int m_ticks = 0; // since start
    bool m_lengthPending = false;
    QString m_text;
};
