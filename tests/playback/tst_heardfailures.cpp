// Plays that cannot sound, heard for real: they never hold the schedule clock
// (the next bell still rings in its own second), and each says why in the
// log, its row in today's list reading "失败" when nothing of it was heard.
#include "heardbellday.h"
#include "heardtest.h"
#include "scheduler/todaylist.h"
#include "soundrecorder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// A sine of amplitude 0.5 has an RMS of 0.354, hence the -9; the threshold lies about 31 dB under
// it.
constexpr double Audible = -40; // dBFS; the tones play at about -9
constexpr double BellHz = 1320;
// Stands between the file's path and the reason in a log line. Searched alone it counts failures;
// joined to a path and a reason it pins down one of them.
const QString Failed = QStringLiteral(" 播放出错：");

// The first stretch of a tone near hz in [fromMs, toMs), or Never.
qint64 toneOnset(const SoundRecorder &recorder, double hz, qint64 fromMs, qint64 toMs)
{
    for (const SoundRecorder::Segment &segment : recorder.segments(fromMs, toMs, Audible)) {
        // Other sounds in the window are passed over: for 1320 Hz a segment between 1290 and 1350
        // Hz counts, while the 440 and 880 Hz tones do not.
        if (qAbs(segment.frequencyHz - hz) < 30)
            return segment.startMs;
    }
    return SoundRecorder::Never;
}

// Whether the tone of hz became audible inside the second that starts at time.
QByteArray heardInItsSecond(SoundRecorder &recorder, const QTime &time, double hz)
{
    const qint64 second = HeardBellDay::recorderMs(recorder, time);
    // The timeout covers the time left until the second plus 8 s of slack: a bell 2 s ahead gets
    // 10000 ms, one whose second has already begun 8000 ms.
    const qint64 wait = std::max<qint64>(0, second - SoundRecorder::nowMs()) + 8000;
    if (!recorder.waitUntilRecorded(second + 1500, int(wait)))
        return "the recording stalled";
    // The window opens 1.5 s early so that a bell rung too soon is reported with a negative offset
    // instead of as not heard.
    const qint64 onset = toneOnset(recorder, hz, second - 1500, second + 1500);
    if (onset == SoundRecorder::Never)
        return "not heard at " + time.toString().toUtf8();
    // An onset 999 ms into the second still passes, 1000 ms is late.
    if (onset < second || onset >= second + 1000)
        return "the bell of " + time.toString().toUtf8() + " was heard " +
               QByteArray::number(onset - second) + " ms from the start of its second";
    // An empty result means success; the callers print any other text together with the log.
    return {};
}

// Counts occurrences of the text, not log lines: a text found twice in one line counts as two.
int lines(const HeardBellDay &day, const QString &text)
{
    return int(day.log.text().count(text));
}

// A PulseAudio server of the test's own with a null sink, started when asked.
class LateSoundServer
{
public:
    // The folder must exist before start(), which names it as the server's state path.
    LateSoundServer() { QDir(m_dir.path()).mkpath(QStringLiteral("state")); }
    // Runs before m_dir is destroyed, so the pid file can still be read and the folder goes only
    // after the server was told to end.
    ~LateSoundServer() { stop(); }
    Q_DISABLE_COPY_MOVE(LateSoundServer)

    QString address() const { return QStringLiteral("unix:") + m_dir.filePath("pulse/native"); }

