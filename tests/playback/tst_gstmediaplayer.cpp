// The GStreamer player, heard for real: every test plays into the private
// PulseAudio null sink and records its monitor.
#include "playback/gstmediaplayer.h"
#include "soundrecorder.h"
#include "threadrights.h"
#include "tonefile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sched.h>

using Tone = ToneFile::Tone;

namespace {

constexpr double Audible = -40;    // dBFS: a tone is there
// A sine of peak 0.5 has an RMS of 0.5/√2 = 0.354, and 20·log10(0.354) is -9.03 dB. The tests
// allow about 2 dB around it, which also covers the -0.2 dB volume set in init().
constexpr double ToneLevel = -9;   // a sine of amplitude 0.5
constexpr int EndTimeoutMs = 8000; // generous bound against a hang; no speed is claimed
// It has to stay below the 250 ms pause written after each test sound: a larger value would join
// neighbouring sounds into one stretch, and pitchesHeard() would then return too few entries.
constexpr int MinGapMs = 150;      // test sounds pause 250 ms; a dropout under load is shorter

// Turns UTF-8 text into GB18030 by swapping the bytes of two characters only. ASCII is the same in
// both encodings, but any other character stays UTF-8, so text passed here may hold nothing beyond
// ASCII and these two.
QByteArray gb18030(const QString &text)
{
    // "音" and "乐" in GB18030 (the same bytes as GBK).
    QByteArray bytes = text.toUtf8();
    bytes.replace(QString::fromUtf8("音").toUtf8(), QByteArray("\xD2\xF4"));
    bytes.replace(QString::fromUtf8("乐").toUtf8(), QByteArray("\xC0\xD6"));
    return bytes;
}

} // namespace

// Each test drives a fresh player and judges it by what the shared recorder heard. The usual path
// is to note SoundRecorder::nowMs(), call the player, wait until the recording has reached the end
// of the wanted span, and only then analyse that span. Player reports arrive through the event
// loop, so waits use QTest::qWait or the QTRY macros where a report is expected. Files written
// once in initTestCase() are shared by all tests, while playlists are written by the tests that
// need them.
class TestGstMediaPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void playsAtOnceAndEndsStopped();
    void warmUpIsSilent();
    void playingThreadsRunRealTime();
    void volumeAttenuatesLive();
    void stopSilences();
    void newFileReplacesWhatPlays();
    void emptyFileReleases();
    void repeatCountPlaysWholeFileAgain_data();
    void repeatCountPlaysWholeFileAgain();
    void playlistPlaysEntriesInOrder_data();
    void playlistPlaysEntriesInOrder();
    void repeatCountPlaysWholePlaylistAgain();
    void undecodableFileEndsStopped_data();
    void undecodableFileEndsStopped();
    void brokenPlaylistEntryIsSkipped();
    void lengthOfFileJustSet();
    void measuringPlaysNothing();
    void otherFormatsPlay_data();
    void otherFormatsPlay();
    void preparedPlayStartsFromItsStart_data();
    void preparedPlayStartsFromItsStart();
    void preparingLeavesWhatPlays();
    void preparedPlayRepeatsWhole();
    void failedPreparationIsToldAndPlayStillTried_data();
    void failedPreparationIsToldAndPlayStillTried();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void writePlaylistEntries();
    // Plays path and waits until it ends; the moment it was set.
    qint64 playToEnd(const QString &file, int repeat = 1);
    void waitStopped();
    // The pitch of each stretch of sound since start, to 10 Hz.
    QList<int> pitchesHeard(qint64 start) const;

    // Declared before the player, so it is destroyed after it and the files outlive whatever reads
    // them.
    QTemporaryDir m_dir;
    SoundRecorder m_recorder;
    // Made anew in init() for each test and each data row, so volume, repeat count and a prepared
    // file never carry over.
    std::unique_ptr<GstMediaPlayer> m_player;
};

void TestGstMediaPlayer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Without a recording nothing here can be judged, and a skip in initTestCase() skips the whole
    // class. A recorder that starts but then delivers no data is a failure instead.
    if (!m_recorder.start())
        QSKIP(qPrintable(SoundRecorder::skipMessage() + QStringLiteral(" (") +
                         m_recorder.errorString() + QStringLiteral(")")));
    QVERIFY2(m_recorder.waitForData(), "the recording receives no data");

    QVERIFY(ToneFile::writeTone(path("tone440.wav"), 440, 1000));
    // The 5 s tones outlast every check made on them, so silence or a changed pitch must come from
    // the player and not from the file running out.
    QVERIFY(ToneFile::writeTone(path("long440.wav"), 440, 5000));
    QVERIFY(ToneFile::writeTone(path("long880.wav"), 880, 5000));
    // A beep and a pause: each play of the file is one stretch of sound.
    QVERIFY(ToneFile::writeWav(path("beep.wav"), {Tone{660, 250}, Tone{0, 250}}));
    writePlaylistEntries();
}

