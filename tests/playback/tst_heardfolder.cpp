// A folder target heard for real: its files play in the folder's order, or
// in the shuffled order the playlist holds, each at the item's volume.
#include "heardbellday.h"
#include "heardtest.h"
#include "playback/playdispatcher.h"
#include "soundrecorder.h"
#include "tonefile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTest>

#include <algorithm>

namespace {

constexpr double Audible = -40;  // dBFS: a tone is there
constexpr double ToneDb = -9.03; // a sine of amplitude 0.5 at full volume
constexpr double Tolerance = 2;  // dB
constexpr int MinGapMs = 150;    // the files pause 250 ms; a dropout under load is shorter
constexpr int ItemVolume = 80;
constexpr int ItemSpacing = 4; // seconds; the folder plays for about 2.6 s
const QString Folder = QStringLiteral("音乐/课间");

// Name order as a Windows listing gives it, letters compared without regard
// to case; written in another order, so the file system's own order differs.
const QStringList Names = {QStringLiteral("Alpha.wav"), QStringLiteral("bravo.wav"),
                           QStringLiteral("Charlie.WAV"), QStringLiteral("delta.wav")};
const QList<int> Pitches = {400, 500, 600, 700};

QByteArray listed(const QList<int> &pitches)
{
    QByteArray text;
    for (int pitch : pitches)
        text += QByteArray::number(pitch) + ' ';
    return text;
}

} // namespace

class TestHeardFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void playsFilesInPlaylistOrder_data();
    void playsFilesInPlaylistOrder();

    void everyFileAtTheItemVolume();
    void namesInGbkAreHeard();

private:
    // The folder's tones and a file that is no music.
    void writeFolder(HeardBellDay &bellDay);
    // The pitch and level of each stretch of sound in [fromMs, toMs).
    QList<SoundRecorder::Segment> tonesHeard(qint64 fromMs, qint64 toMs) const;

    SoundRecorder m_recorder;
};

void TestHeardFolder::initTestCase()
{
    HeardTest::startRecording(m_recorder);
}

void TestHeardFolder::init()
{
    QVERIFY(HeardTest::waitForQuiet(m_recorder));
}

QList<SoundRecorder::Segment> TestHeardFolder::tonesHeard(qint64 fromMs, qint64 toMs) const
{
    return m_recorder.segments(fromMs, toMs, Audible, MinGapMs);
}

void TestHeardFolder::writeFolder(HeardBellDay &bellDay)
{
    for (qsizetype i = Names.size() - 1; i >= 0; --i) {
        const QString path = bellDay.writeTones(Folder + QLatin1Char('/') + Names[i],
                                                {{double(Pitches[i]), 400, 0.5}, {0, 250}});
        QVERIFY(!path.isEmpty());
    }
    bellDay.tree.file(Folder + QStringLiteral("/说明.txt"), "not music");
}

void TestHeardFolder::playsFilesInPlaylistOrder_data()
{
    QTest::addColumn<int>("playInOrder");
    QTest::addColumn<QDate>("day");
    // The order both items must be heard in; empty: whatever the playlist says.
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("in order") << 1 << QDate() << Pitches;
    // On the 1st every entry swaps with the first: the last file comes first.
    QTest::newRow("shuffled on the 1st")
        << 0 << QDate(2026, 12, 1) << QList<int>{700, 400, 500, 600};
    QTest::newRow("shuffled on the 28th") << 0 << QDate(2026, 12, 28) << QList<int>();
}

void TestHeardFolder::playsFilesInPlaylistOrder()
{
    QFETCH(int, playInOrder);
    QFETCH(QDate, day);
    QFETCH(QList<int>, expected);

    HeardBellDay bellDay(day);
    bellDay.state.PlayInOrder = qint16(playInOrder);
    writeFolder(bellDay);
    QHash<QString, int> pitchOf;
    for (qsizetype i = 0; i < Names.size(); ++i)
        pitchOf.insert(Names[i], Pitches[i]);

    // Two items of the folder, stored as the record editor stores a folder:
    // the first writes temp1.m3u, the second temp2.m3u.
    const QTime first = bellDay.secondsAhead(2);
    const QTime second = first.addSecs(ItemSpacing);
    QVERIFY(bellDay.addItem(first, QStringLiteral("音乐\\课间\\"), QTime(), ItemVolume));
    QVERIFY(bellDay.addItem(second, QStringLiteral("音乐\\课间\\"), QTime(), ItemVolume));
    bellDay.startDay();

    const qint64 firstMs = HeardBellDay::recorderMs(m_recorder, first);
    const qint64 secondMs = HeardBellDay::recorderMs(m_recorder, second);
    QVERIFY(m_recorder.waitUntilRecorded(secondMs + 500, 10000));
    QTRY_COMPARE_WITH_TIMEOUT(bellDay.player.playState(), int(MediaPlayer::Stopped), 8000);
    const qint64 endMs = SoundRecorder::nowMs();
    QVERIFY(m_recorder.waitUntilRecorded(endMs + 300));

    const struct
    {
        QString playlist;
        qint64 fromMs;
        qint64 toMs;
    } items[] = {{QStringLiteral("temp1.m3u"), firstMs, secondMs},
                 {QStringLiteral("temp2.m3u"), secondMs, endMs + 300}};
    for (const auto &item : items) {
        QList<int> written;
        const QStringList lines = TargetTree::playlistLines(bellDay.tree.path(item.playlist));
        for (const QString &line : lines) {
            QCOMPARE(QFileInfo(line).path(), bellDay.tree.path(Folder));
            written << pitchOf.value(QFileInfo(line).fileName());
        }
        QList<int> sorted = written;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, Pitches);
        if (!expected.isEmpty())
            QCOMPARE(written, expected);

        QList<int> heard;
        for (const auto &tone : tonesHeard(item.fromMs, item.toMs))
            heard << int(qRound(tone.frequencyHz / 10) * 10);
        QVERIFY2(heard == written, "heard " + listed(heard) + "; " + item.playlist.toUtf8() +
                                       " holds " + listed(written));
    }
}

