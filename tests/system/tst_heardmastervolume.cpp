// The master volume heard through the null sink of a private PulseAudio: the
// slider sets the default sink to position × 2000 and the recorded level
// follows; a level locked at 16 that someone lowers with pactl is put back
// before the next bell; without a sound server volume control is disabled
// with one log line while plays go on, and a server started later is found
// at the next initvolume.
#include "heardbellday.h"
#include "heardtest.h"
#include "schedulerfixture.h"
#include "soundrecorder.h"
#include "system/mastervolumecontrol.h"
#include "system/pulsemixer.h"
#include "tonefile.h"

#include "playback/playdispatcher.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

constexpr double Audible = -75;  // dBFS
// Half amplitude is −6.02 dB, and the RMS of a sine lies 3.01 dB below its peak: together −9.03.
constexpr double ToneDb = -9.03; // a sine of amplitude 0.5 with the sink at 100 %
constexpr double Tolerance = 1.5;
const QString NoMixer = QStringLiteral("：未能取得音量控制，已禁用!");

// The level a full tone is recorded at with the sink at volume v: PulseAudio's
// volume is cubic, 60·log10(v / 65536) dB.
double expectedDb(int volume)
{
    // For 32000 this is −9.03 − 18.68, about −27.7 dB. Each halving of the volume takes off
    // another 18 dB.
    return ToneDb + 60 * std::log10(volume / 65536.0);
}

QString pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    // An empty string stands for a pactl that did not start, did not finish in 10 seconds or
    // reported failure.
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The default sink's volume as pactl reports it (its first channel), or -1.
int sinkVolume()
{
    const QString text =
        pactl({QStringLiteral("get-sink-volume"), QStringLiteral("@DEFAULT_SINK@")});
    // From "front-left: 65536 / 100%" this takes 65536, the first number between a colon and a
    // slash.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral(":\\s*(\\d+)\\s*/")).match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

bool setSinkVolume(int volume)
{
    QProcess process;
    process.start(QStringLiteral("pactl"),
                  {QStringLiteral("set-sink-volume"), QStringLiteral("@DEFAULT_SINK@"),
                   QString::number(volume)});
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

// Hands out a maker of mixers, not a mixer: each call of it creates a new PulseMixer, which
// connects under the environment of that moment.
MasterVolumeControl::MixerFactory pulse()
{
    return [] { return std::make_unique<PulseMixer>(); };
}

} // namespace

// The tests share one recorder and the one default sink, so they depend on each other's leftovers:
// init() waits for quiet before each, and every test sets the sink or the server it needs. The
// last one changes the environment of the whole process.
class TestHeardMasterVolume : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void sliderSetsSinkAndLevel();
    void lockedLevelPutBackBeforeBell();
    void soundServerAbsentThenStarted();

private:
    // The steady level of the recording from a moment settleMs after now.
    double levelAfterSettling(int settleMs = 500);

    SoundRecorder m_recorder;
    // −1 means the volume was not read, and then cleanupTestCase() leaves the sink alone.
    int m_volumeBefore = -1;
};

void TestHeardMasterVolume::initTestCase()
{
    if (!HeardTest::startRecording(m_recorder))
        return;
    m_volumeBefore = sinkVolume();
    QVERIFY2(m_volumeBefore >= 0, "pactl cannot read the default sink's volume");
}

void TestHeardMasterVolume::init()
{
    // Sound left over from the test before would otherwise be measured as part of the next.
    QVERIFY(HeardTest::waitForQuiet(m_recorder, 5000));
}

void TestHeardMasterVolume::cleanupTestCase()
{
    if (m_volumeBefore >= 0)
        setSinkVolume(m_volumeBefore);
}

// Measures a window of 500 ms. With the default settling time it covers 500 to 1000 ms after the
// call, so sound already on its way at the old volume is left out. If the recording does not get
// that far in 8 seconds, the result is SilenceDb.
double TestHeardMasterVolume::levelAfterSettling(int settleMs)
{
    const qint64 from = SoundRecorder::nowMs() + settleMs;
    if (!m_recorder.waitUntilRecorded(from + 500, 8000))
        return SoundRecorder::SilenceDb;
    return m_recorder.steadyLevelDb(from, from + 500);
}