// Gives every playable entry its own pitch, so the order of play can be read from the recording: a
// is 440 Hz, b is 880 Hz, c is 1320 Hz. Each lasts 300 + 250 = 550 ms, and the closing silence
// keeps neighbours apart as separate stretches.
void TestGstMediaPlayer::writePlaylistEntries()
{
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("音乐/sub")));
    QVERIFY(ToneFile::writeWav(path("音乐/a.wav"), {Tone{440, 300}, Tone{0, 250}}));
    QVERIFY(ToneFile::writeWav(path("音乐/b.wav"), {Tone{880, 300}, Tone{0, 250}}));
    QVERIFY(ToneFile::writeWav(path("音乐/sub/c.wav"), {Tone{1320, 300}, Tone{0, 250}}));
    // This file exists and can be opened but holds no sound. It complements none.wav, which the
    // tests name but never write, so both kinds of failure are covered.
    QFile broken(path("音乐/broken.mp3"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4000, '\x5A'));
}

void TestGstMediaPlayer::init()
{
    m_player = std::make_unique<GstMediaPlayer>();
    // Needed for any sound: measuringPlaysNothing() shows that a player without these options
    // stays Stopped when given a file.
    m_player->setStartupOptions(true, true);
    // Volumes are in hundredths of a decibel, so -20 is 0.2 dB below full.
    m_player->setVolume(-20);
    // Each test starts in silence: what an earlier one played has drained.
    QTRY_VERIFY_WITH_TIMEOUT(
        m_recorder.isSilent(SoundRecorder::nowMs() - 300, SoundRecorder::nowMs(), -100), 3000);
}

// Runs after a failed test too, so a long tone left playing by an early return ends here and
// cannot sound into the next test.
void TestGstMediaPlayer::cleanup()
{
    m_player.reset();
}

// The repeat count is set before the file because setting the file starts the play. The start time
// is taken before it as well, so no early sound falls outside the span. Waiting for Stopped works
// right after setFile() since a play that begins reports Playing before that call returns, as
// playsAtOnceAndEndsStopped() checks.
qint64 TestGstMediaPlayer::playToEnd(const QString &file, int repeat)
{
    m_player->setRepeatCount(repeat);
    const qint64 start = SoundRecorder::nowMs();
    m_player->setFile(file);
    waitStopped();
    // The extra 300 ms lets the recording catch up with the end of the sound, so callers can
    // analyse up to the present.
    m_recorder.waitUntilRecorded(SoundRecorder::nowMs() + 300);
    return start;
}

// The bound must exceed the longest play waited for, here a two-entry list played twice: 4 × 550
// ms = 2.2 s. A timeout marks the test as failed but returns only from this helper.
void TestGstMediaPlayer::waitStopped()
{
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(MediaPlayer::Stopped), EndTimeoutMs);
}

// Splits the recording at pauses of at least MinGapMs and rounds each measured pitch to the
// nearest ten, so 657.8 Hz becomes 66 × 10 = 660 and compares equal to the pitch written. The
// recording must already cover the span, which playToEnd() sees to.
QList<int> TestGstMediaPlayer::pitchesHeard(qint64 start) const
{
    QList<int> pitches;
    for (const auto &tone : m_recorder.segments(start, SoundRecorder::nowMs(), Audible, MinGapMs))
        pitches.append(int(qRound(tone.frequencyHz / 10) * 10));
    return pitches;
}