void TestHeardFolder::everyFileAtTheItemVolume()
{
    HeardBellDay bellDay;
    bellDay.state.PlayInOrder = 1;
    writeFolder(bellDay);
    const QTime start = bellDay.secondsAhead(2);
    QVERIFY(bellDay.addItem(start, QStringLiteral("音乐\\课间\\"), QTime(), ItemVolume));
    bellDay.startDay();

    const qint64 startMs = HeardBellDay::recorderMs(m_recorder, start);
    QVERIFY(m_recorder.waitUntilRecorded(startMs + 500, 10000));
    QTRY_COMPARE_WITH_TIMEOUT(bellDay.player.playState(), int(MediaPlayer::Stopped), 8000);
    const qint64 endMs = SoundRecorder::nowMs();
    QVERIFY(m_recorder.waitUntilRecorded(endMs + 300));

    const QList<SoundRecorder::Segment> tones = tonesHeard(startMs, endMs + 300);
    QList<double> levels;
    QByteArray text = "levels of the files heard:";
    for (const auto &tone : tones) {
        levels << m_recorder.steadyLevelDb(tone.startMs + 50, tone.endMs - 50);
        text += ' ' + QByteArray::number(levels.last(), 'f', 1);
    }
    QVERIFY2(levels.size() == Names.size(), text);
    const double itemDb = ToneDb + PlayDispatcher::attenuation(ItemVolume) / 100.0;
    for (double level : std::as_const(levels))
        QVERIFY2(qAbs(level - itemDb) < Tolerance, text);
}

// Music unpacked from a Windows archive keeps GBK names on disk: a folder
// item and a file item, both named in Chinese by the operator, are heard.
void TestHeardFolder::namesInGbkAreHeard()
{
    HeardBellDay bellDay;
    bellDay.state.PlayInOrder = 1;
    const struct
    {
        QString relative;
        int pitch;
    } tones[] = {{QStringLiteral("音乐/课间/二.wav"), 500},
                 {QStringLiteral("音乐/课间/一.wav"), 400},
                 {QStringLiteral("音乐/上课.wav"), 700}};
    const QString scratch = bellDay.tree.path(QStringLiteral("scratch.wav"));
    for (const auto &tone : tones) {
        QVERIFY(ToneFile::writeWav(scratch, {{double(tone.pitch), 400, 0.5}, {0, 250}}));
        QFile written(scratch);
        QVERIFY(written.open(QIODevice::ReadOnly));
        bellDay.tree.gbkFile(tone.relative, written.readAll());
    }
    const QTime first = bellDay.secondsAhead(2);
    const QTime second = first.addSecs(ItemSpacing);
    QVERIFY(bellDay.addItem(first, QStringLiteral("音乐\\课间\\"), QTime(), ItemVolume));
    QVERIFY(bellDay.addItem(second, QStringLiteral("音乐\\上课.wav"), QTime(), ItemVolume));
    bellDay.startDay();
    QVERIFY2(!bellDay.log.text().contains(QStringLiteral("音乐")), // nothing is taken as missing
             qPrintable(bellDay.log.text()));

    const qint64 firstMs = HeardBellDay::recorderMs(m_recorder, first);
    const qint64 secondMs = HeardBellDay::recorderMs(m_recorder, second);
    QVERIFY(m_recorder.waitUntilRecorded(secondMs + 1000, 10000));
    const struct
    {
        qint64 fromMs;
        qint64 toMs;
        QList<int> pitches;
    } items[] = {{firstMs, secondMs, {400, 500}}, {secondMs, secondMs + 1000, {700}}};
    for (const auto &item : items) {
        QList<int> heard;
        for (const auto &tone : tonesHeard(item.fromMs, item.toMs))
            heard << int(qRound(tone.frequencyHz / 10) * 10);
        QVERIFY2(heard == item.pitches, "heard " + listed(heard));
    }
}

QTEST_GUILESS_MAIN(TestHeardFolder)
#include "tst_heardfolder.moc"
