// An emergency signal heard for real: a lockdown sounds its rhythm at its own
// level over a master volume locked low, a bell due meanwhile stays silent,
// and after all clear the next bell rings in its second at the locked level.
#include "heardbellday.h"
#include "playback/signaltones.h"
#include "scheduler/emergencysignal.h"
#include "soundrecorder.h"
#include "system/mastervolumecontrol.h"
#include "system/pulsemixer.h"

#include <QDir>
#include <QtEndian>
#include <QTest>

#include <cmath>

namespace {

constexpr double Audible = -55; // dBFS: the bell at the locked level is well above it
constexpr double BellHz = 660;
constexpr int LockedSteps = 10; // of 32: 20000 / 65536, about -31 dB on the sink

// RMS level in dBFS of a 16-bit mono WAV's samples.
double wavLevelDb(const QByteArray &wav)
{
    double sum = 0;
    const qsizetype count = (wav.size() - 44) / 2;
    for (qsizetype i = 0; i < count; ++i) {
        const double sample = qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * i) / 32768.0;
        sum += sample * sample;
    }
    return 10 * std::log10(sum / double(count));
}

// The sink's volume while the test runs; put back at the end.
struct SinkVolume
{
    SinkVolume()
    {
        if (mixer.open() == 0)
            opened = mixer.value(&before);
    }
    ~SinkVolume()
    {
        if (opened)
            mixer.setValue(before);
    }
    PulseMixer mixer;
    quint32 before = 0;
    bool opened = false;
};

} // namespace

class TestHeardEmergency : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void lockdownOverLockedVolumeThenNextBell();

private:
    SoundRecorder m_recorder;
};

void TestHeardEmergency::initTestCase()
{
    if (!m_recorder.start())
        QSKIP(qPrintable(SoundRecorder::skipMessage() + QStringLiteral(" (") +
                         m_recorder.errorString() + QStringLiteral(")")));
    QVERIFY2(m_recorder.waitForData(), "the recording receives no data");
}

void TestHeardEmergency::lockdownOverLockedVolumeThenNextBell()
{
    SinkVolume sink;
    QVERIFY2(sink.opened, qPrintable(sink.mixer.errorString()));
    HeardBellDay day;
    const QString bell = day.writeTones(QStringLiteral("bells/上课.wav"), {{BellHz, 1000, 0.9}});
    QVERIFY(!bell.isEmpty());
    // Short parts, so the test hears two of them: 2 s on, 1 s off; all clear 1 s once.
    for (const auto &[key, value] :
         {std::pair{"lockdown_on", "2"}, {"lockdown_off", "1"}, {"allclear_on", "1"}})
        day.settings.writeini(EmergencyPattern::section(), QString::fromLatin1(key),
                              QString::fromLatin1(value));
    day.settings.writeini(QStringLiteral("cs"), QStringLiteral("lockvol"), QStringLiteral("1"));
    day.settings.writeini(QStringLiteral("cs"), QStringLiteral("volume"),
                          QString::number(LockedSteps));
    MasterVolumeControl volume(&day.state, &day.settings, &day.log,
                               [] { return std::make_unique<PulseMixer>(); });
    volume.initvolume(true);
    QCOMPARE(volume.state(), int(MasterVolumeControl::Locked));

    // Start on a whole second plus 100 ms, so the parts of the rhythm fall on known seconds.
    const QTime first = day.secondsAhead(2, 30);
    const QTime held = first.addSecs(2);  // in the first off part: not rung
    const QTime after = first.addSecs(7); // after all clear: rung in its second
    QVERIFY(day.addItem(held, bell));
    QVERIFY(day.addItem(after, bell));
    BellScheduler &scheduler = day.startDay();

    GstMediaPlayer signalPlayer;
    signalPlayer.warmUp();
    const QString toneFolder = day.tree.path(QStringLiteral("music"));
    QCOMPARE(SignalTones::writeMissing(toneFolder).size(), SignalTones::Count);
    EmergencySignal signal(day.context, &signalPlayer, toneFolder,
                           [] { return std::make_unique<PulseMixer>(); });
    signal.setScheduleHold([&scheduler](bool isHeld) { scheduler.setHeld(isHeld); });

    const qint64 firstMs = HeardBellDay::recorderMs(m_recorder, first);
    QTest::qWait(int(firstMs + 100 - SoundRecorder::nowMs()));
    signal.start(SignalKind::Lockdown, false, EmergencySignal::controlPanelSource());
    QTest::qWait(int(firstMs + 4100 - SoundRecorder::nowMs()));
    signal.start(SignalKind::AllClear, false, EmergencySignal::controlPanelSource());
    QVERIFY(m_recorder.waitUntilRecorded(firstMs + 8500, 15000));
    QVERIFY(!signal.isActive());

    // The lockdown at the tone's own level, ~31 dB above what the lock allows.
    const double toneDb = wavLevelDb(SignalTones::wavData(int(SignalKind::Lockdown)));
    const double onDb = m_recorder.steadyLevelDb(firstMs + 400, firstMs + 1900);
    QVERIFY2(std::abs(onDb - toneDb) < 3,
             qPrintable(QStringLiteral("signal at %1 dB, its tone %2 dB").arg(onDb).arg(toneDb)));
    // Off part, where the held bell would have rung; then the second on part.
    QVERIFY2(m_recorder.isSilent(firstMs + 2300, firstMs + 2950),
             qPrintable(QStringLiteral("off part at %1 dB")
                            .arg(m_recorder.levelDb(firstMs + 2300, firstMs + 2950))));
    QVERIFY(m_recorder.steadyLevelDb(firstMs + 3400, firstMs + 4000) > toneDb - 3);
    QVERIFY(day.log.text().contains(bell + QStringLiteral(" 因紧急信号未播放")));

    // After all clear: the next bell in its start second, at the locked level again.
    const qint64 afterMs = HeardBellDay::recorderMs(m_recorder, after);
    const qint64 onset = m_recorder.firstAbove(Audible, afterMs - 1500, afterMs + 1500);
    QVERIFY2(onset >= afterMs && onset < afterMs + 1000,
             qPrintable(QStringLiteral("bell heard at %1 ms of its second (never: -1)")
                            .arg(onset == SoundRecorder::Never ? -1 : onset - afterMs)));
    const double bellDb = m_recorder.steadyLevelDb(afterMs + 300, afterMs + 800);
    qInfo(
        "signal %.1f dB (its tone %.1f dB), bell after all clear %.1f dB, %lld ms into its second",
        onDb, toneDb, bellDb, onset - afterMs);
    QVERIFY2(bellDb < onDb - 20, qPrintable(QStringLiteral("bell at %1 dB").arg(bellDb)));
    quint32 level = 0;
    QVERIFY(sink.mixer.value(&level));
    QCOMPARE(level, quint32(LockedSteps * MasterVolumeControl::Step));
}

QTEST_GUILESS_MAIN(TestHeardEmergency)
#include "tst_heardemergency.moc"
