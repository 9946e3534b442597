#pragma once

#include <QDate>
#include <QObject>

class Clock;
class SystemLog;
class Timer;

// The day the program lives in. It looks at the clock at midnight, when the
// clock is set (Clock::wallClockSet) and every ten minutes besides (a time
// zone changed), never waking the program every second for it; when the date
// is another one than before (at start, at each midnight, after the clock was
// set) it empties the system log, which holds one day, and says which day
// began. The bell day is rebuilt from that signal; the main window shows the
// date.
class DayClock final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DayClock)
public:
    DayClock(Clock *clock, SystemLog *log, QObject *parent = nullptr);

    // Today begins now: newDay is raised for it, and the watch starts.
    void start();
    // The day last begun; null before start().
    QDate today() const { return m_today; }
    // The watch, objectName "dayClock".
    Timer *timer() const { return m_timer; }

    // The longest the watch sleeps.
    static constexpr int LongestSleepMs = 10 * 60 * 1000;

Q_SIGNALS:
    void newDay(const QDate &date);

private:
    void onTick();
    void arm();

    Clock *m_clock;
    SystemLog *m_log;
    Timer *m_timer;
    QDate m_today;
};
