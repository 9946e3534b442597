#pragma once

#include <QDate>
#include <QObject>

class Clock;
class SystemLog;
class Timer;

// The day the program lives in. It watches the clock once a second, on the
// second's own turn, and when the date is another one than before (at start
// and in the first tick after each midnight, or after the clock was set) it
// empties the system log, which holds one day, and says which day began.
// The bell day is rebuilt from that signal; the main window shows the date.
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
