#include "dayclock.h"

#include "common/clock.h"
#include "common/systemlog.h"
#include "common/tickphase.h"
#include "common/timer.h"

namespace {

constexpr int OneSecond = 1000;

} // namespace

DayClock::DayClock(Clock *clock, SystemLog *log, QObject *parent)
    : QObject(parent), m_clock(clock), m_log(log), m_timer(clock->createTimer(this))
{
    m_timer->setObjectName(QStringLiteral("dayClock"));
    connect(m_timer, &Timer::timeout, this, &DayClock::onTick);
}

void DayClock::start()
{
    arm();
    m_today = QDate();
    onTick();
}

// On the one-second clock's phase: the new day is built before the schedule
// clock's first tick of its first second.
void DayClock::arm()
{
    m_timer->arm(OneSecond, TickPhase::delay(m_clock->currentTime(), OneSecond, OneSecond,
                                             TickPhase::ClockMargin));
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