void TestGstMediaPlayer::playsAtOnceAndEndsStopped()
{
    // Attached before the play, or the change to Playing would go uncounted.
    QSignalSpy changes(m_player.get(), &GstMediaPlayer::playStateChanged);
    const qint64 start = SoundRecorder::nowMs();
    m_player->setFile(path("tone440.wav"));
    // Checked with no event loop turn in between: the state changes within setFile() itself.
    QCOMPARE(m_player->playState(), int(MediaPlayer::Playing));
    QCOMPARE(m_player->file(), path("tone440.wav"));

    const qint64 onset = m_recorder.waitForSound(Audible, start);
    QVERIFY2(onset != SoundRecorder::Never, "the tone was never heard");
    // The measured span, 100 to 900 ms after the onset, lies inside the 1000 ms tone and keeps
    // clear of both its edges.
    m_recorder.waitUntilRecorded(onset + 900);
    const double level = m_recorder.steadyLevelDb(onset + 100, onset + 900);
    QVERIFY2(level > ToneLevel - 2 && level < ToneLevel + 2, qPrintable(QString::number(level)));
    QVERIFY(qAbs(m_recorder.frequencyHz(onset + 100, onset + 900) - 440) < 10);

    waitStopped();
    const qint64 end = SoundRecorder::nowMs();
    m_recorder.waitUntilRecorded(end + 500);
    // The first 100 ms after the report are left out, as the tail of the sound may still be on its
    // way through the sink.
    QVERIFY(m_recorder.isSilent(end + 100, end + 500));
    QCOMPARE(changes.count(), 2); // playing, then stopped: once each
}

// Readying the sound path makes no sound and no report; a play asked for
// while it runs, or after it, is heard whole at its level.
void TestGstMediaPlayer::warmUpIsSilent()
{
    QSignalSpy changes(m_player.get(), &GstMediaPlayer::playStateChanged);
    QSignalSpy failures(m_player.get(), &MediaPlayer::playFailed);
    const qint64 start = SoundRecorder::nowMs();
    m_player->warmUp();
    // Turns the event loop for a second, so a state change caused by the warm-up would have time
    // to arrive and be counted.
    QTest::qWait(1000);
    m_recorder.waitUntilRecorded(SoundRecorder::nowMs() + 300);
    // The limit of -100 dB is far stricter than Audible, so even a faint click from opening the
    // sound path would fail.
    QVERIFY(m_recorder.isSilent(start, SoundRecorder::nowMs(), -100));
    QCOMPARE(m_player->playState(), int(MediaPlayer::Stopped));
    QCOMPARE(changes.count(), 0);

    // Followed by the play with no wait, so the play is asked for while this warm-up may still be
    // running.
    m_player->warmUp();
    const qint64 played = playToEnd(path("tone440.wav"));
    // The play is already over here; the search goes back through the recording from the moment it
    // was asked for.
    const qint64 onset = m_recorder.waitForSound(Audible, played);
    QVERIFY2(onset != SoundRecorder::Never, "the play behind the warm-up was never heard");
    const double level = m_recorder.steadyLevelDb(onset + 100, onset + 900);
    QVERIFY2(qAbs(level - ToneLevel) < 2, qPrintable(QString::number(level)));
    QCOMPARE(failures.count(), 0);
}

// The player's thread and the streaming threads of a play run real-time
// where the process may (see tst_threadpriority), so that a busy machine does
// not make a bell late.
void TestGstMediaPlayer::playingThreadsRunRealTime()
{
    if (!mayRaiseThreadPriority())
        QSKIP("this process may not raise thread priorities");
    m_player->setFile(path("long440.wav"));
    // Sound must be heard before the threads are listed, since the streaming threads belong to a
    // play that is under way.
    QVERIFY(m_recorder.waitForSound(Audible, SoundRecorder::nowMs()) != SoundRecorder::Never);
    QStringList realTime;
    // Linux keeps one folder here for each thread of the process, named by its thread id, with the
    // thread's name in the file comm.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // For a thread that ended after the listing this returns -1, which is not SCHED_RR, so the
        // thread is passed over.
        const int policy = ::sched_getscheduler(task.toInt());
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (policy == SCHED_RR && name.open(QIODevice::ReadOnly))
            realTime.append(QString::fromUtf8(name.readAll().trimmed()));
    }
    QVERIFY2(realTime.contains(QStringLiteral("player")), qPrintable(realTime.join(u',')));
    // Three means the player's own thread and at least two more beside it.
    QVERIFY2(realTime.size() >= 3, qPrintable(realTime.join(u','))); // and streaming threads
    m_player->stop();
}