void TestHeardMasterVolume::sliderSetsSinkAndLevel()
{
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    // Long enough to sound through all four positions, each of which takes about a second to
    // settle and measure.
    QVERIFY(ToneFile::writeTone(tone, 440, 12000, 0.5));
    // Set before initvolume(), because the slider position and volume checked below are taken from
    // the sink.
    QVERIFY(setSinkVolume(65536));

    SchedulerFixture f(QDateTime::currentDateTimeUtc());
    f.settings.writeini(QStringLiteral("cs"), QStringLiteral("lockvol"), QStringLiteral("0"));
    MasterVolumeControl volume(&f.state, &f.settings, &f.log, pulse());
    volume.initvolume(true);
    QCOMPARE(volume.state(), int(MasterVolumeControl::Unlocked));
    QCOMPARE(volume.sliderPosition(), 32); // 65536 shows at the top
    QCOMPARE(volume.masterVolume()->prSpeakerMaxVolume(), 65536);

    QProcess player;
    player.start(QStringLiteral("paplay"), {tone});
    QVERIFY2(player.waitForStarted(5000), "paplay does not start");
    const qint64 heard = m_recorder.waitForSound(-40, SoundRecorder::nowMs() - 200, 8000);
    // The slider is not moved until the tone is in the recording, so the levels below belong to
    // sound that is already playing.
    QVERIFY2(heard != SoundRecorder::Never, "the tone is not heard");

    // The order goes down, up and down again. The sink gets 64000, 32000, 48000 and 16000, for
    // which about −9.6, −27.7, −17.1 and −45.8 dB are expected. Even the first position is a
    // change, as the sink stood at 65536.
    for (const int position : {32, 16, 24, 8}) {
        volume.moveSlider(position);
        QCOMPARE(sinkVolume(), position * 2000);
        QCOMPARE(volume.masterVolume()->prSpeakerVolume(), position * 2000);
        const double level = levelAfterSettling();
        // Neighbouring steps lie more than 10 dB apart, so a tolerance of 1.5 dB cannot take one
        // position for another.
        QVERIFY2(qAbs(level - expectedDb(position * 2000)) < Tolerance,
                 qPrintable(QStringLiteral("position %1: recorded %2 dB, expected %3 dB")
                                .arg(position)
                                .arg(level)
                                .arg(expectedDb(position * 2000))));
    }
    // The tone is longer than the checks. When a check fails earlier, the QProcess destructor ends
    // the player.
    player.kill();
    player.waitForFinished(5000);
}

void TestHeardMasterVolume::lockedLevelPutBackBeforeBell()
{
    HeardBellDay day;
    const QString bell = day.writeTones(QStringLiteral("bells/上课.wav"), {{660, 1000, 0.5}});
    QVERIFY(!bell.isEmpty());
    // The setting uses a backslash, while the file above was written with a slash: the bell is
    // heard only if the path is translated on the way.
    day.setBell(1, QStringLiteral("上课"), QStringLiteral("bells\\上课.wav"), true);
    day.settings.writeini(QStringLiteral("cs"), QStringLiteral("lockvol"), QStringLiteral("1"));
    // 16 is a slider position: 16 × 2000 = 32000.
    day.settings.writeini(QStringLiteral("cs"), QStringLiteral("volume"), QStringLiteral("16"));
    // Starting from full volume, the 32000 read after initvolume() must have been set by it.
    QVERIFY(setSinkVolume(65536));

    MasterVolumeControl volume(&day.state, &day.settings, &day.log, pulse());
    volume.initvolume(true);
    QCOMPARE(volume.state(), int(MasterVolumeControl::Locked));
    QCOMPARE(sinkVolume(), 32000); // locked at start-up: at once

    // Three seconds leave time to start the day and turn the sink down before the bell is due.
    const QTime start = day.secondsAhead(3);
    QVERIFY(day.addItem(start, QStringLiteral("bell1")));
    BellScheduler &scheduler = day.startDay();
    // The dispatcher calls this for a play. It holds a reference to volume, so no play may start
    // after volume is gone.
    scheduler.dispatcher()->setLockedVolumeReapply([&volume] { volume.reapplyLockedVolume(); });

    // Someone at the computer turns the loudspeakers down (-64 dB) before the bell.
    QVERIFY(setSinkVolume(8000));
    // Makes sure that the lowering took effect and was not undone at once; the 32000 at the end
    // then comes from a later reapply.
    QCOMPARE(sinkVolume(), 8000);

    // The bell's time of day is turned into the recorder's time, in which all the marks below are
    // reckoned.
    const qint64 startMs = HeardBellDay::recorderMs(m_recorder, start);
    QVERIFY(m_recorder.waitUntilRecorded(startMs + 1800, 15000));
    // The threshold separates the two cases: at 8000 the bell would be recorded near −64 dB and
    // not be found, at 32000 it is near −28 dB. The search begins a second early so that a bell
    // before its time is found and fails the next check.
    const qint64 onset = m_recorder.firstAbove(-50, startMs - 1000, startMs + 1800);
    QVERIFY2(onset >= startMs && onset < startMs + 1000, "the bell is not heard in its second");
    // Keeps to the inside of the 1000 ms bell, away from its onset and its end.
    const double level = m_recorder.steadyLevelDb(onset + 100, onset + 800);
    QVERIFY2(qAbs(level - expectedDb(32000)) < Tolerance,
             qPrintable(QStringLiteral("bell recorded at %1 dB, expected %2 dB")
                            .arg(level)
                            .arg(expectedDb(32000))));
    QCOMPARE(sinkVolume(), 32000);
}

