// Emergency and drill signals on the virtual clock: their rhythm, the hold of
// the schedule, sounding through a pause and a locked master volume, a restart
// during a signal, all clear, and the input that must not silence a signal.
#include "fakemediaplayer.h"
#include "fakemixer.h"
#include "playback/playdispatcher.h"
#include "playback/signaltones.h"
#include "playback/timedplay.h"
#include "scheduler/bellscheduler.h"
#include "scheduler/bellstatus.h"
#include "scheduler/emergencysignal.h"
#include "schedulerfixture.h"
#include "settings/zonetable.h"
#include "system/mastervolumecontrol.h"

#include <QHash>

#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace {

// The plan that is both made current and given the records, so a bell added through SignalDay
// belongs to the plan in force.
const QString Plan = QStringLiteral("日常");
// Records are added for all seven weekdays, so the date of a test never decides whether a bell is
// due.
const QList<int> EveryDay = {1, 2, 3, 4, 5, 6, 7};
const QDate Monday(2026, 3, 2);
const QString Panel = EmergencySignal::controlPanelSource();

// Puts a time of day on the fixed Monday. Fractions such as "8:00:17.900" are used too, to look
// just before and just after a change.
QDateTime at(const QString &time)
{
    return SchedulerFixture::at(Monday, time);
}

// A school day with an emergency signal on its own player and mixer.
struct SignalDay
{
    // The clock stands at 8:00:00, and each time given becomes a record whose sound file is named
    // after it, so a test can tell from a path which bell was meant. The mixer starts at 16000,
    // the level that tests without a volume lock expect back once a signal is over.
    explicit SignalDay(const QStringList &times = {}) : f(at(QStringLiteral("8:00:00")))
    {
        f.setCurrentPlan(Plan);
        for (const QString &time : times)
            f.addRecord(Plan, time, f.soundFile(QStringLiteral("music/%1.wav").arg(time)),
                        EveryDay);
        mixer->level = 16000;
    }

    // Keeps the pointer that the hold callback in startSignal reads. A test that wants the
    // schedule held must call this before the signal starts, but it may come before or after
    // startSignal.
    BellScheduler &startDay()
    {
        scheduler = &f.startScheduler();
        scheduler->dateChanged();
        return *scheduler;
    }

    // A new signal controller, as at a program start; the old one is gone.
    EmergencySignal &startSignal()
    {
        // The controller goes first because it holds a plain pointer to the player that the next
        // line replaces.
        signal.reset();
        signalPlayer = std::make_unique<FakeMediaPlayer>();
        // The controller is built on the fixture's context and the shared mixer control, which
        // both outlive it. That lets a test drop it and build another to play a program restart.
        signal = std::make_unique<EmergencySignal>(f.context, signalPlayer.get(), toneFolder(),
                                                   FakeMixer::factory(mixer));
        // The scheduler is looked up when the hold changes, not when the callback is set. With no
        // scheduler started the callback does nothing, so tests about sound alone can leave
        // startDay out.
        signal->setScheduleHold([this](bool held) {
            if (scheduler)
                scheduler->setHeld(held);
        });
        // The old players belonged to the controller that has just been destroyed, so their
        // pointers must not stay in the table.
        zonePlayers.clear();
        // Each player made for a zone is noted under its sink, which is how soundingIn and the
        // failure test reach it later. Ownership goes to the signal with the return.
        signal->setZonePlayerFactory([this](const Zone &zone) {
            auto *player = new FakeMediaPlayer;
            zonePlayers.insert(zone.sink(), player);
            return player;
        });
        // The factory for the sink is built and called at once, so the control is looked up at the
        // moment a mixer is asked for. The controls live in SignalDay, and a level set by one
        // controller is still there for the next.
        signal->setSinkMixers(
            [this](const QString &sink) { return FakeMixer::factory(sinkMixers.value(sink))(); });
        return *signal;
    }

    // Three zones: A on the default output, B and C on sinks of their own.
    void useZones()
    {
        // An empty sink stands for the default output, so zone A sounds through signalPlayer and
        // the other two through players from the zone factory.
        QVERIFY(ZoneTable({{QStringLiteral("A"), QString()},
                           {QStringLiteral("B"), QStringLiteral("bell_b")},
                           {QStringLiteral("C"), QStringLiteral("bell_c")}})
                    .write(f.settings));
        // The sinks start at 20000 and not at the 16000 of the default mixer, so a level put back
        // on the wrong output would show.
        for (const QString &sink : {QStringLiteral("bell_b"), QStringLiteral("bell_c")}) {
            sinkMixers.insert(sink, std::make_shared<FakeMixer::Control>());
            sinkMixers[sink]->level = 20000;
        }
    }
    // The signal's player of an output: "" the default one, else its sink.
    FakeMediaPlayer *output(const QString &sink) const
    {
        // A sink for which no player was made gives null here, and soundingIn counts that as
        // silent.
        return sink.isEmpty() ? signalPlayer.get() : zonePlayers.value(sink);
    }
    bool soundingIn(const QString &sink) const
    {
        const FakeMediaPlayer *player = output(sink);
        return player && player->playState() == MediaPlayer::Playing;
    }