// Compares levels within a single play, so only the differences matter and not the exact level of
// the sink. The steps take about 2.4 s from the onset, well inside the 5 s tone.
void TestGstMediaPlayer::volumeAttenuatesLive()
{
    m_player->setFile(path("long440.wav"));
    const qint64 onset = m_recorder.waitForSound(Audible, SoundRecorder::nowMs());
    QVERIFY(onset != SoundRecorder::Never);
    m_recorder.waitUntilRecorded(onset + 600);
    const double full = m_recorder.steadyLevelDb(onset + 100, onset + 600);

    m_player->setVolume(-2010);
    QCOMPARE(m_player->volume(), -2010);
    // Without this wait the measured span would mix the old level with the new one.
    QTest::qWait(400); // what the sink has buffered at the old volume drains
    const qint64 at = SoundRecorder::nowMs();
    m_recorder.waitUntilRecorded(at + 500);
    const double fade = m_recorder.steadyLevelDb(at, at + 500);

    m_player->setVolume(-4020);
    QTest::qWait(400);
    const qint64 at2 = SoundRecorder::nowMs();
    m_recorder.waitUntilRecorded(at2 + 500);
    const double quiet = m_recorder.steadyLevelDb(at2, at2 + 500);

    const QByteArray figures =
        QByteArray::number(full) + " " + QByteArray::number(fade) + " " + QByteArray::number(quiet);
    // From -20 to -2010 is 1990 hundredths, or 19.9 dB. From -20 to -4020 is 4000 hundredths, or
    // 40.0 dB. The last level is near -49 dB, below Audible, so it is measured directly and not
    // searched for as a sound.
    QVERIFY2(qAbs(full - fade - 19.9) < 1.0, figures);
    QVERIFY2(qAbs(full - quiet - 40.0) < 1.5, figures);
}

void TestGstMediaPlayer::stopSilences()
{
    m_player->setFile(path("long440.wav"));
    QVERIFY(m_recorder.waitForSound(Audible, SoundRecorder::nowMs()) != SoundRecorder::Never);
    m_player->stop();
    QCOMPARE(m_player->playState(), int(MediaPlayer::Stopped));
    const qint64 stopped = SoundRecorder::nowMs();
    m_recorder.waitUntilRecorded(stopped + 1500);
    // The first 300 ms are allowed for buffered sound. The file would have gone on for seconds, so
    // the silence is due to stop().
    QVERIFY(m_recorder.isSilent(stopped + 300, stopped + 1500));
    // The end of a stopped run is no reason to report anything later.
    QTest::qWait(200);
    QCOMPARE(m_player->playState(), int(MediaPlayer::Stopped));
}

void TestGstMediaPlayer::newFileReplacesWhatPlays()
{
    m_player->setFile(path("long440.wav"));
    const qint64 first = m_recorder.waitForSound(Audible, SoundRecorder::nowMs());
    QVERIFY(first != SoundRecorder::Never);
    m_player->setFile(path("long880.wav"));
    QCOMPARE(m_player->playState(), int(MediaPlayer::Playing));
    const qint64 switched = SoundRecorder::nowMs();
    m_recorder.waitUntilRecorded(switched + 1000);
    // Starts 400 ms after the switch, when the first tone has drained. If the old file still
    // played, its 440 Hz would be mixed in and the measured pitch would be off.
    QVERIFY(qAbs(m_recorder.frequencyHz(switched + 400, switched + 1000) - 880) < 10);
}

void TestGstMediaPlayer::emptyFileReleases()
{
    m_player->setFile(path("long440.wav"));
    QVERIFY(m_recorder.waitForSound(Audible, SoundRecorder::nowMs()) != SoundRecorder::Never);
    // An empty name takes the file away as well as stopping it: name and length are cleared,
    // whereas after stop() the length remains, as lengthOfFileJustSet() checks.
    m_player->setFile(QString());
    QCOMPARE(m_player->playState(), int(MediaPlayer::Stopped));
    QCOMPARE(m_player->file(), QString());
    QCOMPARE(m_player->length(), 0.0);
    const qint64 released = SoundRecorder::nowMs();
    m_recorder.waitUntilRecorded(released + 1000);
    QVERIFY(m_recorder.isSilent(released + 300, released + 1000));
}

void TestGstMediaPlayer::repeatCountPlaysWholeFileAgain_data()
{
    QTest::addColumn<int>("repeat");
    QTest::newRow("once") << 1;
    QTest::newRow("three times") << 3;
}

void TestGstMediaPlayer::repeatCountPlaysWholeFileAgain()
{
    QFETCH(int, repeat);
    const qint64 start = playToEnd(path("beep.wav"), repeat);
    // The round brackets matter: QList<int>(3, 660) is three entries of 660, while braces would
    // make a list of the two numbers 3 and 660.
    QCOMPARE(pitchesHeard(start), QList<int>(repeat, 660));
}

