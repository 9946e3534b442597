// An output that sleeps when idle, as a real sound card under PulseAudio
// does: a private server of its own (scripts/sound-env.sh --suspend-on-idle)
// whose default sink is suspended after 2 s without a playing stream. A
// prepared bell keeps it awake until the bell has started, is heard from its
// first milliseconds, and then lets it sleep again.
#include "playback/gstmediaplayer.h"
#include "soundrecorder.h"
#include "tonefile.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Tone = ToneFile::Tone;

namespace {

constexpr int IdleSeconds = 2;
constexpr double Audible = -40;
const QString Script = QStringLiteral(BELL_SOURCE_DIR "/scripts/sound-env.sh");

} // namespace

class TestHeardWakeUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void preparedBellKeepsOutputAwakeAndIsHeardWhole();

private:
    // The state pactl gives the sink that sleeps: RUNNING, IDLE or SUSPENDED.
    static QString sinkState();
    static bool waitForSinkState(const QString &state, int timeoutMs);

    QTemporaryDir m_dir;
    QString m_server; // the folder of the private server, for its stop
    std::unique_ptr<SoundRecorder> m_recorder;
};

void TestHeardWakeUp::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QProcess start;
    start.start(QStringLiteral("bash"),
                {Script, QStringLiteral("start"), QStringLiteral("--suspend-on-idle"),
                 QString::number(IdleSeconds)});
    if (!start.waitForFinished(20000) || start.exitCode() != 0)
        QSKIP(qPrintable("no private PulseAudio server: " +
                         QString::fromUtf8(start.readAllStandardError())));
    static const QRegularExpression exported(QStringLiteral("^export (\\w+)='([^']*)'$"));
    for (const QString &line : QString::fromUtf8(start.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch match = exported.match(line);
        if (match.hasMatch())
            qputenv(match.captured(1).toUtf8().constData(), match.captured(2).toUtf8());
    }
    m_server = qEnvironmentVariable("BELL_SOUND_ENV");
    QVERIFY(!m_server.isEmpty());
    // test_sink's monitor: recording the sleeping sink's own would keep it awake.
    m_recorder = std::make_unique<SoundRecorder>(QStringLiteral("test_sink.monitor"));
    QVERIFY2(m_recorder->start(), qPrintable(m_recorder->errorString()));
    QVERIFY2(m_recorder->waitForData(), "the recording receives no data");
    QVERIFY(ToneFile::writeWav(m_dir.filePath("bell.wav"),
                               {Tone{880, 200}, Tone{0, 150}, Tone{440, 500}}));
}

void TestHeardWakeUp::cleanupTestCase()
{
    m_recorder.reset();
    if (!m_server.isEmpty())
        QProcess::execute(QStringLiteral("bash"), {Script, QStringLiteral("stop"), m_server});
}

QString TestHeardWakeUp::sinkState()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")});
    if (!pactl.waitForFinished(5000))
        return {};
    for (const QString &line : QString::fromUtf8(pactl.readAllStandardOutput()).split('\n')) {
        const QStringList fields = line.split('\t');
        if (fields.size() >= 5 && fields.at(1) == QLatin1String("bell_sink"))
            return fields.at(4).trimmed();
    }
    return {};
}

bool TestHeardWakeUp::waitForSinkState(const QString &state, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (sinkState() != state) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(100);
    }
    return true;
}

void TestHeardWakeUp::preparedBellKeepsOutputAwakeAndIsHeardWhole()
{
    GstMediaPlayer player;
    player.setStartupOptions(true, true);
    player.setVolume(-20);
    player.warmUp();
    QVERIFY2(waitForSinkState(QStringLiteral("SUSPENDED"), 3000 * IdleSeconds),
             qPrintable(sinkState()));

    player.prepare(m_dir.filePath("bell.wav"), -20);
    QVERIFY2(waitForSinkState(QStringLiteral("RUNNING"), 2000), qPrintable(sinkState()));
    // Longer than the server lets an idle output be: it stays awake.
    QTest::qWait(1000 * IdleSeconds + 1000);
    QCOMPARE(sinkState(), QStringLiteral("RUNNING"));

    const qint64 start = SoundRecorder::nowMs();
    player.setFile(m_dir.filePath("bell.wav"));
    const qint64 onset = m_recorder->waitForSound(Audible, start);
    QVERIFY2(onset != SoundRecorder::Never, "the bell was never heard");
    QVERIFY2(onset - start < 500, qPrintable(QString::number(onset - start)));
    m_recorder->waitUntilRecorded(onset + 1000);
    // Its first 20 ms are there, and the whole of it.
    QVERIFY(m_recorder->levelDb(onset, onset + 20) > Audible);
    QVERIFY(qAbs(m_recorder->frequencyHz(onset, onset + 100) - 880) < 20);
    const QList<SoundRecorder::Segment> heard = m_recorder->segments(start, onset + 1000, Audible);
    QVERIFY(!heard.isEmpty());
    // Its opening whole (20 ms less would show), then the rest (a dropout of
    // a loaded machine may shorten that a little).
    QVERIFY2(heard.size() >= 2, qPrintable(QString::number(heard.size())));
    const QString figures =
        QStringLiteral("%1 ms at %2 Hz, %3 ms at %4 Hz")
            .arg(heard.at(0).durationMs())
            .arg(m_recorder->frequencyHz(heard.at(0).startMs + 20, heard.at(0).endMs - 20))
            .arg(heard.at(1).durationMs())
            .arg(m_recorder->frequencyHz(heard.at(1).startMs + 20, heard.at(1).endMs - 20));
    QVERIFY2(heard.at(0).durationMs() >= 185 && heard.at(1).durationMs() >= 400,
             qPrintable(figures));
    QVERIFY2(qAbs(m_recorder->frequencyHz(heard.at(0).startMs + 20, heard.at(0).endMs - 20) - 880) <
                     20 &&
                 qAbs(m_recorder->frequencyHz(heard.at(1).startMs + 20, heard.at(1).endMs - 20) -
                      440) < 10,
             qPrintable(figures));

    // Once the bell is over the output may sleep again.
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Stopped), 5000);
    QVERIFY2(waitForSinkState(QStringLiteral("SUSPENDED"), 2000 * IdleSeconds + 3000),
             qPrintable(sinkState()));
}

QTEST_GUILESS_MAIN(TestHeardWakeUp)
#include "tst_heardwakeup.moc"
