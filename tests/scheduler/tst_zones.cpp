// Zones on a virtual clock: a record rings only in the zones it names, an
// item for several zones starts in all of them in the same moment with its
// volume, stop time and fade in each, and a zone whose output is gone is
// told without silencing the others.

#include "playback/playdispatcher.h"
#include "playback/timedplay.h"
#include "scheduler/todaylist.h"
#include "scheduler/zonelead.h"
#include "schedulerfixture.h"
#include "settings/zonetable.h"

#include <QTest>

#include <map>
#include <memory>

namespace {

const QDate Monday(2026, 3, 2);

QDateTime at(const QString &time)
{
    return SchedulerFixture::at(Monday, time);
}

// A school with three zones: A on the default output (the fixture's
// player), B and C on sinks of their own, each with a recording player.
struct ZonedDay
{
    ZonedDay() : f(at("7:59:00"))
    {
        ZoneTable({{"A", ""}, {"B", "sink_b"}, {"C", "sink_c"}}).write(f.settings);
        f.setCurrentPlan(QStringLiteral("p"));
        f.database.addPlan(QStringLiteral("p"));
        BellScheduler &scheduler = f.startScheduler();
        scheduler.setOutputCheck([this](const Zone &zone) {
            return missingSinks.contains(zone.sink())
                       ? QStringLiteral("声音输出 %1 不存在").arg(zone.sink())
                       : QString();
        });
        scheduler.dispatcher()->setPlayerFactory([this](const Zone &zone) {
            auto *player = new FakeMediaPlayer;
            player->setStartupOptions(true, true);
            player->calls.clear();
            players[zone.sink()] = player;
            return player;
        });
    }

    void addRecord(const QString &time, const QString &zones, const QString &stop = QString(),
                   int volume = 100)
    {
        ScheduleRecord record;
        record.plan = QStringLiteral("p");
        record.playtime = time;
        record.playname = f.soundFile(QStringLiteral("music/%1.wav").arg(time.left(1)));
        if (!stop.isEmpty())
            record.endtime = stop;
        record.volu = volume;
        record.setPlaysOn(2, true);
        record.zones = zones;
        QCOMPARE(f.database.addRecord(record), Database::Result::Done);
    }

    void runUntil(const QString &time)
    {
        while (f.virtualClock.now() < at(time))
            f.virtualClock.advance(50);
    }

    // The files each zone's player was given, as "A:8.wav".
    QStringList started() const
    {
        QStringList result;
        const auto files = [&result](const QString &zone, const FakeMediaPlayer *player) {
            for (const QString &call : player->calls) {
                if (call.startsWith(QLatin1String("setFile(")))
                    result << zone + QLatin1Char(':') +
                                  call.section(QLatin1Char('/'), -1).chopped(1);
            }
        };
        files(QStringLiteral("A"), &f.player);
        if (players.count(QStringLiteral("sink_b")))
            files(QStringLiteral("B"), players.at(QStringLiteral("sink_b")));
        if (players.count(QStringLiteral("sink_c")))
            files(QStringLiteral("C"), players.at(QStringLiteral("sink_c")));
        return result;
    }

    SchedulerFixture f;
    std::map<QString, FakeMediaPlayer *> players; // by sink, owned by the dispatcher
    QStringList missingSinks;
};

} // namespace