void TestGstMediaPlayer::playlistPlaysEntriesInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<int>>("pitches");

    const QString folder = path("音乐");
    // Mixes LF and CRLF line ends, a comment and an empty line. If one of these were taken as part
    // of a name, or as an entry, a pitch would be missing.
    QTest::newRow("m3u, UTF-8, comments, relative and absolute")
        << "list.m3u"
        << QString("#EXTM3U\n# a comment\nb.wav\n\n%1/a.wav\r\nsub/c.wav\n").arg(folder).toUtf8()
        << QList<int>{880, 440, 1320};
    // The second entry climbs out of the list's folder and back in by name, so both the
    // backslashes and the GB18030 bytes must be understood to find it. The list's own name is not
    // ASCII either.
    QTest::newRow("m3u, GB18030, backslashes")
        << "列表.m3u"
        << gb18030(QString("sub\\c.wav\r\n..\\音乐\\a.wav\r\n%1\\b.wav\r\n").arg(folder))
        << QList<int>{1320, 440, 880};
    // Tags and attributes vary in case, quotes and closing style. The entry inside the XML comment
    // must stay unheard: if it were read, an 880 would come first in the pitches.
    QTest::newRow("wax") << "list.wax"
                         << QByteArray("<ASX version=\"3.0\">\n<Title>bells</Title>\n"
                                       "<!-- <ref href=\"b.wav\"/> -->\n"
                                       "<Entry><Ref HREF=\"sub\\c.wav\"/></Entry>\n"
                                       "<entry><ref href='b.wav' /></entry>\n"
                                       "<entry><ref href=\"a.wav\"></ref></entry>\n</ASX>\n")
                         << QList<int>{1320, 880, 440};
}

void TestGstMediaPlayer::playlistPlaysEntriesInOrder()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QList<int>, pitches);

    // Written beside the sounds, since relative entries are looked up from the playlist's own
    // folder.
    QFile list(path("音乐/" + name));
    QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write(content);
    // Closing flushes the content to disk before the player opens the file.
    list.close();

    const qint64 start = playToEnd(list.fileName());
    QCOMPARE(pitchesHeard(start), pitches);
}

void TestGstMediaPlayer::repeatCountPlaysWholePlaylistAgain()
{
    QFile list(path("音乐/twice.m3u"));
    QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write("a.wav\nb.wav\n");
    list.close();

    const qint64 start = playToEnd(list.fileName(), 2);
    // The order tells the repeat of the list from a repeat of each entry, which would give 440,
    // 440, 880, 880.
    QCOMPARE(pitchesHeard(start), (QList<int>{440, 880, 440, 880}));
}

void TestGstMediaPlayer::undecodableFileEndsStopped_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("repeat");
    QTest::newRow("not a sound") << "音乐/broken.mp3" << 1;
    // With 200 repeats asked for, the player must still reach Stopped within EndTimeoutMs.
    QTest::newRow("not a sound, repeated") << "音乐/broken.mp3" << 200;
    QTest::newRow("missing") << "音乐/none.wav" << 1;
    QTest::newRow("playlist of nothing playable") << "音乐/bad.m3u" << 200;
}

void TestGstMediaPlayer::undecodableFileEndsStopped()
{
    QFETCH(QString, file);
    QFETCH(int, repeat);
    // Written for every row, though only the last one plays it. Both of its entries fail, one for
    // its content and one for being absent.
    QFile bad(path("音乐/bad.m3u"));
    QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("broken.mp3\nnone.wav\n");
    bad.close();

    const qint64 start = playToEnd(path(file), repeat);
    QVERIFY(m_recorder.isSilent(start, SoundRecorder::nowMs()));
    // The length may still be under measurement when the play has ended. When nothing can be
    // measured it settles at 0 and does not stay pending.
    QTRY_VERIFY_WITH_TIMEOUT(!m_player->lengthPending(), EndTimeoutMs);
    QCOMPARE(m_player->length(), 0.0);

    // The player stays usable.
    m_player->setRepeatCount(1);
    m_player->setFile(path("tone440.wav"));
    QVERIFY(m_recorder.waitForSound(Audible, SoundRecorder::nowMs()) != SoundRecorder::Never);
}

void TestGstMediaPlayer::brokenPlaylistEntryIsSkipped()
{
    QFile list(path("音乐/gap.m3u"));
    QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Two failures in a row stand between the good entries, so skipping has to go on past the
    // first.
    list.write("a.wav\nbroken.mp3\nnone.wav\nb.wav\n");
    list.close();

    const qint64 start = playToEnd(list.fileName());
    QCOMPARE(pitchesHeard(start), (QList<int>{440, 880}));
}

