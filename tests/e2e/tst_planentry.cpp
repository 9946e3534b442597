#include "app/bellapplication.h"
#include "app/form1.h"
#include "app/traymenuwindow.h"
#include "belldayfolder.h"
#include "plans/inpuwindow.h"
#include "plans/viewwindow.h"
#include "scheduler/bellscheduler.h"
#include "soundrecorder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

constexpr double Audible = -40; // dBFS; the tone plays at about -9
constexpr double ToneHz = 1540; // told apart from the sounds of other tests on the sink
constexpr int LeadSeconds = 8;  // time to open the windows and type the record

qint64 toneOnset(const SoundRecorder &recorder, qint64 fromMs, qint64 toMs)
{
    for (const SoundRecorder::Segment &segment : recorder.segments(fromMs, toMs, Audible)) {
        if (qAbs(segment.frequencyHz - ToneHz) < 30)
            return segment.startMs;
    }
    return SoundRecorder::Never;
}

template<typename T> T *control(QWidget *window, const char *name)
{
    return window->findChild<T *>(QLatin1String(name));
}

// Selects the field's text and types value, key by key.
void typeInto(QLineEdit *field, const QString &value)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, value);
}

} // namespace

// The assembled program: the operator opens the plan manager from the tray,
// adds a record a few seconds ahead to the current plan with the record
// editor, closes the editor, and the record is heard in its own second.
class TestPlanEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordAddedByHandRingsInItsSecond();
};

void TestPlanEntry::recordAddedByHandRingsInItsSecond()
{
    SoundRecorder recorder;
    if (!recorder.start())
        QSKIP(qPrintable(SoundRecorder::skipMessage()));
    QVERIFY(recorder.waitForData());

    // The current plan runs with an item later today, so the clock is running.
    const QTime now = QTime::currentTime();
    if (now > QTime(23, 57, 0))
        QSKIP("too close to midnight for a day with an item to come");
    const QTime lastSecond(23, 59, 30);
    const QTime later = now.secsTo(lastSecond) > 3600 ? now.addSecs(3600) : lastSecond;
    BellDayFolder folder;
    QVERIFY(folder.isValid());
    const QString plan = QStringLiteral("作息");
    QVERIFY2(folder.writeDay(plan, {later}, 1000, ToneHz), qPrintable(folder.errorString()));
    const QString tone = folder.filePath(QStringLiteral("music/tone1.wav"));

    qputenv("ZORVANE_AUTOANSWER", "ok");
    qputenv("ZORVANE_POWER_DRY_RUN", "1");
    BellApplication bell(
        QStringList{QStringLiteral("zorvane-bell"), QStringLiteral("--home"), folder.path()});
    QVERIFY(bell.start());
    QVERIFY(bell.scheduler()->isRunning());

    bell.mainWindow()->menuForm()->entry(QStringLiteral("guana"))->trigger();
    ViewWindow *view = bell.planManager();
    QVERIFY(view);
    QVERIFY(view->isVisible());
    QCOMPARE(view->selectedPlan(), plan);
    control<QPushButton>(view, "Command3")->click(); // 添加
    InpuWindow *editor = view->editor();
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor));

    const QTime wall = QTime::currentTime();
    const QTime start = QTime(wall.hour(), wall.minute(), wall.second()).addSecs(LeadSeconds);
    QVERIFY2(start > QTime::currentTime(), "the record would fall on the next day");
    typeInto(control<QLineEdit>(editor, "t1"), QString::number(start.hour()));
    typeInto(control<QLineEdit>(editor, "t2"), start.toString(QStringLiteral("mm")));
    typeInto(control<QLineEdit>(editor, "t3"), start.toString(QStringLiteral("ss")));
    auto *music = control<QComboBox>(editor, "Combb1");
    music->lineEdit()->selectAll();
    QTest::keyClicks(music->lineEdit(), tone);
    QCOMPARE(music->currentText(), tone);
    const int today = BellScheduler::weekdayNumber(QDate::currentDate()); // 1 Sunday
    auto *todayBox = control<QCheckBox>(
        editor, qPrintable(QStringLiteral("Check%1").arg(today == 1 ? 7 : today - 1)));
    todayBox->setChecked(true);
    control<QPushButton>(editor, "Command1")->click(); // 加入
    QCOMPARE(control<QLabel>(editor, "Label6")->text(), QStringLiteral("已增1条记录。"));
    control<QPushButton>(editor, "Command2")->click(); // 取消: today's schedule is rebuilt
    QTRY_VERIFY(!view->editor());
    QCOMPARE(bell.scheduler()->schedule().CurrentStartTime,
             start.toString(QStringLiteral("H:mm:ss")));
    QVERIFY2(QTime::currentTime() < start.addSecs(-1), "the windows took too long");

    const qint64 nowMs = SoundRecorder::nowMs();
    const QDateTime wallNow = recorder.wallClockAt(nowMs);
    const qint64 second = nowMs + wallNow.msecsTo(QDateTime(wallNow.date(), start));
    const qint64 wait = std::max<qint64>(0, second - SoundRecorder::nowMs()) + 5000;
    QVERIFY(recorder.waitUntilRecorded(second + 1500, int(wait)));
    const qint64 onset = toneOnset(recorder, second - 1500, second + 1500);
    QVERIFY2(onset != SoundRecorder::Never,
             qPrintable(QStringLiteral("no bell heard at ") + start.toString()));
    const QTime heard = recorder.wallClockAt(onset).time();
    QVERIFY2(heard >= start && heard < start.addSecs(1),
             qPrintable(QStringLiteral("the record of %1 was heard at %2")
                            .arg(start.toString(), heard.toString(QStringLiteral("H:mm:ss.zzz")))));
    view->close();
}

QTEST_MAIN(TestPlanEntry)
#include "tst_planentry.moc"
