// A timed item heard for real: the schedule clock starts it in its second,
// the stop timer lowers it in three steps over its last three seconds and
// stops it in its stop second.
#include "common/timeofday.h"
#include "heardbellday.h"
#include "heardtest.h"
#include "playback/playdispatcher.h"
#include "soundrecorder.h"

#include <QTest>

#include <algorithm>

namespace {

constexpr double Audible = -40;  // dBFS: the tone is there
constexpr double ToneDb = -9.03; // a sine of amplitude 0.5 at full volume
constexpr double Tolerance = 2;  // dB
// Half a window is short enough for a dropout of a busy machine to move its
// level a little; a late step or a repeat at the wrong level moves it by a
// whole step (10 dB) or to silence.
constexpr double HalfTolerance = 5; // dB
constexpr int ItemSeconds = 6;      // from the start second to the stop second
// The stop timer's fixed steps, in hundredths of a decibel, for 3, 2 and 1
// seconds left.
constexpr int FadeSteps[] = {-1010, -2010, -3010};

QByteArray figures(const QList<double> &levels, qint64 onsetDelay)
{
    QByteArray text = "levels of the seconds after the start:";
    for (double level : levels)
        text += ' ' + QByteArray::number(level, 'f', 1);
    return text + "; heard " + QByteArray::number(onsetDelay) + " ms into its start second";
}

} // namespace

class TestHeardStopTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void fadesOverLastThreeSecondsAndStops_data();
    void fadesOverLastThreeSecondsAndStops();

private:
    SoundRecorder m_recorder;
};

void TestHeardStopTime::initTestCase()
{
    HeardTest::startRecording(m_recorder);
}

void TestHeardStopTime::init()
{
    QVERIFY(HeardTest::waitForQuiet(m_recorder));
}

void TestHeardStopTime::fadesOverLastThreeSecondsAndStops_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("toneMs");
    QTest::addColumn<bool>("lastOfDay");
    QTest::newRow("full volume") << 100 << 8000 << false;
    // The steps are fixed: an item quieter than the first grows louder at it.
    QTest::newRow("quieter than the first step") << 60 << 8000 << false;
    // A timed item repeats its file until the stop, every time at its volume.
    QTest::newRow("repeating until its stop") << 60 << 1500 << false;
    // The end of the day leaves the stop timer armed.
    QTest::newRow("last of the day, repeating") << 100 << 1500 << true;
    // A short file starts again more than once in every second of the fade:
    // each repeat starts at the level the fade has reached, and each step
    // still lands in its second.
    QTest::newRow("short file repeating across every step") << 100 << 700 << false;
}

void TestHeardStopTime::fadesOverLastThreeSecondsAndStops()
{
    QFETCH(int, volume);
    QFETCH(int, toneMs);
    QFETCH(bool, lastOfDay);
    HeardBellDay day;
    QVERIFY(!day.writeTones(QStringLiteral("music/长音.wav"), {{440, toneMs, 0.5}}).isEmpty());
    const QTime start = day.secondsAhead(2);
    const QTime stop = start.addSecs(ItemSeconds);
    QVERIFY(day.addItem(start, QStringLiteral("music\\长音.wav"), stop, volume));
    if (!lastOfDay)
        QVERIFY(day.addItem(stop.addSecs(60), QStringLiteral("music\\长音.wav")));
    BellScheduler &scheduler = day.startDay();

    const qint64 startMs = HeardBellDay::recorderMs(m_recorder, start);
    const qint64 stopMs = HeardBellDay::recorderMs(m_recorder, stop);
    QVERIFY(m_recorder.waitUntilRecorded(stopMs + 2000, 15000));

    const qint64 onset = m_recorder.firstAbove(Audible, startMs - 1000);
    QVERIFY2(onset != SoundRecorder::Never, "the item was never heard");
    const qint64 delay = onset - startMs;
    QVERIFY2(delay >= 0 && delay < 1000, qPrintable(QStringLiteral("heard %1 ms after the start "
                                                                   "of its second")
                                                        .arg(delay)));

    // A fade step comes at most a quarter second into its second (the stop
    // timer's interval near the end), the stop the same into the stop second.
    // A volume change is heard within milliseconds, far sooner than a slow
    // start is, so the start's delay only stretches the wait by up to another
    // quarter second; each window still ends before the next change can come.
    const qint64 settle = std::min<qint64>(delay, 250) + 350;
    // Each half of the window on its own: a step that comes late in its
    // second, or a repeat that starts at the level before it, shows in one.
    const qint64 half = (950 - settle) / 2;
    QList<double> heard;
    QList<double> halves;
    for (qint64 second = startMs + 1000; second < stopMs; second += 1000) {
        heard << m_recorder.steadyLevelDb(second + settle, second + 950);
        halves << m_recorder.steadyLevelDb(second + settle, second + settle + half)
               << m_recorder.steadyLevelDb(second + settle + half, second + 950);
    }
    const QByteArray report = figures(heard, delay) + "; by half seconds " + figures(halves, delay);
    const int attenuation = PlayDispatcher::attenuation(volume);
    const QList<int> expected = {attenuation, attenuation, FadeSteps[0], FadeSteps[1],
                                 FadeSteps[2]};
    QCOMPARE(heard.size(), expected.size());
    for (qsizetype i = 0; i < heard.size(); ++i) {
        // Relative to the item's own level: -9.9, -19.9, -29.9 dB at full volume.
        const double step = (expected[i] - attenuation) / 100.0;
        const double itemDb = ToneDb + attenuation / 100.0;
        QVERIFY2(qAbs(heard[i] - itemDb - step) < Tolerance, report);
        for (qsizetype h = 2 * i; h < 2 * i + 2; ++h)
            QVERIFY2(qAbs(halves[h] - itemDb - step) < HalfTolerance, report);
    }

    QVERIFY2(m_recorder.isSilent(stopMs + 250 + settle, stopMs + 2000), report);
    QCOMPARE(day.player.playState(), int(MediaPlayer::Stopped));
    QCOMPARE(scheduler.isRunning(), !lastOfDay);
    QCOMPARE(day.log.text().count(QStringLiteral("成功停止铃声播放!")), 1);
    QVERIFY2(day.log.text().contains(TimeOfDay::format(stop) +
                                     QStringLiteral("：成功停止铃声播放!\r\n")),
             qPrintable(day.log.text()));
}

QTEST_GUILESS_MAIN(TestHeardStopTime)
#include "tst_heardstoptime.moc"
