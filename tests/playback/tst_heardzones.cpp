// Zones heard for real: three zones on three null sinks of their own, each
// recorded through its monitor. A record for one zone is silent in the
// others; a record for every zone is heard in each within its second, at
// its volume, faded and stopped in each; a zone whose sink is unplugged
// during the day gets its line and the others ring. An evacuation sounds in
// every zone; a drill for one zone is heard there only.
#include "heardbellday.h"
#include "heardtest.h"
#include "playback/playdispatcher.h"
#include "playback/signaltones.h"
#include "scheduler/emergencysignal.h"
#include "soundrecorder.h"
#include "system/pulsemixer.h"
#include "zonesinks.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

constexpr double Audible = -40;  // dBFS
constexpr double ToneDb = -9.03; // a sine of amplitude 0.5 at full volume
constexpr double Tolerance = 2;  // dB
const QStringList Sinks = {QStringLiteral("bell_zone_a"), QStringLiteral("bell_zone_b"),
                           QStringLiteral("bell_zone_c")};

// The log's lines about zones and plays, without the bells' files the day lacks.
QString zoneLines(const QString &log)
{
    QStringList lines;
    for (const QString &line : log.split(QStringLiteral("\r\n"))) {
        if (line.contains(QStringLiteral("区域")) || line.contains(QStringLiteral("播放成功")) ||
            line.contains(QStringLiteral("播放出错")))
            lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

ZoneTable threeZones()
{
    return ZoneTable({{QStringLiteral("A"), Sinks[0]},
                      {QStringLiteral("B"), Sinks[1]},
                      {QStringLiteral("C"), Sinks[2]}});
}

} // namespace

class TestHeardZones : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void aRecordRingsInItsZonesOnly();
    void aZoneUnpluggedIsToldAndTheOthersRing();
    void anEvacuationSoundsInEveryZone();

private:
    qint64 onsetIn(int zone, qint64 startMs) const
    {
        return m_recorders[zone]->firstAbove(Audible, startMs - 1000, startMs + 2000);
    }

    std::unique_ptr<ZoneSinks> m_sinks;
    std::unique_ptr<SoundRecorder> m_recorders[3];
};

void TestHeardZones::initTestCase()
{
    SoundRecorder probe;
    if (!probe.start())
        QSKIP(qPrintable(SoundRecorder::skipMessage()));
}

void TestHeardZones::init()
{
    m_sinks = std::make_unique<ZoneSinks>();
    QVERIFY2(m_sinks->load(Sinks), qPrintable(m_sinks->errorString()));
    for (int zone = 0; zone < 3; ++zone) {
        m_recorders[zone] =
            std::make_unique<SoundRecorder>(Sinks[zone] + QStringLiteral(".monitor"));
        QVERIFY(HeardTest::startRecording(*m_recorders[zone]));
    }
}

void TestHeardZones::cleanup()
{
    for (auto &recorder : m_recorders)
        recorder.reset();
    m_sinks.reset();
}

// B alone first; then all three in the same second, at 80 %, with a stop
// time: each hears it within its second, at its level, three steps lower in
// the last second, and silent after the stop.
void TestHeardZones::aRecordRingsInItsZonesOnly()
{
    HeardBellDay day;
    day.setZones(threeZones());
    QVERIFY(!day.writeTones(QStringLiteral("music/铃.wav"), {{660, 1000, 0.5}}).isEmpty());
    QVERIFY(!day.writeTones(QStringLiteral("music/长音.wav"), {{440, 8000, 0.5}}).isEmpty());
    const QTime onlyB = day.secondsAhead(2);
    const QTime all = onlyB.addSecs(3);
    const QTime stop = all.addSecs(4);
    QVERIFY(day.addItem(onlyB, QStringLiteral("music\\铃.wav"), QTime(), 100, QStringLiteral("B")));
    QVERIFY(day.addItem(all, QStringLiteral("music\\长音.wav"), stop, 80));
    day.startDay();

    const qint64 onlyBMs = HeardBellDay::recorderMs(*m_recorders[1], onlyB);
    const qint64 allMs = HeardBellDay::recorderMs(*m_recorders[1], all);
    const qint64 stopMs = HeardBellDay::recorderMs(*m_recorders[1], stop);
    for (auto &recorder : m_recorders)
        QVERIFY(recorder->waitUntilRecorded(stopMs + 1500, 20000));

    const qint64 heardB = onsetIn(1, onlyBMs);
    QVERIFY2(
        heardB >= onlyBMs && heardB < onlyBMs + 1000,
        qPrintable(QStringLiteral("B heard %1 ms after its second began").arg(heardB - onlyBMs)));
    QVERIFY(m_recorders[0]->isSilent(onlyBMs - 500, allMs - 100));
    QVERIFY(m_recorders[2]->isSilent(onlyBMs - 500, allMs - 100));

    const double itemDb = ToneDb + PlayDispatcher::attenuation(80) / 100.0;
    const double lastStepDb = ToneDb - 30.10;
    QList<qint64> onsets;
    for (int zone = 0; zone < 3; ++zone) {
        const SoundRecorder &recorder = *m_recorders[zone];
        const qint64 onset = recorder.firstAbove(Audible, allMs - 500, allMs + 2000);
        const QByteArray where = "zone " + QByteArray::number(zone);
        QVERIFY2(onset >= allMs && onset < allMs + 1000, where + " late or early");
        onsets << onset;
        QVERIFY2(qAbs(recorder.steadyLevelDb(allMs + 1300, allMs + 1900) - itemDb) < Tolerance,
                 where + " not at the item's volume");
        QVERIFY2(qAbs(recorder.steadyLevelDb(stopMs - 650, stopMs - 50) - lastStepDb) < Tolerance,
                 where + " not faded");
        QVERIFY2(recorder.isSilent(stopMs + 600, stopMs + 1500), where + " not stopped");
    }
    qInfo() << "onsets after the second began, A B C (ms):" << onsets[0] - allMs
            << onsets[1] - allMs << onsets[2] - allMs;
    QVERIFY(day.log.text().count(QStringLiteral("成功停止铃声播放!")) == 3);
}