    QString toneFolder() const { return f.tree.path(QStringLiteral("music")); }
    // Full path of the program's own tone for a kind, in the folder the controller was given.
    // Tests compare it with the player's file to see which signal is sounding.
    QString tone(SignalKind kind) const
    {
        return QDir(toneFolder()).filePath(SignalTones::fileName(int(kind)));
    }
    void advanceTo(const QString &time) { f.virtualClock.advanceTo(at(time)); }
    bool sounding() const { return signalPlayer->playState() == MediaPlayer::Playing; }
    // Writes one value of a kind's pattern under the key made of the kind's key, an underscore and
    // the field. The tests call it before the signal starts. A field left out has no key at all,
    // which is how the default rows are made.
    void writePattern(SignalKind kind, const QString &field, const QString &value)
    {
        f.settings.writeini(EmergencyPattern::section(),
                            EmergencyPattern::keyOf(kind) + QLatin1Char('_') + field, value);
    }

    // Declared first and so destroyed last: the signal below works on this fixture's context until
    // its own end.
    SchedulerFixture f;
    std::shared_ptr<FakeMixer::Control> mixer = std::make_shared<FakeMixer::Control>();
    std::unique_ptr<FakeMediaPlayer> signalPlayer;
    // Stands after signalPlayer so that it is destroyed before the player it points to.
    std::unique_ptr<EmergencySignal> signal;
    // Not owned: the fixture starts and stops the scheduler. After stopScheduler this must be set
    // to null until startDay fills it again, or the hold callback would use a dead object.
    BellScheduler *scheduler = nullptr;
    QHash<QString, FakeMediaPlayer *> zonePlayers; // by sink; the signal owns them
    QHash<QString, std::shared_ptr<FakeMixer::Control>> sinkMixers;
};

} // namespace

class TestEmergencySignal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a _data function first and then the test of the same name once for each row.
    // Each row builds its own SignalDay, so no clock, log or setting carries over.
    void rhythm_data();
    void rhythm();
    void holdsScheduleAndGoesOnFromNow();
    void soundsThroughPauseAndVolumeLock_data();
    void soundsThroughPauseAndVolumeLock();
    void restartDuringLockdownSoundsOn();
    void allClearSoundsOnceAndReleases();
    void laterSignalReplacesEarlier();
    void unusableFileFallsBackToOwnTone_data();
    void unusableFileFallsBackToOwnTone();
    void realSignalAsksDrillDoesNot_data();
    void realSignalAsksDrillDoesNot();
    void ownTonesAreDistinctWavs();
    void soundsInItsZones_data();
    void soundsInItsZones();
    void aZoneThatFailsIsToldTheOthersSoundOn();
};

void TestEmergencySignal::rhythm_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("on"); // as bell.ini holds it; "-" leaves the key out
    QTest::addColumn<QString>("off");
    QTest::addColumn<int>("onSeconds"); // what sounds
    QTest::addColumn<int>("offSeconds");
    QTest::addColumn<QString>("logged");

    const QString rhythmInvalid = QStringLiteral("节奏无效");
    QTest::newRow("evacuate default 10/5") << int(SignalKind::Evacuate) << "-"
                                           << "-" << 10 << 5 << "";
    QTest::newRow("lockdown default 8/4") << int(SignalKind::Lockdown) << "-"
                                          << "-" << 8 << 4 << "";
    QTest::newRow("shelter default 6/6") << int(SignalKind::Shelter) << "-"
                                         << "-" << 6 << 6 << "";
    QTest::newRow("school's own 3/2") << int(SignalKind::Evacuate) << "3"
                                      << "2" << 3 << 2 << "";
    // A pause of 0 is a valid value, unlike 0 seconds of sound in the next row: the tone is then
    // started again every 5 s with no silence between.
    QTest::newRow("no pause: sounds on") << int(SignalKind::Lockdown) << "5"
                                         << "0" << 5 << 0 << "";
    // Both values are 0, yet only the sounding time is at fault. The expected pause is the default
    // 5 and not the 0 given, because a bad value discards the pair.
    QTest::newRow("0 s on: default rhythm") << int(SignalKind::Evacuate) << "0"
                                            << "0" << 10 << 5 << rhythmInvalid;
    // The pause of 2 would be valid alone. Expecting 6/6 and not 6/2 pins down that a rhythm is
    // taken whole or not at all.
    QTest::newRow("no number: default rhythm") << int(SignalKind::Shelter) << "abc"
                                               << "2" << 6 << 6 << rhythmInvalid;
    QTest::newRow("negative pause: default rhythm") << int(SignalKind::Lockdown) << "4"
                                                    << "-3" << 8 << 4 << rhythmInvalid;
}

