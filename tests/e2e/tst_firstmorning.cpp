#include "app/bellapplication.h"
#include "app/form1.h"
#include "app/traymenuwindow.h"
#include "belldayfolder.h"
#include "common/appstate.h"
#include "common/systemlog.h"
#include "plans/currentplandelegate.h"
#include "plans/inpuwindow.h"
#include "plans/viewwindow.h"
#include "scheduler/bellscheduler.h"
#include "scheduler/bellstatus.h"
#include "scheduler/todaylist.h"
#include "soundrecorder.h"
#include "tonefile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

constexpr double Audible = -40; // dBFS; the tone plays at about -9
constexpr double ToneHz = 1660; // told apart from the sounds of other tests on the sink
constexpr int LeadSeconds = 8;  // time to go through the windows and type the record

template<typename T> T *control(QWidget *window, const char *name)
{
    return window->findChild<T *>(QLatin1String(name));
}

void typeInto(QLineEdit *field, const QString &value)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, value);
}

QString label(Form1 *window, const char *name)
{
    return control<QLabel>(window, name)->text();
}

// The pictures of the README, when BELL_SCREENSHOT_DIR names a folder.
void screenshot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("BELL_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(name));
}

} // namespace

// The real program on a school's first morning, through its windows: a
// record added to the current plan for later today rings today, whether the
// plan was empty when it was made current or the day's last item had passed,
// and the main window says when nothing more will ring.
class TestFirstMorning : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void newPlanMadeCurrentWhileEmptyRingsItsFirstRecord();
    void recordAddedAfterTheDaysLastItemRings();

private:
    // Opens the plan manager from the tray, adds a record at start playing
    // the tone on today's weekday, and leaves the editor open.
    InpuWindow *addRecord(BellApplication &bell, const QTime &start);
    // The tone is heard inside start's second.
    void hearInItsSecond(const QTime &start);

    std::unique_ptr<SoundRecorder> m_recorder;
    std::unique_ptr<BellDayFolder> m_folder;
    QString m_tone;
};

void TestFirstMorning::init()
{
    m_recorder = std::make_unique<SoundRecorder>();
    if (!m_recorder->start())
        QSKIP(qPrintable(SoundRecorder::skipMessage()));
    QVERIFY(m_recorder->waitForData());
    if (QTime::currentTime() > QTime(23, 58, 0))
        QSKIP("too close to midnight for a record later today");
    m_folder = std::make_unique<BellDayFolder>();
    QVERIFY(m_folder->isValid());
    QDir(m_folder->path()).mkpath(QStringLiteral("music"));
    m_tone = m_folder->filePath(QStringLiteral("music/first.wav"));
    QVERIFY(ToneFile::writeTone(m_tone, ToneHz, 1000));
    qputenv("ZORVANE_AUTOANSWER", "ok"); // 是 to 启用's question
    qputenv("ZORVANE_POWER_DRY_RUN", "1");
}

void TestFirstMorning::cleanup()
{
    m_folder.reset();
    m_recorder.reset();
}

InpuWindow *TestFirstMorning::addRecord(BellApplication &bell, const QTime &start)
{
    ViewWindow *view = bell.planManager();
    if (!view) {
        bell.mainWindow()->menuForm()->entry(QStringLiteral("guana"))->trigger();
        view = bell.planManager();
    }
    if (!view)
        return nullptr;
    control<QPushButton>(view, "Command3")->click(); // 添加
    InpuWindow *editor = view->editor();
    if (!editor || !QTest::qWaitForWindowExposed(editor))
        return nullptr;
    typeInto(control<QLineEdit>(editor, "t1"), QString::number(start.hour()));
    typeInto(control<QLineEdit>(editor, "t2"), start.toString(QStringLiteral("mm")));
    typeInto(control<QLineEdit>(editor, "t3"), start.toString(QStringLiteral("ss")));
    auto *music = control<QComboBox>(editor, "Combb1");
    music->lineEdit()->selectAll();
    QTest::keyClicks(music->lineEdit(), m_tone);
    const int today = BellScheduler::weekdayNumber(QDate::currentDate()); // 1 Sunday
    control<QCheckBox>(editor,
                       qPrintable(QStringLiteral("Check%1").arg(today == 1 ? 7 : today - 1)))
        ->setChecked(true);
    control<QPushButton>(editor, "Command1")->click(); // 加入
    return editor;
}

void TestFirstMorning::hearInItsSecond(const QTime &start)
{
    SoundRecorder &recorder = *m_recorder;
    const qint64 nowMs = SoundRecorder::nowMs();
    const QDateTime wallNow = recorder.wallClockAt(nowMs);
    const qint64 second = nowMs + wallNow.msecsTo(QDateTime(wallNow.date(), start));
    const qint64 wait = std::max<qint64>(0, second - SoundRecorder::nowMs()) + 5000;
    QVERIFY(recorder.waitUntilRecorded(second + 1500, int(wait)));
    qint64 onset = SoundRecorder::Never;
    for (const SoundRecorder::Segment &segment :
         recorder.segments(second - 1500, second + 1500, Audible)) {
        if (qAbs(segment.frequencyHz - ToneHz) < 30) {
            onset = segment.startMs;
            break;
        }
    }
    QVERIFY2(onset != SoundRecorder::Never,
             qPrintable(QStringLiteral("no bell heard at ") + start.toString()));
    const QTime heard = recorder.wallClockAt(onset).time();
    QVERIFY2(heard >= start && heard < start.addSecs(1),
             qPrintable(QStringLiteral("the record of %1 was heard at %2")
                            .arg(start.toString(), heard.toString(QStringLiteral("H:mm:ss.zzz")))));
}