void TestGstMediaPlayer::lengthOfFileJustSet()
{
    QSignalSpy arrived(m_player.get(), &MediaPlayer::lengthChanged);
    m_player->setFile(path("tone440.wav"));
    // The length is measured in the background: it is pending as soon as setFile() returns and is
    // announced once by lengthChanged, in seconds. The pending flag rising at once is what lets
    // the later waits be trusted not to see the previous file's length.
    QVERIFY(m_player->lengthPending());
    QTRY_VERIFY_WITH_TIMEOUT(!m_player->lengthPending(), EndTimeoutMs);
    QCOMPARE(qRound(m_player->length() * 1000), 1000);
    QCOMPARE(arrived.count(), 1);
    QCOMPARE(qRound(arrived.first().first().toDouble() * 1000), 1000);
    m_player->setFile(path("long880.wav"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_player->lengthPending(), EndTimeoutMs);
    QCOMPARE(qRound(m_player->length() * 1000), 5000);

    QFile list(path("音乐/three.m3u"));
    QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write("a.wav\nb.wav\nsub/c.wav\nnone.wav\n");
    list.close();
    m_player->setFile(list.fileName());
    QTRY_VERIFY_WITH_TIMEOUT(!m_player->lengthPending(), EndTimeoutMs);
    // A playlist's length is the sum of its entries, 3 × 550 = 1650 ms, and the missing none.wav
    // adds nothing.
    QCOMPARE(qRound(m_player->length() * 1000), 3 * 550);
    m_player->stop();
    QCOMPARE(qRound(m_player->length() * 1000), 3 * 550); // the file is still set
}

// How the plan windows measure: stop, volume -6000, set file, length, stop,
// set file "" -- on a player whose start-up options were never set.
void TestGstMediaPlayer::measuringPlaysNothing()
{
    // A player of its own, because init() has already set the start-up options on m_player.
    GstMediaPlayer measuring;
    const qint64 start = SoundRecorder::nowMs();
    measuring.stop();
    measuring.setVolume(-6000);
    measuring.setFile(path("long440.wav"));
    QCOMPARE(measuring.playState(), int(MediaPlayer::Stopped));
    QTRY_VERIFY_WITH_TIMEOUT(!measuring.lengthPending(), EndTimeoutMs);
    QCOMPARE(qRound(measuring.length()), 5);
    measuring.stop();
    measuring.setFile(QString());
    m_recorder.waitUntilRecorded(start + 1000);
    // The volume alone would not pass this: the tone at -60 dB would arrive near -69 dB, still
    // above the limit of -100. The silence shows that nothing was played.
    QVERIFY(m_recorder.isSilent(start, start + 1000, -100));
}

void TestGstMediaPlayer::otherFormatsPlay_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("encoder"); // empty: a MIDI file written by code
    QTest::addColumn<QStringList>("elements");
    QTest::newRow("mp3") << "tone.mp3"
                         << "lamemp3enc ! id3v2mux" << QStringList{"lamemp3enc", "id3v2mux"};
    QTest::newRow("wma") << "tone.wma"
                         << "avenc_wmav2 ! asfmux" << QStringList{"avenc_wmav2", "asfmux"};
    // The same encoding as the row before, under the other file suffix.
    QTest::newRow("asf") << "tone.asf"
                         << "avenc_wmav2 ! asfmux" << QStringList{"avenc_wmav2", "asfmux"};
    QTest::newRow("mid") << "tune.mid" << QString() << QStringList{};
    QTest::newRow("midi") << "tune.midi" << QString() << QStringList{};
}

