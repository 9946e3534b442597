// The master volume's rules over a mixer in memory: start-up locked and
// unlocked, the lock box, the slider, the cap at the mixer's maximum, the
// re-apply before a play and volume control switched off and on.
#include "common/appstate.h"
#include "common/systemlog.h"
#include "common/virtualclock.h"
#include "fakemixer.h"
#include "settings/inifile.h"
#include "system/mastervolumecontrol.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Only the fixed part of the log line. The log puts the time before it and a line break after it,
// so noMixer can compare a whole line or count how often this part occurs.
const QString NoMixer = QStringLiteral("：未能取得音量控制，已禁用!");

// The order of the members matters. They are built from top to bottom and destroyed in reverse, so
// the volume control, which holds pointers to the state, the settings and the log, goes first, and
// the log goes before its clock.
struct Fixture
{
    // The argument is the body of the [cs] section with its lines parted by \r\n. The clock stands
    // at 8:05:00, which is the time expected in log lines.
    explicit Fixture(const QByteArray &cs)
        : clock(QDateTime(QDate(2026, 3, 10), QTime(8, 5, 0))), log(&clock),
          control(std::make_shared<FakeMixer::Control>())
    {
        QFile file(dir.filePath(QStringLiteral("bell.ini")));
        if (file.open(QIODevice::WriteOnly))
            file.write("[cs]\r\n" + cs + "\r\n");
        // Closed before the settings object opens the same path, so that the text is on disk by
        // then.
        file.close();
        settings = std::make_unique<IniFile>(file.fileName());
        volume = std::make_unique<MasterVolumeControl>(&state, settings.get(), &log,
                                                       FakeMixer::factory(control));
    }

    QString cs(const QString &key) { return settings->readini(QStringLiteral("cs"), key); }

    QTemporaryDir dir;
    VirtualClock clock;
    SystemLog log;
    AppState state;
    // Shared with the mixer factory. A test sets the level or a failure here and reads back the
    // writes, and the counters carry on when the volume control closes its mixer and opens
    // another.
    std::shared_ptr<FakeMixer::Control> control;
    std::unique_ptr<IniFile> settings;
    std::unique_ptr<MasterVolumeControl> volume;
};

} // namespace

// Each test builds its own Fixture, so no state passes from one to the next. In the checks, state
// 1 is unlocked, 2 is locked and 3 is disabled.
class TestMasterVolumeControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startup_data();
    void startup();
    void lockBox();
    void sliderFollowsOnlyWhenUnlocked();
    void mixerWithSmallMaximum();
    void reapplyBeforePlay();
    void noMixer();
    void switchedOffAndOn();
    void unreadableLevelShowsZero();
};

void TestMasterVolumeControl::startup_data()
{
    // One slider position is worth 2000 mixer steps. Locked rows expect one write of position
    // times 2000; unlocked rows expect no write and a position of level divided by 2000, rounded
    // down.
    QTest::addColumn<QByteArray>("cs");
    QTest::addColumn<quint32>("level");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("position");
    QTest::addColumn<QList<quint32>>("writes");
    QTest::addColumn<QString>("lockvol");

    const QList<quint32> none;
    // The saved position wins over the mixer: 16 x 2000 = 32000 is written and the level of 10000
    // is ignored.
    QTest::newRow("locked at 16") << QByteArray("lockvol=1\r\nvolume=16") << 10000u << 2 << 16
                                  << QList<quint32>{32000} << "1";
    // "1.0" counts as locked too, and the stored text stays "1.0": starting up does not tidy the
    // setting.
    QTest::newRow("locked, 1.0") << QByteArray("lockvol=1.0\r\nvolume=8") << 0u << 2 << 8
                                 << QList<quint32>{16000} << "1.0";
    // The top position gives 32 x 2000 = 64000, a little below the 65536 of a full mixer.
    QTest::newRow("locked at 32") << QByteArray("lockvol=1\r\nvolume=32") << 0u << 2 << 32
                                  << QList<quint32>{64000} << "1";
    // 40 is pulled down to 32, the end of the slider, before it is multiplied.
    QTest::newRow("volume above the range")
        << QByteArray("lockvol=1\r\nvolume=40") << 0u << 2 << 32 << QList<quint32>{64000} << "1";
    QTest::newRow("volume below the range")
        << QByteArray("lockvol=1\r\nvolume=-3") << 5000u << 2 << 0 << QList<quint32>{0} << "1";
    // Text that is no number must not be taken as 0, which would silence the bell. The present
    // level is used: 40000 / 2000 = 20, locked at 40000.
    QTest::newRow("volume no number keeps the level")
        << QByteArray("lockvol=1\r\nvolume=loud") << 40000u << 2 << 20 << QList<quint32>{40000}
        << "1";
    // While unlocked the saved 16 plays no part; the slider shows the mixer's 40000 / 2000 = 20.
    QTest::newRow("unlocked, 40000")
        << QByteArray("lockvol=0\r\nvolume=16") << 40000u << 1 << 20 << none << "0";
    // One step below the row before: 39999 / 2000 is 19.9995 and is cut to 19, not rounded up.
    QTest::newRow("unlocked, 39999") << QByteArray("lockvol=0") << 39999u << 1 << 19 << none << "0";
    // 65536 / 2000 is 32.768, which is cut to 32 and so still fits the slider.
    QTest::newRow("unlocked, full") << QByteArray("lockvol=0") << 65536u << 1 << 32 << none << "0";
    QTest::newRow("lockvol missing") << QByteArray("volume=16") << 1999u << 1 << 0 << none << "0";
}

