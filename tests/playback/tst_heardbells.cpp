// Bells heard for real: the allow-in-plan tick box keeps a bell out of the
// schedule, never off its panel button.
#include "heardbellday.h"
#include "heardtest.h"
#include "playback/playdispatcher.h"
#include "scheduler/todaylist.h"
#include "soundrecorder.h"

#include <QTest>

namespace {

constexpr double Audible = -40;  // dBFS: the bell is there
constexpr double ToneDb = -9.03; // a sine of amplitude 0.5 at full volume
constexpr double Tolerance = 2;  // dB
constexpr double BellHz = 660;
const QString Played = QStringLiteral(":铃声播放成功！");

} // namespace

class TestHeardBells : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void tickBoxGatesScheduleNotButton_data();
    void tickBoxGatesScheduleNotButton();

private:
    SoundRecorder m_recorder;
};

void TestHeardBells::initTestCase()
{
    HeardTest::startRecording(m_recorder);
}

void TestHeardBells::init()
{
    QVERIFY(HeardTest::waitForQuiet(m_recorder));
}

void TestHeardBells::tickBoxGatesScheduleNotButton_data()
{
    QTest::addColumn<bool>("allowInPlan");
    QTest::newRow("ticked") << true;
    QTest::newRow("clear") << false;
}

void TestHeardBells::tickBoxGatesScheduleNotButton()
{
    QFETCH(bool, allowInPlan);
    HeardBellDay day;
    QVERIFY(!day.writeTones(QStringLiteral("bells/上课.wav"), {{BellHz, 1000, 0.5}}).isEmpty());
    // As the Windows program writes it: relative, with a backslash.
    day.setBell(3, QStringLiteral("上课"), QStringLiteral("bells\\上课.wav"), allowInPlan);
    QCOMPARE(day.bells.allowInPlan(3), allowInPlan);
    const QTime start = day.secondsAhead(2);
    QVERIFY(day.addItem(start, QStringLiteral("bell3")));
    BellScheduler &scheduler = day.startDay();

    // The scheduled item, in its start second: heard only when ticked.
    const qint64 startMs = HeardBellDay::recorderMs(m_recorder, start);
    QVERIFY(m_recorder.waitUntilRecorded(startMs + 1800, 10000));
    const qint64 onset = m_recorder.firstAbove(Audible, startMs - 1000, startMs + 1800);
    if (allowInPlan) {
        QVERIFY2(onset >= startMs && onset < startMs + 1000,
                 qPrintable(QStringLiteral("heard at %1 ms of its start second (never: -1)")
                                .arg(onset == SoundRecorder::Never ? -1 : onset - startMs)));
        QCOMPARE(scheduler.todayList()->status(1), TodayList::played());
        QCOMPARE(day.log.text().count(Played), 1);
    } else {
        QVERIFY2(
            onset == SoundRecorder::Never,
            qPrintable(QStringLiteral("heard at %1 ms of its start second").arg(onset - startMs)));
        QVERIFY(scheduler.todayList()->status(1) != TodayList::played());
        // Nothing of the play is logged: only the start's warnings about the
        // other bells, whose files this day does not have, and the end of the day.
        const QStringList lines = day.log.text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (const QString &line : lines)
            QVERIFY2(line.endsWith(QStringLiteral(" 不存在，到时将无法播放！")) ||
                         line.endsWith(QStringLiteral("：今日已无待播项目")),
                     qPrintable(line));
    }
    QVERIFY(!scheduler.isRunning()); // the day went past it all the same

    // The panel's bell button: the bell's file, no stop time, no row, full volume.
    QVERIFY(HeardTest::waitForQuiet(m_recorder));
    const QString rowBefore = scheduler.todayList()->status(1);
    const qint64 pressed = SoundRecorder::nowMs();
    scheduler.dispatcher()->playitem(day.bells.path(3), QString(), PlayDispatcher::NotAnItem, 100);
    const qint64 heard = m_recorder.waitForSound(Audible, pressed);
    QVERIFY2(heard != SoundRecorder::Never, "the bell button was not heard");
    QVERIFY(m_recorder.waitUntilRecorded(heard + 900));
    const double level = m_recorder.steadyLevelDb(heard + 100, heard + 900);
    QVERIFY2(qAbs(level - (ToneDb - 0.2)) < Tolerance, qPrintable(QString::number(level)));
    const double pitch = m_recorder.frequencyHz(heard + 100, heard + 900);
    QVERIFY2(qAbs(pitch - BellHz) < 10, qPrintable(QString::number(pitch)));
    QCOMPARE(scheduler.todayList()->status(1), rowBefore);
    QCOMPARE(day.log.text().count(Played), allowInPlan ? 2 : 1);
}

QTEST_GUILESS_MAIN(TestHeardBells)
#include "tst_heardbells.moc"
