#include "threadpriority.h"

#include <QLoggingCategory>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcPriority, "bell.player.priority", QtInfoMsg)

namespace ThreadPriority {

namespace {

bool setRealTime()
{
    sched_param param{};
    param.sched_priority = PlaybackRealTimePriority;
    return ::sched_setscheduler(0, SCHED_RR, &param) == 0;
}

// setpriority() with PRIO_PROCESS and a thread id acts on that thread alone
// on Linux: nice values belong to threads.
bool setRaisedNice()
{
    return ::setpriority(PRIO_PROCESS, ::gettid(), RaisedNice) == 0;
}

Level refused(int error)
{
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true))
        qCInfo(lcPriority).noquote()
            << QStringLiteral("the bell threads keep their priority (%1): on a busy machine "
                              "a bell may sound a few tens of milliseconds late")
                   .arg(QString::fromLocal8Bit(std::strerror(error)));
    return Level::Normal;
}

} // namespace

Level raisePlaybackThread()
{
    if (current() == Level::RealTime || setRealTime())
        return Level::RealTime;
    if (current() == Level::High || setRaisedNice())
        return Level::High;
    return refused(errno);
}

Level raiseClockThread()
{
    if (current() != Level::Normal)
        return current();
    // Set first: the flag can always be set, and with it neither the threads
    // nor the programs this thread starts inherit the raised nice value.
    sched_param param{};
    ::sched_setscheduler(0, SCHED_OTHER | SCHED_RESET_ON_FORK, &param);
    if (setRaisedNice())
        return Level::High;
    return refused(errno);
}

Level current()
{
    const int policy = ::sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
    if (policy == SCHED_RR || policy == SCHED_FIFO)
        return Level::RealTime;
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, ::gettid());
    return errno == 0 && nice <= RaisedNice ? Level::High : Level::Normal;
}

} // namespace ThreadPriority