void TestEmergencySignal::rhythm()
{
    QFETCH(int, kind);
    QFETCH(QString, on);
    QFETCH(QString, off);
    QFETCH(int, onSeconds);
    QFETCH(int, offSeconds);
    QFETCH(QString, logged);
    SignalDay day;
    const auto signalKind = SignalKind(kind);
    // A "-" writes nothing, which differs from writing an unusable value: the default then applies
    // without a line in the log.
    if (on != QLatin1String("-"))
        day.writePattern(signalKind, QStringLiteral("on"), on);
    if (off != QLatin1String("-"))
        day.writePattern(signalKind, QStringLiteral("off"), off);
    EmergencySignal &signal = day.startSignal();
    signal.start(signalKind, false, Panel);

    QVERIFY(day.sounding());
    QCOMPARE(day.signalPlayer->file(), day.tone(signalKind));
    QCOMPARE(day.signalPlayer->volume(), 0);
    // Rows without an expected message must have no complaint of an invalid value anywhere in the
    // log, so a default rhythm and a pause of 0 both have to pass silently.
    if (logged.isEmpty())
        QVERIFY2(!day.f.log.text().contains(QStringLiteral("无效")), qPrintable(day.f.log.text()));
    else
        QVERIFY2(day.f.log.text().contains(logged), qPrintable(day.f.log.text()));

    // Two whole cycles: sounding through each on part, silent through each off part.
    const QDateTime begin = at(QStringLiteral("8:00:00"));
    for (int cycle = 0; cycle < 2; ++cycle) {
        // For 10/5 the second cycle starts at 15000 ms, so the looks fall at 24.9 s (sounding),
        // 25.1 s and 29.9 s (silent). The 100 ms on either side keep each look clear of the exact
        // moment of change.
        const qint64 cycleStart = qint64(cycle) * (onSeconds + offSeconds) * 1000;
        day.f.virtualClock.advanceTo(begin.addMSecs(cycleStart + onSeconds * 1000 - 100));
        QVERIFY2(day.sounding(), qPrintable(QStringLiteral("cycle %1, end of on").arg(cycle)));
        // Without a pause there is no silent part to look at. For 5/0 the looks are at 4.9 s and
        // 9.9 s, then at 10.1 s after the loop.
        if (offSeconds > 0) {
            day.f.virtualClock.advanceTo(begin.addMSecs(cycleStart + onSeconds * 1000 + 100));
            QVERIFY2(!day.sounding(), qPrintable(QStringLiteral("cycle %1, off").arg(cycle)));
            day.f.virtualClock.advanceTo(
                begin.addMSecs(cycleStart + (onSeconds + offSeconds) * 1000 - 100));
            QVERIFY(!day.sounding());
        }
    }
    day.f.virtualClock.advanceTo(begin.addMSecs(2 * (onSeconds + offSeconds) * 1000 + 100));
    QVERIFY(day.sounding());
    QVERIFY(signal.isActive()); // until cancelled
    // The file is set anew for each on part: for 10/5 at 0, 15 and 30 s, for 5/0 at 0, 5 and 10 s.
    // The look at 100 ms into the third part makes it three.
    QCOMPARE(day.signalPlayer->calls.count(QStringLiteral("setFile(%1)").arg(day.tone(signalKind))),
             3);
}

