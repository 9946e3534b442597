/*
 * Delays the timers of a virtual clock by wrapping them: LateTimer adds the lateness to the
 * countdown of an inner timer and passes its timeout on.
 */
#include "lateclock.h"

#include "common/timer.h"
#include "common/virtualclock.h"

namespace {

class LateTimer final : public Timer
{
public:
    LateTimer(LateClock *clock, QObject *parent)
        : Timer(parent), m_clock(clock), m_inner(clock->base().createTimer(this))
    {
        connect(m_inner, &Timer::timeout, this, &LateTimer::fire);
    }

    void arm(int milliseconds, int firstDelay) override
    {
        m_interval = qMax(0, milliseconds);
        rearm(firstDelay);
    }

    int interval() const override { return m_interval; }

private:
    void rearm(int delay)
    {
        // Asked afresh for each countdown, so delays add up: armed with 1000 for both values and a
        // lateness of 40, it fires at 1040, 2080 and 3120.
        const int late = m_interval > 0 && m_clock->lateness ? m_clock->lateness() : 0;
        m_inner->setInterval(m_interval > 0 ? delay + late : 0);
    }

    void fire()
    {
        // Done before the signal, so a slot that arms the timer anew has the last word.
        rearm(m_interval); // a periodic timer counts down again from now
        Q_EMIT timeout();
    }

    LateClock *m_clock;
    Timer *m_inner;
    int m_interval = 0;
};

} // namespace

LateClock::LateClock(VirtualClock &base, QObject *parent) : Clock(parent), m_base(base) {}

QDateTime LateClock::now() const
{
    return m_base.now();
}

Timer *LateClock::createTimer(QObject *parent)
{
    return new LateTimer(this, parent);
}
