// Timely threads without root: where the process may not raise a playback
// thread itself, it asks RealtimeKit, as sound servers do. The service is a
// python3-dbusmock stand-in on a private bus (tests/fixtures/dbusmock/rtkit.py)
// that, like the real one, grants only within its limits and only to a
// process that bounded its real-time CPU time; run as root it sets the
// thread's scheduling itself, so the kernel tells what the thread got.
#include "common/threadpriority.h"
#include "privatebus.h"
#include "startup/unattendedenvironment.h"
#include "threadrights.h"

#include <QTest>

#include <memory>
#include <thread>

#include <linux/capability.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using Level = ThreadPriority::Level;

namespace {

// Capabilities belong to threads: this takes CAP_SYS_NICE from the calling
// thread only, so it may not raise itself as a desktop user may not.
bool dropNiceCapability()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    data[0].effective &= ~(1u << CAP_SYS_NICE);
    return ::syscall(SYS_capset, &header, data) == 0;
}

struct Raised
{
    bool dropped = false;
    Level level = Level::Normal;
    int policy = -1;
};

} // namespace

class TestRealtimeKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void refusedThreadGetsRealTimeFromRealtimeKit();

private:
    std::unique_ptr<PrivateBus> m_bus;
};

void TestRealtimeKit::initTestCase()
{
    if (const QString missing = PrivateBus::missingTool(); !missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed")));
    if (::geteuid() != 0 || !mayRaiseThreadPriority())
        QSKIP("the stand-in service sets scheduling itself: it needs root");
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY(m_bus->isRunning());
    QString error;
    QVERIFY2(m_bus->startMock(QStringLiteral("org.freedesktop.RealtimeKit1"),
                              {QStringLiteral("--template"),
                               QStringLiteral(BELL_FIXTURE_DIR "/dbusmock/rtkit.py")},
                              &error),
             qPrintable(error));
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus->address().toUtf8());
    // The process may not raise a thread through its limits either.
    const rlimit none{0, 0};
    QVERIFY(::setrlimit(RLIMIT_RTPRIO, &none) == 0 && ::setrlimit(RLIMIT_NICE, &none) == 0);
}

void TestRealtimeKit::refusedThreadGetsRealTimeFromRealtimeKit()
{
    QCOMPARE(ThreadPriority::obtained(), ThreadPriority::Obtained::Nothing);
    Raised raised;
    std::thread thread([&raised] {
        raised.dropped = dropNiceCapability();
        raised.level = ThreadPriority::raisePlaybackThread();
        raised.policy = ::sched_getscheduler(0);
    });
    thread.join();
    QVERIFY(raised.dropped);
    QCOMPARE(raised.level, Level::RealTime);
    // Round robin, and not handed down to what the thread starts.
    QCOMPARE(raised.policy, SCHED_RR | SCHED_RESET_ON_FORK);
    rlimit rtTime{};
    QVERIFY(::getrlimit(RLIMIT_RTTIME, &rtTime) == 0);
    QCOMPARE(rtTime.rlim_max, rlim_t(200000));
    QCOMPARE(ThreadPriority::obtained(), ThreadPriority::Obtained::RealTimeByRealtimeKit);
    // The unattended check shows what the threads got.
    QCOMPARE(UnattendedEnvironment::timelyRights(), QStringLiteral("实时优先级（RealtimeKit）"));
}

QTEST_GUILESS_MAIN(TestRealtimeKit)
#include "tst_realtimekit.moc"