void TestEmergencySignal::holdsScheduleAndGoesOnFromNow()
{
    // The first two bells fall inside the signal, which lasts from 8:00:05 to 8:00:50, and the
    // third comes after it.
    SignalDay day(
        {QStringLiteral("8:00:10"), QStringLiteral("8:00:40"), QStringLiteral("8:01:30")});
    BellScheduler &scheduler = day.startDay();
    EmergencySignal &signal = day.startSignal();
    // The state is set by hand, so the fixture's list of plays stays empty and can be checked for
    // bells that rang during the hold.
    day.f.player.state = MediaPlayer::Playing; // a bell rings when the signal comes
    day.advanceTo(QStringLiteral("8:00:05"));
    signal.start(SignalKind::Lockdown, false, Panel);
    QCOMPARE(day.f.player.state, int(MediaPlayer::Stopped));
    QVERIFY(scheduler.isHeld());

    day.advanceTo(QStringLiteral("8:00:20"));
    QVERIFY(day.f.plays.isEmpty());
    // A held bell is not dropped silently: it leaves exactly one line with its time and file, so
    // the log explains why it was not heard.
    QCOMPARE(day.f.logCount(QStringLiteral("8:00:10：") +
                            day.f.soundFile(QStringLiteral("music/8:00:10.wav")) +
                            QStringLiteral(" 因紧急信号未播放")),
             1);
    // A bell button pressed meanwhile is not heard over the signal either.
    const QString fileBefore = day.f.player.file();
    // A play asked for by hand goes through the dispatcher and not the timetable, so the hold has
    // to stop it there too. The unchanged file shows that the player was not even loaded.
    scheduler.dispatcher()->playitem(QStringLiteral("bell1"), QString(), PlayDispatcher::NotAnItem,
                                     100);
    QCOMPARE(day.f.player.file(), fileBefore);
    QCOMPARE(day.f.player.state, int(MediaPlayer::Stopped));
    QCOMPARE(day.f.logCount(QStringLiteral("8:00:20：bell1 因紧急信号未播放")), 1);

    day.advanceTo(QStringLiteral("8:00:50"));
    signal.stop(EmergencySignal::traySource());
    QVERIFY(!scheduler.isHeld());
    QVERIFY(!day.sounding());
    QVERIFY(day.f.log.text().contains(
        QStringLiteral("8:00:50：紧急信号结束：封闭（停止信号，来源：托盘）")));

    day.advanceTo(QStringLiteral("8:02:00"));
    QCOMPARE(day.f.plays.size(), 1); // 8:00:40 is not played late
    // The play left is the one due after the release, and the next check shows that it came at its
    // own second.
    QCOMPARE(day.f.plays[0].startTime, QStringLiteral("8:01:30"));
    QCOMPARE(day.f.plays[0].at.time().second(), 30);
}

void TestEmergencySignal::soundsThroughPauseAndVolumeLock_data()
{
    QTest::addColumn<QString>("level"); // the signal's minimum level in bell.ini
    QTest::addColumn<quint32>("during");
    // An empty level writes no setting, so this row covers the default.
    QTest::newRow("default 100 %") << QString() << quint32(65536);
    // 80 % of 65536 is 52428.8, and the fraction is cut off.
    QTest::newRow("80 %") << QStringLiteral("80") << quint32(52428);
    // 5 % of 65536 is about 3276, less than the locked 8000. The signal's level is a minimum, so
    // it must not turn a louder mixer down.
    QTest::newRow("below the locked level: left alone") << QStringLiteral("5") << quint32(8000);
}

void TestEmergencySignal::soundsThroughPauseAndVolumeLock()
{
    QFETCH(QString, level);
    QFETCH(quint32, during);
    SignalDay day({QStringLiteral("8:00:30")});
    if (!level.isEmpty())
        EmergencyPattern::writeLevel(day.f.settings, level.toInt());
    // The master volume locked low: 4 steps of 2000.
    day.f.settings.writeini(QStringLiteral("cs"), QStringLiteral("lockvol"), QStringLiteral("1"));
    day.f.settings.writeini(QStringLiteral("cs"), QStringLiteral("volume"), QStringLiteral("4"));
    // The volume lock and the signal work on the same mixer control, so each sees what the other
    // has set, as two users of one master volume would.
    MasterVolumeControl volume(&day.f.state, &day.f.settings, &day.f.log,
                               FakeMixer::factory(day.mixer));
    volume.initvolume(true);
    QCOMPARE(day.mixer->level, 8000u);
    BellScheduler &scheduler = day.startDay();
    scheduler.pauseresume();
    QVERIFY(!scheduler.status()->isRunning());

    EmergencySignal &signal = day.startSignal();
    // Started as a drill, so this also shows that a drill raises the level and sounds through a
    // pause like a real signal.
    signal.start(SignalKind::Evacuate, true, Panel);
    QVERIFY(day.sounding());
    QCOMPARE(day.mixer->level, during);
    // The lock puts its level back before a play; the next sounding wins again.
    volume.reapplyLockedVolume();
    day.advanceTo(QStringLiteral("8:00:16"));
    QVERIFY(day.sounding());
    QCOMPARE(day.mixer->level, during);

    signal.stop(Panel);
    // What comes back is the locked 8000 found when the signal started, not the 16000 from before
    // the lock.
    QCOMPARE(day.mixer->level, 8000u);
    QVERIFY(!scheduler.status()->isRunning()); // the pause outlives the signal
}