void TestGstMediaPlayer::otherFormatsPlay()
{
    QFETCH(QString, file);
    QFETCH(QString, encoder);
    QFETCH(QStringList, elements);

    double expectedLength = 1.0;
    if (encoder.isEmpty()) {
        QVERIFY(ToneFile::writeMidi(path(file), {72, 76, 79}, 400));
        // Three notes of 400 ms each make 1.2 s.
        expectedLength = 1.2;
    } else {
        // A missing encoder says nothing about the player, so the row is skipped and not failed.
        if (!ToneFile::hasElements(elements))
            QSKIP(qPrintable("no encoder to make a sample: " + elements.join(", ")));
        QVERIFY(ToneFile::encode(path("tone440.wav"), path(file), encoder));
    }

    m_player->setFile(path(file));
    QTRY_VERIFY_WITH_TIMEOUT(!m_player->lengthPending(), EndTimeoutMs);
    // The 0.2 s of tolerance leaves room for the padding that encoders add.
    QVERIFY2(qAbs(m_player->length() - expectedLength) < 0.2,
             qPrintable(QString::number(m_player->length())));
    // The file was already set for measuring and may be playing; setting it again starts a new
    // play from the beginning, and only sound after this start is examined.
    const qint64 start = playToEnd(path(file));
    const qint64 onset = m_recorder.firstAbove(Audible, start);
    QVERIFY2(onset != SoundRecorder::Never, "nothing was heard");
    // Only the encoded tones have a known single pitch of 440 Hz; a MIDI tune need only be heard.
    if (!encoder.isEmpty())
        QVERIFY(qAbs(m_recorder.frequencyHz(onset + 200, onset + 800) - 440) < 10);
}

void TestGstMediaPlayer::preparedPlayStartsFromItsStart_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("playlist"); // entries of the file, when it is one
    QTest::newRow("wav") << "opening.wav" << QByteArray();
    // Preparing a list has to ready its first entry. The second must not disturb the measurement
    // that follows.
    QTest::newRow("playlist: its first entry")
        << "opening.m3u" << QByteArray("opening.wav\ngap.wav\n");
    QTest::newRow("mp3") << "opening.mp3" << QByteArray();
}

// A file prepared seconds ahead and then played is heard at once and whole:
// not late by the time it waited, and with nothing of its opening lost.
void TestGstMediaPlayer::preparedPlayStartsFromItsStart()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, playlist);
    // 200 ms at 880 Hz, then 600 ms at 440 Hz: a lost opening shows.
    QVERIFY(
        ToneFile::writeWav(path("opening.wav"), {Tone{880, 200}, Tone{0, 150}, Tone{440, 500}}));
    // Its leading silence keeps the 660 Hz out of the measured second: opening.wav lasts 850 ms,
    // so that tone starts about 1150 ms after the onset.
    QVERIFY(ToneFile::writeWav(path("gap.wav"), {Tone{0, 300}, Tone{660, 200}}));
    if (file.endsWith(QLatin1String(".mp3"))) {
        if (!ToneFile::hasElements({"lamemp3enc", "id3v2mux"}))
            QSKIP("no mp3 encoder to make a sample");
        QVERIFY(ToneFile::encode(path("opening.wav"), path(file), "lamemp3enc ! id3v2mux"));
    }
    if (!playlist.isEmpty()) {
        // Declared in this block so that it is closed, and its content flushed, before the file is
        // prepared.
        QFile list(path(file));
        QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.write(playlist);
    }
    QSignalSpy failures(m_player.get(), &MediaPlayer::prepareFailed);

    const qint64 prepared = SoundRecorder::nowMs();
    // Given the same volume that init() set, so the play that follows asks for no change of level.
    m_player->prepare(path(file), -20);
    QTest::qWait(3000);
    m_recorder.waitUntilRecorded(SoundRecorder::nowMs());
    QVERIFY2(m_recorder.isSilent(prepared, SoundRecorder::nowMs(), -100), "preparing was heard");

    const qint64 start = SoundRecorder::nowMs();
    m_player->setFile(path(file));
    const qint64 onset = m_recorder.waitForSound(Audible, start);
    QVERIFY2(onset != SoundRecorder::Never, "the prepared file was never heard");
    // Well inside its second; late by the 3 s it waited it would be far out.
    QVERIFY2(onset - start < 500, qPrintable(QString::number(onset - start)));
    m_recorder.waitUntilRecorded(onset + 1000);
    // The 150 ms pause inside the file parts the two tones, so the first stretch should be the
    // opening and the second the rest.
    const QList<SoundRecorder::Segment> heard = m_recorder.segments(start, onset + 1000, Audible);
    QVERIFY(!heard.isEmpty());
    // Its opening whole (20 ms less would show), then the rest (a dropout of
    // a loaded machine may shorten that a little).
    QVERIFY2(heard.size() >= 2, qPrintable(QString::number(heard.size())));
    // Each pitch is measured 20 ms inside its stretch, away from the edges where sound and silence
    // meet.
    const QString figures =
        QStringLiteral("%1 ms at %2 Hz, %3 ms at %4 Hz")
            .arg(heard.at(0).durationMs())
            .arg(m_recorder.frequencyHz(heard.at(0).startMs + 20, heard.at(0).endMs - 20))
            .arg(heard.at(1).durationMs())
            .arg(m_recorder.frequencyHz(heard.at(1).startMs + 20, heard.at(1).endMs - 20));
    QVERIFY2(heard.at(0).durationMs() >= 185 && heard.at(1).durationMs() >= 400,
             qPrintable(figures));
    QVERIFY2(
        qAbs(m_recorder.frequencyHz(heard.at(0).startMs + 20, heard.at(0).endMs - 20) - 880) < 20 &&
            qAbs(m_recorder.frequencyHz(heard.at(1).startMs + 20, heard.at(1).endMs - 20) - 440) <
                10,
        qPrintable(figures));
    QCOMPARE(failures.count(), 0);
    waitStopped();
}

