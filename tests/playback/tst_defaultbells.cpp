// The ten bells the program writes for itself on a first start.
#include "playback/defaultbells.h"
#include "playback/gstmediaplayer.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <cmath>

namespace {

// Checks the default bells from their names down to the sound in their files. initTestCase writes
// the full set once into a shared folder, which the sound tests only read; the test that plants a
// file of its own works in a separate folder. parseWav turns a file into this struct, and rmsDb
// then measures stretches of its samples to tell a fading bell from an even tone. The player is
// asked for the length as well, so the files are judged by two readers.
struct Wav
{
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    QList<double> samples; // first channel, of full scale
};

// Reads a RIFF WAVE file chunk by chunk, as any decoder would.
Wav parseWav(const QByteArray &bytes)
{
    Wav wav;
    if (!bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return wav;
    // The first chunk follows the 12-byte header: "RIFF", a four-byte size that is not used here,
    // and "WAVE".
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const auto size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const char *body = bytes.constData() + at + 8;
        if (id == "fmt ") {
            wav.format = qFromLittleEndian<quint16>(body);
            wav.channels = qFromLittleEndian<quint16>(body + 2);
            wav.sampleRate = int(qFromLittleEndian<quint32>(body + 4));
            // The bits per sample stand at offset 14, because the byte rate and the block
            // alignment lie between them and the sample rate.
            wav.bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data" && wav.bits == 16 && wav.channels > 0) {
            // A frame holds one two-byte sample for each channel. With two channels, 400 bytes are
            // 100 frames, and frame 3 starts at byte 12, where its first channel is read.
            const qsizetype frames = qsizetype(size) / (2 * wav.channels);
            for (qsizetype i = 0; i < frames; ++i)
                wav.samples.append(qFromLittleEndian<qint16>(body + i * 2 * wav.channels) /
                                   32768.0);
        }
        // Chunks are padded to an even length, and the padding is not part of the size: a chunk of
        // 5 bytes moves on by 8 + 5 + 1 = 14. Without the extra byte the next id would be read one
        // byte early.
        at += 8 + size + (size & 1);
    }
    return wav;
}

// Works on the mean square, so 10 times the logarithm already gives decibels of the RMS value: a
// steady 0.5 has a mean square of 0.25, about -6 dB. Pure silence has no logarithm and counts as
// -120. The caller must keep from + count within the list.
double rmsDb(const QList<double> &samples, qsizetype from, qsizetype count)
{
    double sum = 0;
    for (qsizetype i = from; i < from + count; ++i)
        sum += samples[i] * samples[i];
    return sum > 0 ? 10 * std::log10(sum / double(count)) : -120;
}

} // namespace

class TestDefaultBells : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void namesAndFiles();
    void writesOnlyMissingBells();
    void soundsLikeBells_data();
    void soundsLikeBells();
    void bellsDiffer();

private:
    QTemporaryDir m_dir; // the ten bells, written once
};

void TestDefaultBells::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The folder is new and empty, so each bell is missing and must be reported as written.
    QCOMPARE(DefaultBells::writeMissing(m_dir.path()).size(), DefaultBells::Count);
}

void TestDefaultBells::namesAndFiles()
{
    const QStringList names = DefaultBells::names();
    QCOMPARE(names.size(), DefaultBells::Count);
    // The set drops duplicates. Names become file names, so two equal ones would share one file.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), DefaultBells::Count);
    for (int bell = 1; bell <= DefaultBells::Count; ++bell) {
        const QString name = DefaultBells::name(bell);
        // Bells count from 1 but the list from 0, hence the shift by one.
        QCOMPARE(name, names.at(bell - 1));
        QVERIFY2(!name.isEmpty() && name.size() <= 4, qPrintable(name));
        QCOMPARE(DefaultBells::fileName(bell), name + ".wav");
        QCOMPARE(DefaultBells::relativePath(bell), "music/" + name + ".wav");
    }
    // Numbers just outside the range, 0 and 11, give empty results.
    QCOMPARE(DefaultBells::name(0), QString());
    QCOMPARE(DefaultBells::fileName(11), QString());
    QCOMPARE(DefaultBells::wavData(11), QByteArray());
}

