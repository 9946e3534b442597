#include "dayclock.h"

#include "common/clock.h"
#include "common/systemlog.h"
#include "common/tickphase.h"
#include "common/timer.h"

namespace {

constexpr int MsPerDay = 24 * 3600 * 1000;

} // namespace

DayClock::DayClock(Clock *clock, SystemLog *log, QObject *parent)
    : QObject(parent), m_clock(clock), m_log(log), m_timer(clock->createTimer(this))
{
    m_timer->setObjectName(QStringLiteral("dayClock"));
    connect(m_timer, &Timer::timeout, this, &DayClock::onTick);
    connect(m_clock, &Clock::wallClockSet, this, [this] {
        if (m_timer->isRunning())
            onTick();
    });
}

void DayClock::start()
{
    arm();
    m_today = QDate();
    onTick();
}

// At midnight itself, on the one-second clock's phase: the new day is built
// before the schedule clock's first tick of its first second. A tick a little
// early (a slewing wall clock) finds the same date and sleeps the rest.
void DayClock::arm()
{
    const int toMidnight = MsPerDay - m_clock->currentTime().msecsSinceStartOfDay();
    m_timer->arm(LongestSleepMs, qBound(1, toMidnight + TickPhase::ClockMargin, LongestSleepMs));
}

void DayClock::onTick()
{
    arm();
    const QDate date = m_clock->currentDate();
    if (date == m_today)
        return;
    m_today = date;
    if (m_log)
        m_log->clear();
    Q_EMIT newDay(date);
}
