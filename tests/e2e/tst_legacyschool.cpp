// A school moves over from the Windows version: the old program folder (its
// Access data.dat, a bell.ini whose bells point at D:\...) is copied onto the
// Linux PC, the drive map names a folder for D:, and the real program
// imports the data at its first start and rings at its second.
#include "bellini.h"
#include "data/database.h"
#include "legacyfixture.h"
#include "scheduler/bellscheduler.h"
#include "settings/inifile.h"
#include "soundrecorder.h"
#include "tonefile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

constexpr double Audible = -40; // dBFS
constexpr double ToneHz = 1480; // told apart from the sounds of other tests on the sink
constexpr int LeadSeconds = 12; // time for the program to start before the first record
constexpr int StepSeconds = 4;  // the one-second bell has ended before the folder plays
const QString Plan = QStringLiteral("作息时间");

bool copyFixture(const QString &target)
{
    QFile file(target);
    const QByteArray bytes = LegacyFixture::bytes();
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

std::unique_ptr<QProcess> launch(const QString &home)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ZORVANE_AUTOANSWER"), QStringLiteral("ok"));
    environment.insert(QStringLiteral("ZORVANE_POWER_DRY_RUN"), QStringLiteral("1"));
    process->setProcessEnvironment(environment);
    process->start(qEnvironmentVariable("BELL_EXECUTABLE"), {QStringLiteral("--home"), home});
    return process;
}

// The program has read its start-up options: bell.ini holds the master-volume
// key, read just before today's schedule is built.
bool waitForStartUp(const QString &home)
{
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        QFile ini(home + QStringLiteral("/bell.ini"));
        if (ini.open(QIODevice::ReadOnly) && ini.readAll().contains("volumecon="))
            return true;
        QThread::msleep(20);
    }
    return false;
}

QString stop(QProcess &program)
{
    program.kill();
    program.waitForFinished(10000);
    return QString::fromUtf8(program.readAllStandardError());
}

qint64 toneOnset(const SoundRecorder &recorder, qint64 fromMs, qint64 toMs)
{
    for (const SoundRecorder::Segment &segment : recorder.segments(fromMs, toMs, Audible)) {
        // A timed item repeats its file with short gaps between the repeats,
        // which an estimate over the whole segment counts low: the pitch is
        // taken within the first repeat.
        const qint64 toneEnd = std::min(segment.endMs, segment.startMs + 900);
        if (qAbs(recorder.frequencyHz(segment.startMs + 100, toneEnd) - ToneHz) < 30)
            return segment.startMs;
    }
    return SoundRecorder::Never;
}

} // namespace

class LegacySchoolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theOldFolderRingsAfterItsImport();
};