// The preparation waits beside what plays; the play then replaces it.
void TestGstMediaPlayer::preparingLeavesWhatPlays()
{
    m_player->setFile(path("long440.wav"));
    QVERIFY(m_recorder.waitForSound(Audible, SoundRecorder::nowMs()) != SoundRecorder::Never);
    m_player->prepare(path("long880.wav"), -20);
    QTest::qWait(1000);
    const qint64 at = SoundRecorder::nowMs();
    m_recorder.waitUntilRecorded(at + 500);
    // Had the prepared file started to sound too, its 880 Hz would upset this pitch; the level
    // check below shows that the current play was not turned down.
    QVERIFY(qAbs(m_recorder.frequencyHz(at, at + 500) - 440) < 10);
    QVERIFY(m_recorder.steadyLevelDb(at, at + 500) > ToneLevel - 2);

    m_player->setFile(path("long880.wav"));
    const qint64 switched = SoundRecorder::nowMs();
    m_recorder.waitUntilRecorded(switched + 800);
    QVERIFY(qAbs(m_recorder.frequencyHz(switched + 300, switched + 800) - 880) < 10);
    m_player->stop();
}

// A timed item repeats its file until stopped: every repeat of a prepared
// play is heard whole. Its length is counted in samples: the times of a
// recording whose thread the machine held up may squeeze a beep's opening.
void TestGstMediaPlayer::preparedPlayRepeatsWhole()
{
    m_player->prepare(path("beep.wav"), -20);
    QTest::qWait(1000);
    const qint64 start = playToEnd(path("beep.wav"), 3);
    // Three stretches show that neither the prepared first play nor a repeat was dropped or run
    // together.
    QCOMPARE(pitchesHeard(start), QList<int>(3, 660));
    for (const auto &beep : m_recorder.segments(start, SoundRecorder::nowMs(), Audible, MinGapMs))
        QVERIFY2(beep.soundMs > 225, qPrintable(QString::number(beep.soundMs)));
}

void TestGstMediaPlayer::failedPreparationIsToldAndPlayStillTried_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("not a sound") << "音乐/broken.mp3";
    QTest::newRow("missing") << "音乐/none.wav";
}

// Told at once, seconds before the play; the play is tried all the same and
// fails on its own.
void TestGstMediaPlayer::failedPreparationIsToldAndPlayStillTried()
{
    QFETCH(QString, file);
    // Both signals are watched from the start, so a failure reported through the wrong one is
    // noticed.
    QSignalSpy prepareFailures(m_player.get(), &MediaPlayer::prepareFailed);
    QSignalSpy playFailures(m_player.get(), &MediaPlayer::playFailed);
    m_player->prepare(path(file), -20);
    QTRY_COMPARE_WITH_TIMEOUT(prepareFailures.count(), 1, EndTimeoutMs);
    // The signal carries the file as it was given to prepare() and a reason, which must not be
    // empty.
    QCOMPARE(prepareFailures.first().at(0).toString(), path(file));
    QVERIFY(!prepareFailures.first().at(1).toString().isEmpty());
    // At this point nothing has been asked to play, so only the preparation may have failed.
    QCOMPARE(playFailures.count(), 0);

    m_player->setFile(path(file));
    QTRY_COMPARE_WITH_TIMEOUT(playFailures.count(), 1, EndTimeoutMs);
    waitStopped();
}

// Qt's Unix event dispatcher rather than GLib's: the player must not depend on
// a GLib main loop to hear from GStreamer.
int main(int argc, char **argv)
{
    // Must come before the application object, because Qt picks its event dispatcher when that is
    // constructed.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    TestGstMediaPlayer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gstmediaplayer.moc"