void TestMasterVolumeControl::startup()
{
    QFETCH(QByteArray, cs);
    QFETCH(quint32, level);
    QFETCH(int, state);
    QFETCH(int, position);
    QFETCH(QList<quint32>, writes);
    QFETCH(QString, lockvol);
    Fixture f(cs);
    // Set before initvolume, because the level is read while the control is being switched on.
    f.control->level = level;

    f.volume->initvolume(true);
    QCOMPARE(f.volume->state(), state);
    QCOMPARE(f.volume->sliderPosition(), position);
    QCOMPARE(f.control->writes, writes); // a position shown by the program writes nothing
    QCOMPARE(f.volume->lockTicked(), state == 2);
    QCOMPARE(f.volume->sliderEnabled(), state == 1);
    QVERIFY(f.volume->lockEnabled());
    QCOMPARE(f.volume->lockToolTip(),
             state == 2 ? QStringLiteral("系统主音量已锁定") : QStringLiteral("锁定系统主音量"));
    QCOMPARE(f.volume->frameToolTip(), QString());
    // The flags in AppState are 16-bit numbers with -1 for true and 0 for false, so they are
    // compared as numbers and not as bool.
    QCOMPARE(f.state.VolumeControlOn, qint16(-1));
    QCOMPARE(f.state.VolumeLocked, qint16(state == 2 ? -1 : 0));
    QCOMPARE(f.cs(QStringLiteral("lockvol")), lockvol);
    QCOMPARE(f.log.text(), QString());

    // On while on: nothing happens, the lock is not applied again.
    f.control->level = 1234;
    f.volume->initvolume(true);
    QCOMPARE(f.control->writes, writes);
    // Still one: the second call did not open the mixer again.
    QCOMPARE(f.control->opened, 1);
}

void TestMasterVolumeControl::lockBox()
{
    Fixture f("lockvol=0\r\nvolume=5");
    f.control->level = 24000;
    f.volume->initvolume(true);
    // 24000 / 2000 = 12, although volume=5 is saved. The two differ on purpose, so that a write to
    // the wrong place would show below.
    QCOMPARE(f.volume->sliderPosition(), 12);

    // Ticking locks the present position; nothing is written to the mixer or to volume.
    f.volume->setLockTicked(true);
    QCOMPARE(f.volume->state(), 2);
    QCOMPARE(f.state.VolumeLocked, qint16(-1));
    QCOMPARE(f.cs(QStringLiteral("lockvol")), QStringLiteral("1"));
    QCOMPARE(f.cs(QStringLiteral("volume")), QStringLiteral("5"));
    QVERIFY(f.control->writes.isEmpty());

    // Unticking shows the present master volume.
    f.control->level = 39999;
    f.volume->setLockTicked(false);
    QCOMPARE(f.volume->state(), 1);
    // The level changed while the box was ticked and the slider did not follow; unticking reads it
    // afresh, 39999 / 2000 giving 19.
    QCOMPARE(f.volume->sliderPosition(), 19);
    QCOMPARE(f.state.VolumeLocked, qint16(0));
    QCOMPARE(f.cs(QStringLiteral("lockvol")), QStringLiteral("0"));
    QVERIFY(f.control->writes.isEmpty());
}

void TestMasterVolumeControl::sliderFollowsOnlyWhenUnlocked()
{
    Fixture f("lockvol=0");
    f.volume->initvolume(true);
    f.volume->moveSlider(32);
    f.volume->moveSlider(7);
    // 32 x 2000 and 7 x 2000, in the order of the moves. The list holds nothing before them, so
    // switching on unlocked wrote nothing.
    QCOMPARE(f.control->writes, (QList<quint32>{64000, 14000}));
    QCOMPARE(f.volume->sliderPosition(), 7);

    f.volume->setLockTicked(true);
    f.volume->moveSlider(20); // the slider is disabled while locked
    QCOMPARE(f.control->writes, (QList<quint32>{64000, 14000}));
    QCOMPARE(f.volume->sliderPosition(), 7);
}

void TestMasterVolumeControl::mixerWithSmallMaximum()
{
    Fixture f("lockvol=0");
    f.control->maximum = 100;
    f.control->level = 100;
    f.volume->initvolume(true);
    QCOMPARE(f.volume->masterVolume()->prSpeakerMaxVolume(), 100);
    QCOMPARE(f.volume->sliderPosition(), 0); // 100 reads back as position 0
    f.volume->moveSlider(32);
    f.volume->moveSlider(1);
    // Positions 32 and 1 would ask for 64000 and 2000. Both are above the maximum of 100 and are
    // cut to it, so the slider's lowest step already gives full volume on such a mixer.
    QCOMPARE(f.control->writes, (QList<quint32>{100, 100}));
}