void TestEmergencySignal::restartDuringLockdownSoundsOn()
{
    SignalDay day({QStringLiteral("8:05:00")});
    day.startDay();
    day.startSignal().start(SignalKind::Lockdown, false,
                            EmergencySignal::webSource(QStringLiteral("王老师")));
    // The signal has raised the mixer to full. The level to go back to is 16000, which the mixer
    // itself no longer shows.
    QCOMPARE(day.mixer->level, 65536u);

    // A power cut at 8:02: the program starts again, the mixer as it was left.
    day.advanceTo(QStringLiteral("8:02:00"));
    // The controller is dropped without stop, so the signal is never ended. It goes before the
    // scheduler because its hold callback uses that pointer.
    day.signal.reset();
    day.f.stopScheduler();
    day.scheduler = nullptr;
    // Emptied so that the messages looked for below can only come from the second run.
    day.f.log.clear();
    BellScheduler &scheduler = day.startDay();
    EmergencySignal &signal = day.startSignal();
    // Building the controller does not sound anything by itself; the signal goes on only when
    // resumeAfterRestart is called. The scheduler is started first so that there is something to
    // hold.
    QVERIFY(!signal.isActive());
    signal.resumeAfterRestart();
    QVERIFY(signal.isActive());
    QCOMPARE(signal.kind(), SignalKind::Lockdown);
    QVERIFY(!signal.isDrill());
    // The start is still 8:00:00 and not the 8:02:00 of the restart. Kind, source and drill flag
    // come back in the same way, though the new controller was told none of them.
    QCOMPARE(signal.startedAt(), at(QStringLiteral("8:00:00")));
    QCOMPARE(signal.source(), QStringLiteral("网页：王老师"));
    QCOMPARE(signal.statusText(), QStringLiteral("紧急信号：封闭  8:00:00 起  来源：网页：王老师"));
    QVERIFY(day.sounding());
    QVERIFY(scheduler.isHeld());
    QVERIFY(day.f.log.text().contains(QStringLiteral("程序重新启动，继续发出紧急信号：封闭")));

    // The 8:05:00 bell has passed by now without a play, so the hold taken up after the restart
    // really works.
    day.advanceTo(QStringLiteral("8:05:30"));
    QVERIFY(day.f.plays.isEmpty());
    signal.start(SignalKind::AllClear, false, Panel);
    // The all clear lasts 8 s from 8:05:30, so it has ended by itself here.
    day.advanceTo(QStringLiteral("8:06:00"));
    QVERIFY(!signal.isActive());
    // The second controller found the mixer already raised. Taking that as the earlier level would
    // leave the volume at full for good, so the level from the first start has to survive the
    // restart.
    QCOMPARE(day.mixer->level, 16000u); // the level from before the first start

    // Ended: a further start finds nothing to sound.
    day.startSignal().resumeAfterRestart();
    QVERIFY(!day.signal->isActive());
}

void TestEmergencySignal::allClearSoundsOnceAndReleases()
{
    SignalDay day({QStringLiteral("8:00:15"), QStringLiteral("8:00:40")});
    BellScheduler &scheduler = day.startDay();
    EmergencySignal &signal = day.startSignal();
    // Set up before the first start so that every change is counted.
    QSignalSpy changed(&signal, &EmergencySignal::changed);
    signal.start(SignalKind::Shelter, false, Panel);
    day.advanceTo(QStringLiteral("8:00:10"));
    // Starting the all clear ends the signal that is sounding and leaves two lines in the log, one
    // for the end and one for the new start. The hold stays on between them.
    signal.start(SignalKind::AllClear, false, EmergencySignal::apiSource(QStringLiteral("广播台")));
    QVERIFY(day.f.log.text().contains(
        QStringLiteral("8:00:10：紧急信号结束：就地避险（解除，来源：接口：广播台）")));
    QVERIFY(day.f.log.text().contains(
        QStringLiteral("8:00:10：发出紧急信号：解除（来源：接口：广播台）")));
    QCOMPARE(day.signalPlayer->file(), day.tone(SignalKind::AllClear));
    QVERIFY(scheduler.isHeld());

    // Once, 8 s: the 8:00:15 bell falls inside it and does not ring.
    day.advanceTo(QStringLiteral("8:00:17.900"));
    QVERIFY(day.sounding());
    day.advanceTo(QStringLiteral("8:00:18.100"));
    QVERIFY(!day.sounding());
    QVERIFY(!signal.isActive());
    QVERIFY(!scheduler.isHeld());
    QVERIFY(
        day.f.log.text().contains(QStringLiteral("8:00:18：解除信号已播完，打铃计划从现在继续")));
    // One each for the start of shelter, the change to all clear and its end. The change counts
    // once, not as an end and a start.
    QCOMPARE(changed.count(), 3);

    QCOMPARE(day.f.logCount(QStringLiteral(" 因紧急信号未播放")), 1);
    day.advanceTo(QStringLiteral("8:00:41"));
    // The 8:00:15 bell was skipped and is not made up for; only the bell due after the end at
    // 8:00:18 rings.
    QCOMPARE(day.f.plays.size(), 1);
    QCOMPARE(day.f.plays[0].startTime, QStringLiteral("8:00:40"));
}

