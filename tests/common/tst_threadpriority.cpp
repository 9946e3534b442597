// The priority of the threads a bell's timing depends on, as the kernel
// reports it. Raising needs the right to: the cases that expect a raise skip
// where the test runs without it; the refused cases take the right away from
// one thread (its CAP_SYS_NICE) and from the process (its limits; raising a
// limit needs CAP_SYS_RESOURCE).
#include "common/threadpriority.h"
#include "threadrights.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <thread>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using Level = ThreadPriority::Level;
Q_DECLARE_METATYPE(ThreadPriority::Level)

namespace {

template<typename Result> Result inNewThread(const std::function<Result()> &work)
{
    Result result{};
    std::thread thread([&] { result = work(); });
    thread.join();
    return result;
}

// Capabilities belong to threads: this takes CAP_SYS_NICE from the calling
// thread only.
bool dropNiceCapability()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    data[0].effective &= ~(1u << CAP_SYS_NICE);
    return ::syscall(SYS_capset, &header, data) == 0;
}

class Limits
{
public:
    Limits(rlim_t rtprio, rlim_t nice)
    {
        ::getrlimit(RLIMIT_RTPRIO, &m_rtprio);
        ::getrlimit(RLIMIT_NICE, &m_nice);
        const rlimit rt{rtprio, std::max(rtprio, m_rtprio.rlim_max)};
        const rlimit ni{nice, std::max(nice, m_nice.rlim_max)};
        m_set = ::setrlimit(RLIMIT_RTPRIO, &rt) == 0 && ::setrlimit(RLIMIT_NICE, &ni) == 0;
    }
    ~Limits()
    {
        ::setrlimit(RLIMIT_RTPRIO, &m_rtprio);
        ::setrlimit(RLIMIT_NICE, &m_nice);
    }
    Q_DISABLE_COPY_MOVE(Limits)
    bool isSet() const { return m_set; }

private:
    rlimit m_rtprio{};
    rlimit m_nice{};
    bool m_set = false;
};

// The nice value of a child process forked by the calling thread.
int childNice()
{
    const pid_t child = ::fork();
    if (child == 0) {
        errno = 0;
        const int nice = ::getpriority(PRIO_PROCESS, 0);
        ::_exit(errno == 0 ? nice + 20 : 255);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return 255;
    return WEXITSTATUS(status) - 20;
}

} // namespace

class TestThreadPriority final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The refused cases are about this process's own rights: no RealtimeKit
    // of the machine's system bus steps in (tst_realtimekit covers it).
    void initTestCase() { qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus"); }
    void playbackThreadsRunRealTime();
    void clockThreadIsRaisedAlone();
    void withoutTheRightThreadsKeepWhatTheyMay_data();
    void withoutTheRightThreadsKeepWhatTheyMay();
};

// The sound server connection's thread is started by the player's thread:
// it must share the level.
void TestThreadPriority::playbackThreadsRunRealTime()
{
    if (!mayRaiseThreadPriority())
        QSKIP("this process may not raise thread priorities");
    const auto levels = inNewThread<std::pair<Level, Level>>([] {
        const Level own = ThreadPriority::raisePlaybackThread();
        return std::pair{own, inNewThread<Level>(ThreadPriority::current)};
    });
    QCOMPARE(levels.first, Level::RealTime);
    QCOMPARE(levels.second, Level::RealTime);
    QCOMPARE(ThreadPriority::current(), Level::Normal);
}

// The window thread starts the player's threads, measuring threads and the
// programs items name: none of them may inherit its raised nice value.
void TestThreadPriority::clockThreadIsRaisedAlone()
{
    if (!mayRaiseThreadPriority())
        QSKIP("this process may not raise thread priorities");
    struct Seen
    {
        Level own = Level::Normal;
        Level again = Level::Normal;
        Level thread = Level::RealTime;
        int child = 255;
    };
    const Seen seen = inNewThread<Seen>([] {
        Seen result;
        result.own = ThreadPriority::raiseClockThread();
        result.again = ThreadPriority::raiseClockThread();
        result.thread = inNewThread<Level>(ThreadPriority::current);
        result.child = childNice();
        return result;
    });
    QCOMPARE(seen.own, Level::High);
    QCOMPARE(seen.again, Level::High);
    QCOMPARE(seen.thread, Level::Normal);
    QCOMPARE(seen.child, 0);
}

void TestThreadPriority::withoutTheRightThreadsKeepWhatTheyMay_data()
{
    QTest::addColumn<int>("niceLimit");
    QTest::addColumn<Level>("playback");
    QTest::addColumn<Level>("clock");

    // RLIMIT_NICE allows down to 20 - limit.
    QTest::newRow("no right at all") << 0 << Level::Normal << Level::Normal;
    QTest::newRow("a nice limit only")
        << 20 - ThreadPriority::RaisedNice << Level::High << Level::High;
}

void TestThreadPriority::withoutTheRightThreadsKeepWhatTheyMay()
{
    QFETCH(int, niceLimit);
    QFETCH(Level, playback);
    QFETCH(Level, clock);
    if (!mayRaiseThreadPriority())
        QSKIP("this process may not raise thread priorities");
    const Limits limits(0, rlim_t(niceLimit));
    if (!limits.isSet())
        QSKIP("this process may not raise its nice limit (no CAP_SYS_RESOURCE)");
    if (playback == Level::Normal)
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("keep their priority"));

    const auto raised = [](const std::function<Level()> &raise) {
        return inNewThread<Level>([&] { return dropNiceCapability() ? raise() : Level::RealTime; });
    };
    QCOMPARE(raised(ThreadPriority::raisePlaybackThread), playback);
    QCOMPARE(raised(ThreadPriority::raiseClockThread), clock);
}

QTEST_GUILESS_MAIN(TestThreadPriority)
#include "tst_threadpriority.moc"