void LegacySchoolTest::theOldFolderRingsAfterItsImport()
{
    if (LegacyFixture::dataFile().isEmpty())
        QSKIP(qPrintable(LegacyFixture::skipMessage()));
    if (LegacyFixture::programReader().program.isEmpty())
        QSKIP("BELL_EXECUTABLE does not name the built program");
    SoundRecorder recorder;
    if (!recorder.start())
        QSKIP(qPrintable(SoundRecorder::skipMessage()));
    QVERIFY(recorder.waitForData());

    // The old program folder, and drive D: somewhere else on the PC.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("bell"));
    const QString driveD = dir.filePath(QStringLiteral("disk-d"));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(copyFixture(home + QStringLiteral("/data.dat")));
    for (const QString &tone :
         {QStringLiteral("铃声/bell1.wav"), QStringLiteral("音乐/周末/周末.wav"),
          QStringLiteral("音乐/课间.wav")}) {
        QVERIFY(QDir().mkpath(QFileInfo(driveD + QLatin1Char('/') + tone).path()));
        QVERIFY(ToneFile::writeTone(driveD + QLatin1Char('/') + tone, ToneHz, 1000));
    }
    {
        IniFile settings(home + QStringLiteral("/bell.ini"));
        settings.writeini(QStringLiteral("当前计划"), QStringLiteral("name"), Plan);
        for (int n = 1; n <= 10; ++n)
            BellIni::writeBell(settings, n, QStringLiteral("铃%1").arg(n),
                               QStringLiteral("D:\\铃声\\bell%1.wav").arg(n), true);
        settings.writeini(QStringLiteral("drives"), QStringLiteral("D"), driveD);
    }

    // First start: the import, told to the operator once.
    {
        const auto program = launch(home);
        QVERIFY(program->waitForStarted());
        QVERIFY2(waitForStartUp(home), "the program did not start");
        const QString said = stop(*program);
        QVERIFY2(
            said.contains(QStringLiteral("已从旧版数据文件“%1/data.dat”导入 3 个计划、15 条记录、"
                                         "3 个节假日。\n原文件原样保存为“%1/data.dat.mdb”。")
                              .arg(home)),
            qPrintable(said));
    }
    QCOMPARE(LegacyFixture::fileSha256(home + QStringLiteral("/data.dat.mdb")),
             LegacyFixture::sha256(LegacyFixture::bytes()));

    // Two records of the plan moved a few seconds ahead, to play today: a
    // bell whose file is on drive D: and a folder on D: named by the record.
    const QTime now = QTime::currentTime();
    const QTime first = QTime(now.hour(), now.minute(), now.second()).addSecs(LeadSeconds);
    const QList<QTime> starts = {first, first.addSecs(StepSeconds)};
    if (starts.last() < now)
        QSKIP("too close to midnight");
    {
        Database database(home + QStringLiteral("/data.dat"));
        QVERIFY(database.open());
        const int today = BellScheduler::weekdayNumber(QDate::currentDate());
        const QList<ScheduleRecord> records = database.planRecords(Plan);
        const QStringList targets = {QStringLiteral("bell1"), QStringLiteral("D:\\音乐\\周末\\")};
        for (int i = 0; i < targets.size(); ++i) {
            const auto found =
                std::find_if(records.begin(), records.end(),
                             [&](const ScheduleRecord &r) { return r.playname == targets.at(i); });
            QVERIFY(found != records.end());
            ScheduleRecord moved = *found;
            moved.playtime = starts.at(i).toString(QStringLiteral("H:mm:ss"));
            if (moved.endtime)
                moved.endtime = starts.at(i).addSecs(20).toString(QStringLiteral("H:mm:ss"));
            moved.setPlaysOn(today, true);
            QCOMPARE(database.editRecord(found->playtime, found->playname, moved),
                     Database::Result::Done);
        }
    }

    // Second start: nothing imported again; the record is heard in its second.
    const auto program = launch(home);
    QVERIFY(program->waitForStarted());
    QVERIFY2(waitForStartUp(home), "the program did not start again");

    QVERIFY2(QTime::currentTime() < first.addSecs(-1), "the program started too late");
    const qint64 nowMs = SoundRecorder::nowMs();
    const QDateTime wallNow = recorder.wallClockAt(nowMs);
    for (const QTime &start : starts) {
        const qint64 second = nowMs + wallNow.msecsTo(QDateTime(wallNow.date(), start));
        const qint64 wait = std::max<qint64>(0, second - SoundRecorder::nowMs()) + 5000;
        QVERIFY(recorder.waitUntilRecorded(second + 2500, int(wait)));
        const qint64 onset = toneOnset(recorder, second - 1500, second + 1500);
        QVERIFY2(onset != SoundRecorder::Never,
                 qPrintable(QStringLiteral("nothing heard at ") + start.toString()));
        const QTime heardAt = recorder.wallClockAt(onset).time();
        QVERIFY2(heardAt >= start && heardAt < start.addSecs(1),
                 qPrintable(
                     QStringLiteral("the record of %1 was heard at %2")
                         .arg(start.toString(), heardAt.toString(QStringLiteral("H:mm:ss.zzz")))));
    }

    QCOMPARE(program->state(), QProcess::Running);
    const QString said = stop(*program);
    QVERIFY2(!said.contains(QStringLiteral("旧版数据文件")), qPrintable(said));
    QCOMPARE(LegacyFixture::fileSha256(home + QStringLiteral("/data.dat.mdb")),
             LegacyFixture::sha256(LegacyFixture::bytes()));
}

QTEST_GUILESS_MAIN(LegacySchoolTest)
#include "tst_legacyschool.moc"