void TestHeardZones::aZoneUnpluggedIsToldAndTheOthersRing()
{
    HeardBellDay day;
    day.setZones(threeZones());
    QVERIFY(!day.writeTones(QStringLiteral("music/铃.wav"), {{660, 1000, 0.5}}).isEmpty());
    const QTime start = day.secondsAhead(3);
    QVERIFY(day.addItem(start, QStringLiteral("music\\铃.wav")));
    day.startDay(); // the morning: every sink there
    QVERIFY2(!day.log.text().contains(QStringLiteral("区域")),
             qPrintable(zoneLines(day.log.text())));

    m_recorders[2].reset();
    QVERIFY2(m_sinks->remove(Sinks[2]), qPrintable(m_sinks->errorString()));
    day.scheduler().loadtoday(0); // a rebuild during the day tells of it
    QVERIFY2(day.log.text().contains(
                 QStringLiteral("：区域“C”的声音输出 bell_zone_c 不存在，到时将无法播放！")),
             qPrintable(zoneLines(day.log.text())));

    const qint64 startMs = HeardBellDay::recorderMs(*m_recorders[0], start);
    for (int zone = 0; zone < 2; ++zone) {
        QVERIFY(m_recorders[zone]->waitUntilRecorded(startMs + 1500, 15000));
        const qint64 onset = onsetIn(zone, startMs);
        QVERIFY2(onset >= startMs && onset < startMs + 1000,
                 qPrintable(QStringLiteral("zone %1 not heard in its second").arg(zone)));
    }
    // The output is named as what failed, not the file.
    QTRY_VERIFY2(day.log.text().contains(QRegularExpression(
                     QStringLiteral("播放出错（区域“C”）：(无法打开声音输出|声音输出中断)"))),
                 qPrintable(zoneLines(day.log.text())));
}

// As the program sets it up: the signal's player on the default output, and
// one of its own on each zone's sink, made when the signal starts.
void TestHeardZones::anEvacuationSoundsInEveryZone()
{
    HeardBellDay day;
    day.setZones(threeZones());
    for (const auto &[key, value] : {std::pair{"evacuate_on", "2"}, {"evacuate_off", "1"}})
        day.settings.writeini(EmergencyPattern::section(), QString::fromLatin1(key),
                              QString::fromLatin1(value));
    const QString toneFolder = day.tree.path(QStringLiteral("music"));
    QCOMPARE(SignalTones::writeMissing(toneFolder).size(), SignalTones::Count);
    GstMediaPlayer signalPlayer;
    signalPlayer.warmUp();
    EmergencySignal signal(day.context, &signalPlayer, toneFolder, nullptr);
    signal.setZonePlayerFactory([](const Zone &zone) {
        auto *player = new GstMediaPlayer(zone.output);
        player->warmUp();
        return player;
    });
    signal.setSinkMixers([](const QString &sink) {
        return std::make_unique<PulseMixer>(PulseMixer::DefaultTimeoutMs, sink.toUtf8());
    });

    const qint64 evacuateMs = SoundRecorder::nowMs();
    signal.start(SignalKind::Evacuate, false, EmergencySignal::controlPanelSource());
    QList<qint64> onsets;
    for (int zone = 0; zone < 3; ++zone) {
        SoundRecorder &recorder = *m_recorders[zone];
        QVERIFY(recorder.waitUntilRecorded(evacuateMs + 2500, 15000));
        const qint64 onset = recorder.firstAbove(Audible, evacuateMs, evacuateMs + 2000);
        QVERIFY2(onset != SoundRecorder::Never,
                 qPrintable(QStringLiteral("zone %1 did not hear the evacuation").arg(zone)));
        QVERIFY(recorder.steadyLevelDb(onset + 300, onset + 1200) > -20);
        onsets << onset - evacuateMs;
    }
    qInfo() << "evacuation heard after its start, A B C (ms):" << onsets;

    // A drill in B alone: the evacuation's outputs fall silent, B sounds.
    const qint64 drillMs = SoundRecorder::nowMs();
    signal.start(SignalKind::Evacuate, true, EmergencySignal::controlPanelSource(),
                 {QStringLiteral("B")});
    for (auto &recorder : m_recorders)
        QVERIFY(recorder->waitUntilRecorded(drillMs + 2500, 15000));
    QVERIFY(m_recorders[1]->steadyLevelDb(drillMs + 800, drillMs + 1800) > -20);
    QVERIFY(m_recorders[0]->isSilent(drillMs + 500, drillMs + 2500));
    QVERIFY(m_recorders[2]->isSilent(drillMs + 500, drillMs + 2500));
    signal.stop(EmergencySignal::controlPanelSource());
}

QTEST_MAIN(TestHeardZones)
#include "tst_heardzones.moc"