    // With --daemonize=yes the launched process exits once the server runs in the background, so
    // its exit code tells whether startup succeeded; false also after 20 s without an exit.
    bool start()
    {
        QProcess server;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Puts the socket and the pid file under pulse/ in the temporary folder, where address()
        // and stop() look for them.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        environment.insert(QStringLiteral("PULSE_STATE_PATH"), m_dir.filePath("state"));
        // The test has set this variable to the new server's own address, and the server would
        // otherwise inherit it.
        environment.remove(QStringLiteral("PULSE_SERVER"));
        server.setProcessEnvironment(environment);
        // -n skips the default startup script, so just the modules named here are loaded; the idle
        // time of -1 keeps the server up while no client is connected.
        server.start(QStringLiteral("pulseaudio"),
                     {QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=-1"),
                      QStringLiteral("--disallow-exit"), QStringLiteral("-n"),
                      QStringLiteral("--load=module-null-sink sink_name=late_sink rate=44100 "
                                     "channels=2"),
                      QStringLiteral("--load=module-native-protocol-unix"),
                      QStringLiteral("--log-target=file:") + m_dir.filePath("pulse.log")});
        return server.waitForFinished(20000) && server.exitCode() == 0;
    }

    void stop()
    {
        QFile pidFile(m_dir.filePath("pulse/pid"));
        // No pid file means no server is running, so stopping without a successful start does
        // nothing.
        if (!pidFile.open(QIODevice::ReadOnly))
            return;
        const qint64 pid = pidFile.readAll().trimmed().toLongLong();
        // Unreadable content converts to 0, and "kill 0" would signal the test's own process
        // group.
        if (pid > 0)
            QProcess::execute(QStringLiteral("kill"), {QString::number(pid)});
        QTest::qWait(300);
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

// Each test fills a day with items a few seconds ahead, starts it, and compares what was recorded
// with the log and today's list. One recording runs through all the tests; the last one adds a
// second recorder for its own server.
class TestHeardFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void targetThatCannotOpenDoesNotDelayTheNextBell_data();
    void targetThatCannotOpenDoesNotDelayTheNextBell();
    void undecodableFileFailsAndTheNextBellRings();
    void missingPlaylistEntryLoggedOnceOthersHeard();
    // Last: it changes the sound server of this process.
    void noSoundServerSaysSoThenBellsRingOnceItIsBack();

private:
    SoundRecorder m_recorder;
};

void TestHeardFailures::initTestCase()
{
    HeardTest::startRecording(m_recorder);
}

void TestHeardFailures::init()
{
    // Runs before each data row too, so the tail of an earlier bell is not taken for the next one.
    QVERIFY(HeardTest::waitForQuiet(m_recorder));
}

void TestHeardFailures::targetThatCannotOpenDoesNotDelayTheNextBell_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("playlist of 10,000 missing entries") << "playlist";
    QTest::newRow("FIFO that nobody writes") << "fifo";
}

