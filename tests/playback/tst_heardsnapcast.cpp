// A network zone heard for real: a Snapcast server fed by the program
// through its pipe source and two clients on 127.0.0.1, each playing into a
// recorded null sink of its own, as two buildings would. The bell is heard
// in both within its second (the program starts it early by the zone's
// latency), and the two buildings hear it together.
#include "heardbellday.h"
#include "heardtest.h"
#include "playback/snapcastfeed.h"
#include "snapcastrig.h"
#include "soundrecorder.h"
#include "zonesinks.h"

#include <QTest>

#include <memory>

namespace {

constexpr double Audible = -40; // dBFS
const QStringList Rooms = {QStringLiteral("bell_room_1"), QStringLiteral("bell_room_2")};

} // namespace

class TestHeardSnapcast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void bothBuildingsHearTheBellInItsSecondTogether();

private:
    std::unique_ptr<ZoneSinks> m_sinks;
    std::unique_ptr<SnapcastRig> m_snapcast;
    std::unique_ptr<SoundRecorder> m_recorders[2];
};

void TestHeardSnapcast::initTestCase()
{
    SoundRecorder probe;
    if (!probe.start())
        QSKIP(qPrintable(SoundRecorder::skipMessage()));
    if (!SnapcastRig::available())
        QSKIP("snapserver and snapclient are not installed (scripts/deps.sh installs them)");
    m_sinks = std::make_unique<ZoneSinks>();
    QVERIFY2(m_sinks->load(Rooms), qPrintable(m_sinks->errorString()));
    m_snapcast = std::make_unique<SnapcastRig>();
    QVERIFY2(m_snapcast->start(Rooms), qPrintable(m_snapcast->errorString()));
    // The program feeds the stream from its start on: the clients settle in
    // time with the server before the first bell.
    QVERIFY(SnapcastFeed::of(m_snapcast->fifo()));
    QTest::qWait(3000);
    for (int i = 0; i < 2; ++i) {
        m_recorders[i] = std::make_unique<SoundRecorder>(Rooms[i] + QStringLiteral(".monitor"));
        QVERIFY(HeardTest::startRecording(*m_recorders[i]));
    }
}

void TestHeardSnapcast::cleanupTestCase()
{
    for (auto &recorder : m_recorders)
        recorder.reset();
    m_snapcast.reset();
    m_sinks.reset();
}

void TestHeardSnapcast::bothBuildingsHearTheBellInItsSecondTogether()
{
    HeardBellDay day;
    day.setZones(ZoneTable({{QStringLiteral("北楼"), m_snapcast->zoneOutput()}}));
    QVERIFY(!day.writeTones(QStringLiteral("music/铃.wav"), {{660, 1000, 0.5}}).isEmpty());
    const QTime start = day.secondsAhead(4);
    QVERIFY(day.addItem(start, QStringLiteral("music\\铃.wav")));
    day.startDay();

    const qint64 startMs = HeardBellDay::recorderMs(*m_recorders[0], start);
    qint64 onsets[2];
    for (int i = 0; i < 2; ++i) {
        QVERIFY(m_recorders[i]->waitUntilRecorded(startMs + 2000, 15000));
        onsets[i] = m_recorders[i]->firstAbove(Audible, startMs - 2000, startMs + 2000, 5);
        QVERIFY2(onsets[i] != SoundRecorder::Never, qPrintable(Rooms[i] + " heard nothing"));
    }
    const QString figures = QStringLiteral("heard %1 and %2 ms after the second began")
                                .arg(onsets[0] - startMs)
                                .arg(onsets[1] - startMs);
    qInfo().noquote() << figures;
    for (qint64 onset : onsets)
        QVERIFY2(onset >= startMs && onset < startMs + 1000, qPrintable(figures));
    QVERIFY2(qAbs(onsets[0] - onsets[1]) < 10, qPrintable(figures));
    QVERIFY2(!day.log.text().contains(QStringLiteral("播放出错")), qPrintable(day.log.text()));
}

QTEST_MAIN(TestHeardSnapcast)
#include "tst_heardsnapcast.moc"