void TestMasterVolumeControl::reapplyBeforePlay()
{
    Fixture f("lockvol=1\r\nvolume=16");
    f.volume->initvolume(true);
    f.control->level = 3000; // someone turned it down
    f.volume->reapplyLockedVolume();
    // Back to 16 x 2000, whatever the level was in between.
    QCOMPARE(f.control->level, 32000u);

    f.volume->setLockTicked(false);
    f.control->level = 3000;
    // The writes of the locked part are dropped, so the empty check below speaks only of the call
    // made while unlocked.
    f.control->writes.clear();
    f.volume->reapplyLockedVolume();
    QVERIFY(f.control->writes.isEmpty());
    QCOMPARE(f.control->level, 3000u);
}

void TestMasterVolumeControl::noMixer()
{
    Fixture f("lockvol=1\r\nvolume=16");
    // Any result other than 0 stands for a mixer that cannot be opened.
    f.control->openResult = 6;
    f.volume->initvolume(true);
    QCOMPARE(f.volume->state(), 3);
    QCOMPARE(f.state.VolumeControlOn, qint16(0));
    // There is no mixer object in the disabled state, so callers have to expect null here.
    QCOMPARE(f.volume->masterVolume(), nullptr);
    QVERIFY(!f.volume->lockEnabled());
    QVERIFY(!f.volume->sliderEnabled());
    QCOMPARE(f.volume->lockToolTip(), QStringLiteral("已禁用"));
    QCOMPARE(f.volume->frameToolTip(), QStringLiteral("已禁用"));
    QCOMPARE(f.log.text(), QStringLiteral("8:05:00") + NoMixer + QStringLiteral("\r\n"));
    // Called before a play even without a mixer, so it has to return quietly instead of reaching
    // through the null pointer.
    f.volume->reapplyLockedVolume();
    QVERIFY(f.control->writes.isEmpty());

    // Each switching on tries again, and logs again while it fails.
    f.volume->initvolume(true);
    QCOMPARE(f.log.text().count(NoMixer), 2);
    // The sound server is back: found at the next switching on.
    f.control->openResult = 0;
    f.volume->initvolume(true);
    QCOMPARE(f.volume->state(), 2);
    QCOMPARE(f.state.VolumeControlOn, qint16(-1));
    // The saved lock and position survived the failed attempts: 16 x 2000 is applied at the first
    // opening that works.
    QCOMPARE(f.control->writes, QList<quint32>{32000});
    QCOMPARE(f.log.text().count(NoMixer), 2);
}

void TestMasterVolumeControl::switchedOffAndOn()
{
    Fixture f("lockvol=1\r\nvolume=10");
    f.volume->initvolume(true);
    f.volume->initvolume(false);
    QCOMPARE(f.volume->state(), 3);
    QVERIFY(f.volume->lockTicked()); // the box keeps its tick
    QVERIFY(!f.volume->lockEnabled());
    QCOMPARE(f.volume->lockToolTip(), QStringLiteral("已禁用"));
    QCOMPARE(f.volume->frameToolTip(), QStringLiteral("已禁用"));
    QCOMPARE(f.volume->masterVolume(), nullptr);
    QCOMPARE(f.state.VolumeControlOn, qint16(0));
    // The lock flag stays set while the control is off. It is therefore not enough for deciding on
    // a re-apply, as the unchanged level of 500 below shows.
    QCOMPARE(f.state.VolumeLocked, qint16(-1));
    f.control->level = 500;
    f.volume->reapplyLockedVolume();
    QCOMPARE(f.control->level, 500u); // plays leave the master volume alone

    f.volume->initvolume(true);
    // Switching on again applies the saved 10 x 2000 = 20000 over the 500, through a mixer opened
    // for the second time.
    QCOMPARE(f.control->level, 20000u);
    QCOMPARE(f.control->opened, 2);
    QCOMPARE(f.volume->state(), 2);

    // Off while off only shows the disabled state.
    f.volume->initvolume(false);
    f.volume->initvolume(false);
    QCOMPARE(f.volume->state(), 3);
    // Switching off by choice is not a failure, so the message about a missing mixer is not
    // logged.
    QCOMPARE(f.log.text(), QString());
}

void TestMasterVolumeControl::unreadableLevelShowsZero()
{
    Fixture f("lockvol=0");
    f.control->level = 30000;
    // The mixer opens but its level cannot be read. Had the read worked, 30000 / 2000 would have
    // shown as 15.
    f.control->failReads = true;
    f.volume->initvolume(true);
    QCOMPARE(f.volume->sliderPosition(), 0);
}

QTEST_GUILESS_MAIN(TestMasterVolumeControl)
#include "tst_mastervolumecontrol.moc"