void TestHeardFailures::targetThatCannotOpenDoesNotDelayTheNextBell()
{
    QFETCH(QString, kind);
    HeardBellDay day;
    QVERIFY(!day.writeTones(QStringLiteral("music/bell.wav"), {{BellHz, 800, 0.5}}).isEmpty());
    QString target;
    if (kind == QLatin1String("playlist")) {
        QByteArray list;
        for (int i = 0; i < 10000; ++i)
            list += "gone\\" + QByteArray::number(i) + ".wav\r\n";
        day.tree.file(QStringLiteral("music/missing.m3u"), list);
        target = QStringLiteral("music\\missing.m3u");
    } else {
        day.tree.folder(QStringLiteral("music"));
        const QByteArray fifo = QFile::encodeName(day.tree.path(QStringLiteral("music/x.wav")));
        // Opening a FIFO for reading blocks until somebody opens it for writing, which nobody does
        // until the end of this test.
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        target = QStringLiteral("music\\x.wav");
    }
    const QTime start = day.secondsAhead(2);
    // Two seconds after the bad target: an open that blocked the schedule would push this bell out
    // of its second.
    const QTime bell = start.addSecs(2);
    QVERIFY(day.addItem(start, target));
    QVERIFY(day.addItem(bell, QStringLiteral("music\\bell.wav")));
    BellScheduler &scheduler = day.startDay();

    const QByteArray problem = heardInItsSecond(m_recorder, bell, BellHz);
    QVERIFY2(problem.isEmpty(), problem + "\n" + day.log.text().toUtf8());
    QCOMPARE(scheduler.todayList()->status(2), TodayList::played());
    // What could not open says so, briefly.
    QTRY_VERIFY_WITH_TIMEOUT(lines(day, Failed) >= 1, 5000);
    // Far below the 10,000 entries of the playlist: they must not each write a line.
    QVERIFY2(lines(day, Failed) <= 11, qPrintable(day.log.text().left(2000)));
    if (kind == QLatin1String("fifo")) {
        QVERIFY2(day.log.text().contains(day.tree.path(QStringLiteral("music/x.wav")) + Failed +
                                         GstMediaPlayer::notResponding()),
                 qPrintable(day.log.text()));
        QCOMPARE(scheduler.todayList()->status(1), TodayList::failed());
        // A writer comes at last: the thread left waiting in the open ends.
        const QByteArray fifo = QFile::encodeName(day.tree.path(QStringLiteral("music/x.wav")));
        // O_NONBLOCK keeps the test from hanging: if no reader is waiting, the open fails at once
        // and is ignored. Otherwise the reader's open returns, and closing gives it end of file.
        if (const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
            ::close(fd);
    }
}

void TestHeardFailures::undecodableFileFailsAndTheNextBellRings()
{
    HeardBellDay day;
    QVERIFY(!day.writeTones(QStringLiteral("music/bell.wav"), {{BellHz, 800, 0.5}}).isEmpty());
    const QString broken = day.tree.file(QStringLiteral("music/坏.mp3"), QByteArray(8000, '\x5A'));
    const QTime start = day.secondsAhead(2);
    const QTime bell = start.addSecs(2);
    QVERIFY(day.addItem(start, QStringLiteral("music\\坏.mp3")));
    QVERIFY(day.addItem(bell, QStringLiteral("music\\bell.wav")));
    BellScheduler &scheduler = day.startDay();

    const QByteArray problem = heardInItsSecond(m_recorder, bell, BellHz);
    QVERIFY2(problem.isEmpty(), problem + "\n" + day.log.text().toUtf8());
    // Stamped when the player found out, a moment after the start.
    const QString line = QStringLiteral("：") + broken + Failed +
                         QStringLiteral("文件无法解码（已损坏或不是声音文件）\r\n");
    // The search begins at the colon after the time stamp, since the exact time is not known
    // beforehand.
    QVERIFY2(day.log.text().contains(line), qPrintable(day.log.text()));
    QCOMPARE(lines(day, Failed), 1);
    QCOMPARE(scheduler.todayList()->status(1), TodayList::failed());
    // The model index counts rows from 0, while status() counts from 1: both mean the first item
    // here.
    QVERIFY(scheduler.todayList()
                ->data(scheduler.todayList()->index(0, 3), TodayList::AlertRole)
                .toBool());
    QCOMPARE(scheduler.todayList()->status(2), TodayList::played());
}

void TestHeardFailures::missingPlaylistEntryLoggedOnceOthersHeard()
{
    HeardBellDay day;
    // The 250 ms of silence after each tone lets the recording be split into one segment per file.
    QVERIFY(!day.writeTones(QStringLiteral("music/a.wav"), {{440, 400, 0.5}, {0, 250}}).isEmpty());
    QVERIFY(!day.writeTones(QStringLiteral("music/b.wav"), {{880, 400, 0.5}, {0, 250}}).isEmpty());
    day.tree.file(QStringLiteral("music/list.m3u"), "a.wav\r\nnone.wav\r\nb.wav\r\n");
    const QTime start = day.secondsAhead(2);
    QVERIFY(day.addItem(start, QStringLiteral("music\\list.m3u")));
    BellScheduler &scheduler = day.startDay();

    const qint64 startMs = HeardBellDay::recorderMs(m_recorder, start);
    QVERIFY(m_recorder.waitUntilRecorded(startMs + 3500, 12000));
    QList<int> pitches;
    // Gaps under 150 ms do not split a tone, the 250 ms pauses do. Pitches are rounded to the
    // nearest 10 Hz, so 437 measured reads as 440.
    for (const auto &tone : m_recorder.segments(startMs - 500, startMs + 3500, Audible, 150))
        pitches.append(int(qRound(tone.frequencyHz / 10) * 10));
    // Checks order and number at once: the missing middle entry neither ends the playlist nor
    // repeats a neighbour.
    QCOMPARE(pitches, (QList<int>{440, 880}));
    QTRY_COMPARE_WITH_TIMEOUT(day.player.playState(), int(MediaPlayer::Stopped), 5000);
    QCOMPARE(lines(day, Failed), 1);
    QVERIFY2(day.log.text().contains(day.tree.path(QStringLiteral("music/none.wav")) + Failed +
                                     QStringLiteral("文件不存在\r\n")),
             qPrintable(day.log.text()));
    QCOMPARE(scheduler.todayList()->status(1), TodayList::played()); // it was heard
}

void TestHeardFailures::noSoundServerSaysSoThenBellsRingOnceItIsBack()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        QSKIP("pulseaudio is not installed");
    LateSoundServer server;
    // Set before the day and its player exist, and left set afterwards, which is why no test may
    // follow this one.
    qputenv("PULSE_SERVER", server.address().toUtf8()); // nobody answers there yet
    HeardBellDay day;
    QVERIFY(!day.writeTones(QStringLiteral("music/bell.wav"), {{BellHz, 800, 0.5}}).isEmpty());
    const QTime first = day.secondsAhead(2, 40);
    // These 8 s must hold the wait for the failure, the server's start and the new recording.
    const QTime second = first.addSecs(8);
    QVERIFY(day.addItem(first, QStringLiteral("music\\bell.wav")));
    QVERIFY(day.addItem(second, QStringLiteral("music\\bell.wav")));
    BellScheduler &scheduler = day.startDay();

    QTRY_VERIFY_WITH_TIMEOUT(lines(day, Failed) == 1, 8000);
    const QString line = QStringLiteral("：") + day.tree.path(QStringLiteral("music/bell.wav")) +
                         Failed +
                         QStringLiteral("无法打开声音输出（没有声音设备或声音服务没有运行）\r\n");
    QVERIFY2(day.log.text().contains(line), qPrintable(day.log.text()));
    // The log holds this line beside the failure: handing the file over succeeded, and the missing
    // output showed only later.
    QVERIFY2(day.log.text().contains(QStringLiteral(":铃声播放成功！")), "the hand-off line");
    QCOMPARE(scheduler.todayList()->status(1), TodayList::failed());
    QVERIFY(scheduler.isRunning());

    // The server comes back before the next bell.
    QVERIFY2(server.start(), "the test's own sound server did not start");
    // The shared recorder was started before the late server existed, so the new sink needs a
    // recorder on its own monitor.
    SoundRecorder recorder(QStringLiteral("late_sink.monitor"));
    QVERIFY2(recorder.start(), qPrintable(recorder.errorString()));
    QVERIFY2(recorder.waitForData(), "the late server's recording receives no data");
    // Separates a slow server start from a bell that failed to ring: at least 500 ms must be left
    // before the second begins.
    QVERIFY2(QTime::currentTime() < second.addMSecs(-500), "the server came back too late");
    const QByteArray problem = heardInItsSecond(recorder, second, BellHz);
    QVERIFY2(problem.isEmpty(), problem + "\n" + day.log.text().toUtf8());
    QCOMPARE(scheduler.todayList()->status(2), TodayList::played());
    // Still the first bell's failure alone; the second bell added none.
    QCOMPARE(lines(day, Failed), 1);
    // Recorder and player let go of the late server while it still runs. It was declared first, so
    // it is also destroyed after them.
    recorder.stop();
    day.player.stop();
}

QTEST_GUILESS_MAIN(TestHeardFailures)
#include "tst_heardfailures.moc"