// A fresh install: no plan at all. 计划管理 → 新建 → 启用 the empty plan →
// 添加 a record a few seconds ahead: it rings, the editor still open.
void TestFirstMorning::newPlanMadeCurrentWhileEmptyRingsItsFirstRecord()
{
    BellApplication bell(
        QStringList{QStringLiteral("zorvane-bell"), QStringLiteral("--home"), m_folder->path()});
    QVERIFY(bell.start());
    Form1 *window = bell.mainWindow();
    QCOMPARE(label(window, "Label11"), BellStatus::noPlanText());
    QCOMPARE(bell.scheduler()->status()->trayTip(), BellStatus::noPlanTip());
    QVERIFY(bell.context().log->text().contains(QStringLiteral("：尚未启用任何计划")));
    screenshot(window, QStringLiteral("status-no-plan.png"));

    bell.mainWindow()->menuForm()->entry(QStringLiteral("guana"))->trigger();
    ViewWindow *view = bell.planManager();
    QVERIFY(view);
    control<QPushButton>(view, "Command1")->click(); // 新建
    auto *name = control<QLineEdit>(view, "Text1");
    QVERIFY(name->isVisible());
    name->setText(QStringLiteral("2026秋季作息"));
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(view->selectedPlan(), QStringLiteral("2026秋季作息"));
    control<QPushButton>(view, "Command7")->click(); // 启用, answered 是
    QCOMPARE(bell.context().state->CurrentPlan, QStringLiteral("2026秋季作息"));
    QCOMPARE(label(window, "Label11"), BellStatus::emptyDayText());
    QVERIFY(label(window, "LabelDayNote").endsWith(QStringLiteral("没有记录")));
    auto *plans = control<QListWidget>(view, "List1");
    QVERIFY(plans->currentItem()->data(CurrentPlanDelegate::CurrentRole).toBool());
    screenshot(view, QStringLiteral("planmanager-current.png"));
    QVERIFY(!bell.scheduler()->isRunning());

    const QTime wall = QTime::currentTime();
    const QTime start = QTime(wall.hour(), wall.minute(), wall.second()).addSecs(LeadSeconds);
    InpuWindow *editor = addRecord(bell, start);
    QVERIFY(editor);
    QCOMPARE(control<QLabel>(editor, "Label6")->text(), QStringLiteral("已增1条记录。"));
    QCOMPARE(bell.scheduler()->schedule().CurrentStartTime,
             start.toString(QStringLiteral("H:mm:ss")));
    QCOMPARE(label(window, "Label11"), QStringLiteral("正在运行"));
    QVERIFY2(QTime::currentTime() < start.addSecs(-1), "the windows took too long");
    hearInItsSecond(start);

    // Closing the editor rebuilds the day: the played mark stays.
    control<QPushButton>(editor, "Command2")->click();
    QTRY_VERIFY(!view->editor());
    QCOMPARE(bell.scheduler()->todayList()->status(1), TodayList::played());
    QCOMPARE(label(window, "Label11"), BellStatus::dayOverText());
    view->close();
}

// The current plan's last item has rung; a record added for later rings too.
void TestFirstMorning::recordAddedAfterTheDaysLastItemRings()
{
    const QString plan = QStringLiteral("作息");
    const QTime wall = QTime::currentTime();
    const QTime last = QTime(wall.hour(), wall.minute(), wall.second()).addSecs(3);
    QVERIFY2(m_folder->writeDay(plan, {last}, 300, 440), qPrintable(m_folder->errorString()));
    BellApplication bell(
        QStringList{QStringLiteral("zorvane-bell"), QStringLiteral("--home"), m_folder->path()});
    QVERIFY(bell.start());
    Form1 *window = bell.mainWindow();
    QTRY_COMPARE_WITH_TIMEOUT(bell.scheduler()->todayList()->status(1), TodayList::played(), 6000);
    QCOMPARE(label(window, "Label11"), BellStatus::dayOverText());
    QTRY_VERIFY(!bell.scheduler()->isRunning()); // after the clock's one tick more
    screenshot(window, QStringLiteral("status-day-over.png"));

    const QTime now = QTime::currentTime();
    const QTime start = QTime(now.hour(), now.minute(), now.second()).addSecs(LeadSeconds);
    InpuWindow *editor = addRecord(bell, start);
    QVERIFY(editor);
    control<QPushButton>(editor, "Command2")->click(); // 取消: the editor closes
    QTRY_VERIFY(!bell.planManager()->editor());
    QCOMPARE(bell.scheduler()->schedule().CurrentStartTime,
             start.toString(QStringLiteral("H:mm:ss")));
    QCOMPARE(bell.scheduler()->todayList()->status(1), TodayList::played());
    QVERIFY2(QTime::currentTime() < start.addSecs(-1), "the windows took too long");
    hearInItsSecond(start);
    QTRY_COMPARE(label(window, "Label11"), BellStatus::dayOverText());
    bell.planManager()->close();
}

QTEST_MAIN(TestFirstMorning)
#include "tst_firstmorning.moc"