void TestEmergencySignal::laterSignalReplacesEarlier()
{
    SignalDay day;
    EmergencySignal &signal = day.startSignal();
    signal.start(SignalKind::Evacuate, true, Panel);
    day.advanceTo(QStringLiteral("8:00:03"));
    // A real signal takes over from a drill without a stop between them. Kind, drill flag, start
    // time and tone must all be the new ones.
    signal.start(SignalKind::Lockdown, false, EmergencySignal::traySource());
    QCOMPARE(signal.kind(), SignalKind::Lockdown);
    QVERIFY(!signal.isDrill());
    QCOMPARE(signal.startedAt(), at(QStringLiteral("8:00:03")));
    QCOMPARE(day.signalPlayer->file(), day.tone(SignalKind::Lockdown));
    QVERIFY(day.f.log.text().contains(
        QStringLiteral("8:00:03：紧急信号结束：疏散演练（被封闭取代，来源：托盘）")));
    // The new rhythm counts from the new start: lockdown's 8 s, not what was left of evacuate's.
    day.advanceTo(QStringLiteral("8:00:10.900"));
    QVERIFY(day.sounding());
    day.advanceTo(QStringLiteral("8:00:11.100"));
    QVERIFY(!day.sounding());
    signal.stop(Panel);
    // The second start met a mixer raised by the first, and that level must not become the one to
    // go back to.
    QCOMPARE(day.mixer->level, 16000u); // the level from before the first of the two
}

void TestEmergencySignal::unusableFileFallsBackToOwnTone_data()
{
    QTest::addColumn<QString>("file"); // relative to the program folder
    // Says whether the test writes the file, and with it how the failure is found: without a file
    // at the start, with one only when the player reports it.
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("logged");
    QTest::newRow("missing") << "signals/警报.wav" << false
                             << "疏散信号的文件 signals/警报.wav 不存在，改用默认信号音";
    // The test always makes the folder, so this path does exist but cannot be played. It gets its
    // own message, different from that of a missing file.
    QTest::newRow("a folder") << "signals" << false
                              << "疏散信号的文件 signals 不是声音文件，改用默认信号音";
    QTest::newRow("undecodable") << "signals/坏.wav" << true
                                 << "无法播放（无法解码），改用默认信号音";
}

void TestEmergencySignal::unusableFileFallsBackToOwnTone()
{
    QFETCH(QString, file);
    QFETCH(bool, exists);
    QFETCH(QString, logged);
    SignalDay day;
    day.f.tree.folder(QStringLiteral("signals"));
    if (exists)
        day.f.tree.file(file, "not a sound");
    day.writePattern(SignalKind::Evacuate, QStringLiteral("file"), file);
    EmergencySignal &signal = day.startSignal();
    signal.start(SignalKind::Evacuate, false, Panel);
    // A file that is there is handed to the player first, since only playing it shows that it
    // cannot be decoded. The fake is then made to report that failure, and the tone has to take
    // over at once.
    if (exists) {
        QCOMPARE(day.signalPlayer->file(), day.f.tree.path(file));
        day.signalPlayer->fail(QStringLiteral("无法解码"));
    }
    QCOMPARE(day.signalPlayer->file(), day.tone(SignalKind::Evacuate));
    QVERIFY(day.sounding());
    QVERIFY2(day.f.log.text().contains(logged), qPrintable(day.f.log.text()));
    // The rest of the signal keeps the fallback.
    day.advanceTo(QStringLiteral("8:00:15.100"));
    QCOMPARE(day.signalPlayer->file(), day.tone(SignalKind::Evacuate));

    // The program's tone failing too (no sound output at all): said once, not at every sounding.
    day.signalPlayer->fail(QStringLiteral("没有声音输出"));
    // The third sounding starts at 8:00:30 and plays again although the tone failed in the second:
    // a failure does not end the signal.
    day.advanceTo(QStringLiteral("8:00:30.100"));
    QVERIFY(day.sounding());
    day.signalPlayer->fail(QStringLiteral("没有声音输出"));
    // The trailing space matches the message that goes on with the tone's path. The fallback
    // message names the default tone as well and must not be counted.
    QCOMPARE(day.f.logCount(QStringLiteral("默认信号音 ")), 1);
    QVERIFY(signal.isActive());
}

void TestEmergencySignal::realSignalAsksDrillDoesNot_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("drill");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question"); // "" for none
    QTest::newRow("evacuate, yes")
        << int(SignalKind::Evacuate) << false << true << "确定要发出疏散信号吗？这不是演练。";
    QTest::newRow("lockdown, no") << int(SignalKind::Lockdown) << false << false
                                  << "确定要发出封闭信号吗？这不是演练。";
    QTest::newRow("shelter, yes") << int(SignalKind::Shelter) << false << true
                                  << "确定要发出就地避险信号吗？这不是演练。";
    // The answer waiting for a drill is No. If a drill did ask, it would not start and the test
    // would fail.
    QTest::newRow("evacuate drill") << int(SignalKind::Evacuate) << true << false << "";
}