// Runs through both halves with one MasterVolumeControl: first no server can be reached, then one
// is started and the same object is switched on again.
void TestHeardMasterVolume::soundServerAbsentThenStarted()
{
    const QByteArray server = qgetenv("PULSE_SERVER");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray state = qgetenv("PULSE_STATE_PATH");
    QTemporaryDir nowhere;
    // The socket lies in a new, empty folder, so no server answers there. This must be set before
    // initvolume() makes its mixer.
    qputenv("PULSE_SERVER", "unix:" + nowhere.filePath(QStringLiteral("native")).toUtf8());

    SchedulerFixture f(SchedulerFixture::at(QDate(2026, 3, 2), QStringLiteral("8:00:00")));
    f.settings.writeini(QStringLiteral("cs"), QStringLiteral("lockvol"), QStringLiteral("1"));
    // 20 × 2000 = 40000, checked once a server is there.
    f.settings.writeini(QStringLiteral("cs"), QStringLiteral("volume"), QStringLiteral("20"));
    MasterVolumeControl volume(&f.state, &f.settings, &f.log, pulse());
    QElapsedTimer took;
    took.start();
    volume.initvolume(true);
    qInfo("initvolume without a sound server took %lld ms", took.elapsed());
    QCOMPARE(volume.state(), int(MasterVolumeControl::Disabled));
    QCOMPARE(f.state.VolumeControlOn, qint16(0));
    QCOMPARE(f.log.text().count(NoMixer), 1);
    // One line end in all: the message is the only line logged.
    QCOMPARE(f.log.text().count(QStringLiteral("\r\n")), 1);

    // A bell goes on all the same.
    BellScheduler &scheduler = f.startScheduler();
    scheduler.dispatcher()->setLockedVolumeReapply([&volume] { volume.reapplyLockedVolume(); });
    f.setBell(1, QStringLiteral("上课"), f.soundFile("bells/1.wav"), true);
    // Forgets the calls made so far, so that the setFile looked for below comes from this play.
    f.player.calls.clear();
    scheduler.dispatcher()->playitem(f.bells.path(1), QString(), PlayDispatcher::NotAnItem, 100);
    QVERIFY2(f.player.calls.contains(QStringLiteral("setFile(%1)").arg(f.bells.path(1))),
             qPrintable(f.player.calls.join(QLatin1Char(','))));

    // A sound server starts: the next switching on (the options' OK) finds it.
    const QString script = QStringLiteral(BELL_SOURCE_DIR "/scripts/sound-env.sh");
    QProcess start;
    start.start(QStringLiteral("bash"), {script, QStringLiteral("start")});
    QVERIFY(start.waitForFinished(30000) && start.exitCode() == 0);
    QString folder;
    // The script prints its settings as shell lines. export PULSE_SERVER='unix:/x' gives the name
    // PULSE_SERVER and the value unix:/x; lines of another form are passed over.
    for (const QString &line : QString::fromUtf8(start.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^export (\\w+)='(.*)'$")).match(line);
        if (!match.hasMatch())
            continue;
        // Set in this process, so that both the next PulseMixer and the pactl child processes
        // reach the new server.
        qputenv(match.captured(1).toUtf8().constData(), match.captured(2).toUtf8());
        if (match.captured(1) == QStringLiteral("BELL_SOUND_ENV"))
            folder = match.captured(2);
    }
    // Placed before the next check, so the server is stopped however the test ends from here on,
    // also when a QVERIFY returns early.
    const auto stopServer = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("stop"), folder});
        qputenv("PULSE_SERVER", server);
        qputenv("XDG_RUNTIME_DIR", runtime);
        qputenv("PULSE_STATE_PATH", state);
    });
    QVERIFY(!folder.isEmpty());

    volume.initvolume(true);
    QCOMPARE(volume.state(), int(MasterVolumeControl::Locked));
    // −1 is the "on" value of this flag, with all bits set, and 0 is "off".
    QCOMPARE(f.state.VolumeControlOn, qint16(-1));
    QCOMPARE(sinkVolume(), 40000);
    // Still one: the successful switching on added no second complaint.
    QCOMPARE(f.log.text().count(NoMixer), 1);
}

QTEST_GUILESS_MAIN(TestHeardMasterVolume)
#include "tst_heardmastervolume.moc"