void TestDefaultBells::writesOnlyMissingBells()
{
    // The folder is made when missing; an operator's own sound under a
    // default name stays as it is.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString music = dir.filePath("home/music");
    QVERIFY(QDir().mkpath(music));
    const QString own = QDir(music).filePath(DefaultBells::fileName(3));
    QFile ownFile(own);
    QVERIFY(ownFile.open(QIODevice::WriteOnly));
    // These four bytes are no sound at all, yet the file must survive: a file already there under
    // the name is enough to leave it alone.
    ownFile.write("mine");
    ownFile.close();

    const QStringList written = DefaultBells::writeMissing(music);
    QCOMPARE(written.size(), DefaultBells::Count - 1);
    QVERIFY(!written.contains(own));
    for (int bell = 1; bell <= DefaultBells::Count; ++bell)
        QVERIFY(QFile::exists(QDir(music).filePath(DefaultBells::fileName(bell))));
    QFile check(own);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("mine"));

    // A second run finds all the files in place, the planted one included, and must report nothing
    // written.
    QCOMPARE(DefaultBells::writeMissing(music), QStringList{});
}

void TestDefaultBells::soundsLikeBells_data()
{
    QTest::addColumn<int>("bell");
    for (int bell = 1; bell <= DefaultBells::Count; ++bell)
        QTest::newRow(qPrintable(DefaultBells::name(bell))) << bell;
}

void TestDefaultBells::soundsLikeBells()
{
    QFETCH(int, bell);
    const QString path = QDir(m_dir.path()).filePath(DefaultBells::fileName(bell));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Wav wav = parseWav(file.readAll());

    QCOMPARE(wav.format, 1);
    QCOMPARE(wav.sampleRate, 44100);
    QCOMPARE(wav.bits, 16);
    QVERIFY(wav.channels == 1 || wav.channels == 2);
    const double seconds = double(wav.samples.size()) / wav.sampleRate;
    QVERIFY2(seconds >= 2 && seconds <= 6, qPrintable(QString::number(seconds)));

    // GStreamer decodes it, to the same length.
    GstMediaPlayer player;
    player.setFile(path);
    // The length is in seconds and may differ from the sample count by less than 10 ms.
    QVERIFY(qAbs(player.length() - seconds) < 0.01);

    // Loud but not clipped, and dying away like a struck bell, not cut off like a beep.
    double peak = 0;
    for (double sample : wav.samples)
        peak = std::max(peak, std::abs(sample));
    QVERIFY2(peak > 0.5 && peak < 0.9, qPrintable(QString::number(peak)));
    // A window of 0.3 seconds, 13230 samples at 44100 Hz. The loop below moves on by half a
    // window, so a loud stretch that straddles one window's edge lies more fully in the next.
    const qsizetype window = wav.sampleRate * 3 / 10;
    double loudest = -120;
    for (qsizetype at = 0; at + window <= wav.samples.size(); at += window / 2)
        loudest = std::max(loudest, rmsDb(wav.samples, at, window));
    // The last 0.3 seconds. The length check above guarantees at least 2 seconds, so the start
    // cannot fall below 0.
    const double tail = rmsDb(wav.samples, wav.samples.size() - window, window);
    QVERIFY2(loudest > -20, qPrintable(QString::number(loudest)));
    // 20 dB means the end has less than a tenth of the amplitude of the loudest window; an even
    // tone would show almost no difference.
    QVERIFY2(loudest - tail > 20, qPrintable(QString("%1 %2").arg(loudest).arg(tail)));
    // Ending on exact silence avoids a jump in the signal, which would be heard as a click.
    QCOMPARE(wav.samples.constLast(), 0.0);
}

void TestDefaultBells::bellsDiffer()
{
    QSet<QByteArray> sounds;
    for (int bell = 1; bell <= DefaultBells::Count; ++bell) {
        QFile file(QDir(m_dir.path()).filePath(DefaultBells::fileName(bell)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Whole files are compared, so two bells with identical bytes collapse into one entry and
        // the count falls short.
        sounds.insert(file.readAll());
    }
    QCOMPARE(sounds.size(), DefaultBells::Count);
}

QTEST_GUILESS_MAIN(TestDefaultBells)
#include "tst_defaultbells.moc"
