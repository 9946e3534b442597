/*
 * Simulates time for timers: m_now moves only in advanceTo() and setNow(). advanceTo() picks the
 * earliest due timer, sets the time to its due moment and fires it, then looks again, so slots see
 * the exact moment and may arm, stop or create timers on the way. The clock's m_sequence numbers
 * each arming and firing, which gives timers due together a fixed order.
 */
#include "virtualclock.h"

#include "timer.h"

class VirtualTimer final : public Timer
{
public:
    VirtualTimer(VirtualClock *clock, QObject *parent) : Timer(parent), m_clock(clock) {}

    void arm(int milliseconds, int firstDelay) override
    {
        m_interval = qMax(0, milliseconds);
        if (m_interval > 0) {
            m_due = m_clock->now().addMSecs(qMax(1, firstDelay));
            m_order = ++m_clock->m_sequence;
        }
    }

    int interval() const override { return m_interval; }

    void fire()
    {
        // The next due moment is set before the signal, so a slot that arms the timer anew
        // overrides it. Counting from the old due moment keeps the period exact.
        m_due = m_due.addMSecs(m_interval);
        m_order = ++m_clock->m_sequence;
        Q_EMIT timeout();
    }

    VirtualClock *m_clock;
    int m_interval = 0;
    QDateTime m_due;
    quint64 m_order = 0;
};

VirtualClock::VirtualClock(const QDateTime &start, QObject *parent) : Clock(parent), m_now(start) {}

Timer *VirtualClock::createTimer(QObject *parent)
{
    auto *timer = new VirtualTimer(this, parent);
    m_timers.append(timer);
    return timer;
}

VirtualTimer *VirtualClock::nextDue(const QDateTime &limit) const
{
    VirtualTimer *best = nullptr;
    for (const auto &timer : m_timers) {
        // A slot may delete a timer during advanceTo(); its QPointer is then null and is passed
        // over here.
        if (!timer || timer->m_interval == 0 || timer->m_due > limit)
            continue;
        // Of two timers due at the same moment, the one armed or fired longer ago goes first.
        if (!best || timer->m_due < best->m_due ||
            (timer->m_due == best->m_due && timer->m_order < best->m_order))
            best = timer;
    }
    return best;
}

void VirtualClock::advance(qint64 milliseconds)
{
    advanceTo(m_now.addMSecs(milliseconds));
}

void VirtualClock::advanceTo(const QDateTime &moment)
{
    m_timers.removeAll(nullptr);
    while (VirtualTimer *timer = nextDue(moment)) {
        m_now = timer->m_due;
        timer->fire();
    }
    if (moment > m_now)
        m_now = moment;
}

void VirtualClock::setNow(const QDateTime &moment)
{
    // Running timers move along with the clock: one due in 300 ms is still due in 300 ms after a
    // jump of an hour.
    const qint64 shift = m_now.msecsTo(moment);
    m_now = moment;
    for (const auto &timer : m_timers) {
        if (timer && timer->m_interval > 0)
            timer->m_due = timer->m_due.addMSecs(shift);
    }
    Q_EMIT wallClockSet();
}
