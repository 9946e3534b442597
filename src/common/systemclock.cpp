#include "systemclock.h"

#include "timer.h"

#include <QTimer>

namespace {

class PreciseTimer final : public Timer
{
public:
    explicit PreciseTimer(QObject *parent) : Timer(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_timer.interval() != m_interval)
                m_timer.start(m_interval); // the first, shortened countdown is over
            Q_EMIT timeout();
        });
    }

    void arm(int milliseconds, int firstDelay) override
    {
        m_interval = qMax(0, milliseconds);
        if (m_interval == 0)
            m_timer.stop();
        else
            m_timer.start(qMax(1, firstDelay));
    }

    int interval() const override { return m_interval; }

private:
    QTimer m_timer;
    int m_interval = 0;
};

} // namespace

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

Timer *SystemClock::createTimer(QObject *parent)
{
    return new PreciseTimer(parent);
}