void TestEmergencySignal::realSignalAsksDrillDoesNot()
{
    QFETCH(int, kind);
    QFETCH(bool, drill);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    SignalDay day;
    // The answer has to be waiting before request is called, because request returns whether the
    // signal started.
    day.f.prompter.answers.enqueue(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
    const bool started = day.startSignal().request(SignalKind(kind), drill, Panel);
    // No question expected means that the prompter was not used at all and the signal started.
    if (question.isEmpty()) {
        QVERIFY(day.f.prompter.shown.isEmpty());
        QVERIFY(started);
    } else {
        QCOMPARE(day.f.prompter.shown.size(), 1);
        QCOMPARE(day.f.prompter.shown[0].text, question);
        // The return value, the active state and the sound must all agree with the answer, so a No
        // leaves nothing sounding.
        QCOMPARE(started, yes);
    }
    QCOMPARE(day.signal->isActive(), started);
    QCOMPARE(day.sounding(), started);
}

void TestEmergencySignal::ownTonesAreDistinctWavs()
{
    QTemporaryDir folder;
    // In an empty folder every tone is missing, so the list of files written has to be complete.
    // The same call at the end writes nothing.
    QCOMPARE(SignalTones::writeMissing(folder.path()).size(), SignalTones::Count);
    QSet<QByteArray> seen;
    for (int tone = 0; tone < SignalTones::Count; ++tone) {
        QFile file(QDir(folder.path()).filePath(SignalTones::fileName(tone)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray wav = file.readAll();
        // Bytes 4 to 7 hold the size, which varies, so the check skips from "RIFF" to the eight
        // bytes at offset 8.
        QVERIFY(wav.startsWith("RIFF") && wav.mid(8, 8) == "WAVEfmt ");
        // 44 bytes is the plain WAV header, and 44100 * 2 = 88200 bytes is a second of 16-bit
        // samples on one channel at 44100 Hz.
        QVERIFY(wav.size() > 44 + 44100 * 2); // over a second of sound
        // Equal contents fall together in the set, so its size reaches the count only if no two
        // tones are the same.
        seen.insert(wav);
    }
    QCOMPARE(seen.size(), SignalTones::Count);
    QVERIFY(SignalTones::writeMissing(folder.path()).isEmpty()); // existing files stay
}

void TestEmergencySignal::soundsInItsZones_data()
{
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("sounding"); // outputs: "" the default one, else the sink
    QTest::addColumn<QString>("logged");
    const QStringList all = {QString(), QStringLiteral("bell_b"), QStringLiteral("bell_c")};
    // An empty list asks for every zone, and the log line then ends after the source with no zones
    // named.
    QTest::newRow("every zone") << QStringList() << all
                                << QStringLiteral("发出紧急信号：疏散（来源：控制面板）");
    QTest::newRow("B only") << QStringList{QStringLiteral("B")}
                            << QStringList{QStringLiteral("bell_b")}
                            << QStringLiteral("发出紧急信号：疏散（来源：控制面板，区域：B）");
    // Zone A has no sink, so the default output is expected as an empty string next to C's sink.
    QTest::newRow("A and C") << QStringList{QStringLiteral("A"), QStringLiteral("C")}
                             << QStringList{QString(), QStringLiteral("bell_c")}
                             << QStringLiteral("区域：A、C）");
    // If none of the zones asked for exists any more, the signal goes out everywhere rather than
    // nowhere, and the log says so.
    QTest::newRow("a zone since removed: every zone")
        << QStringList{QStringLiteral("旧楼")} << all
        << QStringLiteral("所选区域（旧楼）都已不存在，紧急信号在所有区域发出");
}

// Each output of the zones asked sounds the signal at once, its own sink
// raised to the signal's level; the others stay silent and untouched.
void TestEmergencySignal::soundsInItsZones()
{
    QFETCH(QStringList, asked);
    QFETCH(QStringList, sounding);
    QFETCH(QString, logged);
    SignalDay day;
    day.useZones();
    EmergencySignal &signal = day.startSignal();
    signal.start(SignalKind::Evacuate, false, Panel, asked);

    QVERIFY2(day.f.log.text().contains(logged), qPrintable(day.f.log.text()));
    for (const QString &sink : {QString(), QStringLiteral("bell_b"), QStringLiteral("bell_c")}) {
        const QByteArray where = "output '" + sink.toUtf8() + "'";
        // Compares both ways: an output that should sound must sound, and one that was not asked
        // for must be silent. The text names the output, as the loop would otherwise not show
        // which one failed.
        QVERIFY2(day.soundingIn(sink) == sounding.contains(sink), where);
        // The file is looked at only where the signal sounds, because an output not asked for may
        // have no player.
        if (sounding.contains(sink))
            QCOMPARE(day.output(sink)->file(), day.tone(SignalKind::Evacuate));
        // The default output has its mixer in SignalDay itself and no entry in sinkMixers, so it
        // is left out here. A sink outside the signal must still be at its 20000.
        if (!sink.isEmpty())
            QCOMPARE(day.sinkMixers[sink]->level, sounding.contains(sink) ? 65536u : 20000u);
    }
    // The off part silences every zone, the next on part sounds them again.
    day.advanceTo(QStringLiteral("8:00:10.100"));
    for (const QString &sink : sounding)
        QVERIFY(!day.soundingIn(sink));
    day.advanceTo(QStringLiteral("8:00:15.100"));
    for (const QString &sink : sounding)
        QVERIFY(day.soundingIn(sink));

    signal.stop(Panel);
    for (const QString &sink : sounding)
        QVERIFY(!day.soundingIn(sink));
    // Holds for both sinks in every row: a raised one is put back and one not asked for was never
    // changed.
    QCOMPARE(day.sinkMixers[QStringLiteral("bell_b")]->level, 20000u);
    QCOMPARE(day.sinkMixers[QStringLiteral("bell_c")]->level, 20000u);
}

// A bell sounding in a zone stops for the signal; a zone whose output fails
// is told once and tried again at each sounding while the others sound on;
// a restart sounds on in the same zones.
void TestEmergencySignal::aZoneThatFailsIsToldTheOthersSoundOn()
{
    SignalDay day({QStringLiteral("8:05:00")});
    day.useZones();
    BellScheduler &scheduler = day.startDay();
    // Set before the play for zone C is asked for, so its player is a fake. The cast below relies
    // on that.
    scheduler.dispatcher()->setPlayerFactory([](const Zone &) { return new FakeMediaPlayer; });
    TimedPlay *bellInC = scheduler.dispatcher()->timedPlayFor(
        ZoneTable::read(day.f.settings).targeted({QStringLiteral("C")}).constFirst());
    QVERIFY(bellInC);
    // Makes the bell in C look as if it were ringing, on the dispatcher's player and not the
    // signal's. The signal has to stop it there as well as on the main player.
    static_cast<FakeMediaPlayer *>(bellInC->player())->state = MediaPlayer::Playing;

    EmergencySignal &signal = day.startSignal();
    signal.start(SignalKind::Lockdown, false, Panel, {QStringLiteral("B"), QStringLiteral("C")});
    QCOMPARE(bellInC->player()->playState(), int(MediaPlayer::Stopped));
    QCOMPARE(signal.statusText(), QStringLiteral("紧急信号：封闭  8:00:00 起  来源：控制面板  "
                                                 "区域：B、C"));

    // Only C's output fails. B must not notice, and the message has to name the zone so that the
    // broken output can be found.
    day.zonePlayers[QStringLiteral("bell_c")]->fail(QStringLiteral("没有这个输出"));
    QVERIFY(day.soundingIn(QStringLiteral("bell_b")));
    const QString told = QStringLiteral("区域“C”：默认信号音 ") + day.tone(SignalKind::Lockdown) +
                         QStringLiteral(" 无法播放：没有这个输出");
    QVERIFY2(day.f.log.text().contains(told), qPrintable(day.f.log.text()));
    // Lockdown's default is 8 s on and 4 s off, so the second sounding begins at 8:00:12.
    day.advanceTo(QStringLiteral("8:00:12.100")); // the second on part tries C again
    QVERIFY(day.soundingIn(QStringLiteral("bell_c")));
    day.zonePlayers[QStringLiteral("bell_c")]->fail(QStringLiteral("没有这个输出"));
    // C has failed twice by now and was reported once, so an output that stays broken does not
    // fill the log while the signal goes on.
    QCOMPARE(day.f.logCount(QStringLiteral("默认信号音 ")), 1);

    // A power cut: the program starts again and sounds in B and C, not in A.
    day.signal.reset();
    EmergencySignal &again = day.startSignal();
    again.resumeAfterRestart();
    // The zones come back with the signal. Without them the restart would sound in A too, since an
    // empty list means every zone.
    QCOMPARE(again.zones(), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    QVERIFY(day.soundingIn(QStringLiteral("bell_b")));
    QVERIFY(day.soundingIn(QStringLiteral("bell_c")));
    QVERIFY(!day.soundingIn(QString()));
}

// Runs on a core application without a GUI, so the test needs no display. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEmergencySignal)
#include "tst_emergencysignal.moc"