class TestZones : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRecordRingsOnlyInItsZones()
    {
        ZonedDay day;
        day.addRecord(QStringLiteral("8:00:00"), QStringLiteral("B"));
        day.addRecord(QStringLiteral("9:00:00"), QString());
        day.addRecord(QStringLiteral("6:30:00"), QStringLiteral("C|A")); // past: not played late
        day.f.scheduler().loadtoday(0);
        const TodayList &list = *day.f.scheduler().todayList();
        QCOMPARE(list.headerData(TodayList::ZonesColumn, Qt::Horizontal).toString(),
                 QStringLiteral("区域"));
        QCOMPARE(list.text(1, TodayList::ZonesColumn), QStringLiteral("C、A"));
        QCOMPARE(list.text(3, TodayList::ZonesColumn), QStringLiteral("全部"));
        day.runUntil(QStringLiteral("8:00:30"));
        QCOMPARE(day.started(), QStringList{"B:8.wav"});
        day.runUntil(QStringLiteral("9:00:01"));
        QCOMPARE(day.started(), QStringList({"A:9.wav", "B:8.wav", "B:9.wav", "C:9.wav"}));
    }

    // The same tick gives every zone its file, its volume and its stop timer;
    // the fade's three steps and the stop come in each.
    void oneItemStartsAndFadesInEveryZoneTogether()
    {
        ZonedDay day;
        day.addRecord(QStringLiteral("8:00:00"), QString(), QStringLiteral("8:00:10"), 80);
        day.f.scheduler().loadtoday(0);
        QList<QDateTime> startedAt; // one report per zone
        QObject::connect(day.f.scheduler().dispatcher(), &PlayDispatcher::itemPlayed,
                         [&] { startedAt << day.f.virtualClock.now(); });
        day.runUntil(QStringLiteral("8:00:20"));
        QCOMPARE(startedAt.size(), 3);
        QCOMPARE(startedAt.count(startedAt.first()), 3);
        QVERIFY(startedAt.first() >= at("8:00:00") && startedAt.first() < at("8:00:01"));
        const QStringList expected = {
            "setRepeatCount(200)",
            QStringLiteral("setFile(%1)").arg(day.f.tree.path(QStringLiteral("music/8.wav"))),
            "setVolume(-820)",
            "setVolume(-1010)",
            "setVolume(-2010)",
            "setVolume(-3010)",
            "stop"};
        const auto withoutRepeats = [](QStringList calls) {
            calls.removeDuplicates();
            return calls;
        };
        QCOMPARE(withoutRepeats(day.f.player.calls), expected);
        QCOMPARE(withoutRepeats(day.players.at("sink_b")->calls), expected);
        QCOMPARE(withoutRepeats(day.players.at("sink_c")->calls), expected);
        QCOMPARE(day.f.logCount(QStringLiteral("成功停止铃声播放!")), 3);
    }

    // A Snapcast zone is fed its latency before the second, so that it is
    // heard in it; the others start in the second, and nothing twice.
    void aNetworkZoneStartsEarlyByItsLatency()
    {
        ZonedDay day;
        ZoneTable({{"A", ""}, {"B", "sink_b"}, {"N", "snapcast:/run/bells.fifo,800"}})
            .write(day.f.settings);
        day.addRecord(QStringLiteral("8:00:00"), QString());
        day.f.scheduler().loadtoday(0);
        QList<QDateTime> startedAt;
        QObject::connect(day.f.scheduler().dispatcher(), &PlayDispatcher::itemPlayed,
                         [&] { startedAt << day.f.virtualClock.now(); });
        day.runUntil(QStringLiteral("8:00:05"));
        QCOMPARE(startedAt.size(), 3);
        QVERIFY2(qAbs(startedAt.at(0).msecsTo(at("8:00:00")) - (800 - ZoneLead::MarginMs)) < 20,
                 qPrintable(startedAt.at(0).toString(QStringLiteral("H:mm:ss.zzz"))));
        QVERIFY(startedAt.at(1) >= at("8:00:00") && startedAt.at(1) < at("8:00:01"));
        QCOMPARE(startedAt.at(2), startedAt.at(1));
        QCOMPARE(day.players.at(QString())->calls.count(QStringLiteral("setRepeatCount(1)")), 1);
    }

    // Its line names the zone; the others ring on, and the next item rings
    // in the zone again once its output is back.
    void aZoneWhoseOutputIsGoneIsToldAndTheOthersRing()
    {
        ZonedDay day;
        day.missingSinks = {QStringLiteral("sink_b")};
        day.addRecord(QStringLiteral("8:00:00"), QString());
        day.addRecord(QStringLiteral("8:30:00"), QStringLiteral("gone"));
        day.f.scheduler().loadtoday(0);
        QCOMPARE(
            day.f.logCount(QStringLiteral("：区域“B”的声音输出 sink_b 不存在，到时将无法播放！")),
            1);
        QCOMPARE(day.f.logCount(QStringLiteral(" 所选区域都已不存在，到时将无法播放！")), 1);
        QVERIFY(day.f.scheduler().todayList()->isMissing(2));

        day.runUntil(QStringLiteral("8:00:01"));
        day.players.at("sink_b")->fail(QStringLiteral("无法打开声音输出"));
        QCOMPARE(day.f.logCount(QStringLiteral(" 播放出错（区域“B”）：无法打开声音输出")), 1);
        QCOMPARE(day.started(), QStringList({"A:8.wav", "B:8.wav", "C:8.wav"}));
        QCOMPARE(day.f.player.playState(), int(MediaPlayer::Playing));

        day.runUntil(QStringLiteral("8:30:01"));
        QCOMPARE(day.started().size(), 3); // the record of a deleted zone rings nowhere
        QCOMPARE(day.f.logCount(QStringLiteral(" 所选区域都已不存在，未播放")), 1);
    }

    // Without zones in bell.ini nothing changes: the default output alone,
    // no output asked after.
    void aSchoolWithoutZonesRingsOnTheDefaultOutput()
    {
        SchedulerFixture f(at("7:59:00"));
        f.setCurrentPlan(QStringLiteral("p"));
        f.addRecord(QStringLiteral("p"), QStringLiteral("8:00:00"), f.soundFile("a.wav"), {2});
        BellScheduler &scheduler = f.startScheduler();
        int asked = 0;
        scheduler.setOutputCheck([&asked](const Zone &) {
            ++asked;
            return QString();
        });
        scheduler.dispatcher()->setPlayerFactory(
            [](const Zone &) -> MediaPlayer * { return nullptr; });
        scheduler.loadtoday(0);
        while (f.virtualClock.now() < at("8:00:01"))
            f.virtualClock.advance(50);
        QCOMPARE(f.plays.size(), 1);
        QCOMPARE(asked, 0);
        QCOMPARE(scheduler.todayList()->text(1, TodayList::ZonesColumn), QString());
        QVERIFY(!f.log.text().contains(QStringLiteral("区域")));
    }
};

QTEST_GUILESS_MAIN(TestZones)
#include "tst_zones.moc"
