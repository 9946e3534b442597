/*
 * Serves the system's time of day and QTimer-based timers, and turns a kernel timer descriptor
 * into the wallClockSet() signal. The constructor starts the watch if the thread has an event
 * dispatcher. A setting of the clock then makes the descriptor readable, and onSettingWatch()
 * reads it, arms it again and emits the signal. If the watch cannot be set up, time and timers
 * work on without it.
 */
#include "systemclock.h"

#include "timer.h"

#include <QAbstractEventDispatcher>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <ctime>

#include <sys/timerfd.h>
#include <unistd.h>

namespace {

class PreciseTimer final : public Timer
{
public:
    explicit PreciseTimer(QObject *parent) : Timer(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Armed with interval 200 and first delay 40, the QTimer would go on every 40 ms, so
            // the first timeout moves it to 200. This comes before the signal, so a slot that arms
            // or stops the timer has the last word.
            if (m_timer.interval() != m_interval)
                m_timer.start(m_interval); // the first, shortened countdown is over
            Q_EMIT timeout();
        });
    }

    void arm(int milliseconds, int firstDelay) override
    {
        m_interval = qMax(0, milliseconds);
        // A QTimer started with 0 would fire at every turn of the event loop, hence the explicit
        // stop and the delay of at least 1.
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

SystemClock::SystemClock(QObject *parent) : Clock(parent)
{
    // Without an event loop (a command-line run) nobody waits for a setting.
    if (QAbstractEventDispatcher::instance())
        watchForSetting();
}

SystemClock::~SystemClock()
{
    if (m_settingWatch >= 0)
        ::close(m_settingWatch);
}

void SystemClock::watchForSetting()
{
    // Non-blocking, so that a read with nothing to report returns at once and does not hold up the
    // event loop.
    m_settingWatch = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_settingWatch < 0 || !armSettingWatch()) {
        qWarning("the wall clock's settings are not watched (%s): a new day after a setting of "
                 "the clock is seen within ten minutes",
                 strerror(errno));
        if (m_settingWatch >= 0)
            ::close(m_settingWatch);
        m_settingWatch = -1;
        return;
    }
    auto *notifier = new QSocketNotifier(m_settingWatch, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &SystemClock::onSettingWatch);
}

// Armed for a moment a century away, the timer never expires: it only ends
// cancelled, when the clock is set.
bool SystemClock::armSettingWatch()
{
    constexpr time_t Century = time_t(100) * 365 * 24 * 3600;
    itimerspec farAway{};
    farAway.it_value.tv_sec = std::time(nullptr) + Century;
    return ::timerfd_settime(m_settingWatch, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &farAway,
                             nullptr) == 0;
}

void SystemClock::onSettingWatch()
{
    quint64 expirations = 0;
    // The outcome is taken before the watch is armed again, since that call may change errno.
    // Arming anew counts the century from the newly set time.
    const bool set =
        ::read(m_settingWatch, &expirations, sizeof expirations) < 0 && errno == ECANCELED;
    armSettingWatch();
    if (set)
        Q_EMIT wallClockSet();
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

Timer *SystemClock::createTimer(QObject *parent)
{
    return new PreciseTimer(parent);
}
