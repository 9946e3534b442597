#include "threadpriority.h"

#include "realtimekit.h"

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

// Once RealtimeKit is found missing it is not asked again: a streaming
// thread that starts must not wait for a bus that does not answer.
std::atomic<bool> g_noRealtimeKit{false};
std::atomic<int> g_obtained{int(Obtained::Nothing)};

void record(Obtained obtained)
{
    int best = g_obtained.load();
    while (int(obtained) > best && !g_obtained.compare_exchange_weak(best, int(obtained))) {
    }
}

bool askRealtimeKit(bool realTime)
{
    if (g_noRealtimeKit.load())
        return false;
    const RealtimeKit::Answer answer =
        realTime ? RealtimeKit::makeRealTime(::gettid(), PlaybackRealTimePriority)
                 : RealtimeKit::makeHighPriority(::gettid(), RaisedNice);
    if (answer == RealtimeKit::Answer::NoService)
        g_noRealtimeKit = true;
    return answer == RealtimeKit::Answer::Granted;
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

// The process's own right first; where it has none, RealtimeKit, which
// grants real-time to a desktop user as it does to the sound server.
Level raisePlaybackThread()
{
    if (current() == Level::RealTime)
        return Level::RealTime;
    if (setRealTime()) {
        record(Obtained::RealTime);
        return Level::RealTime;
    }
    const int error = errno;
    if (askRealtimeKit(true) && current() == Level::RealTime) {
        record(Obtained::RealTimeByRealtimeKit);
        return Level::RealTime;
    }
    if (current() == Level::High)
        return Level::High;
    if (setRaisedNice()) {
        record(Obtained::High);
        return Level::High;
    }
    if (askRealtimeKit(false) && current() == Level::High) {
        record(Obtained::HighByRealtimeKit);
        return Level::High;
    }
    return refused(error);
}

Obtained obtained()
{
    return Obtained(g_obtained.load());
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
