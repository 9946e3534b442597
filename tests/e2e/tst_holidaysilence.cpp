#include "app/bellapplication.h"
#include "app/form1.h"
#include "belldayfolder.h"
#include "common/appstate.h"
#include "options/addholiday.h"
#include "options/bellsetup.h"
#include "options/holidaypage.h"
#include "soundrecorder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

constexpr double Audible = -40; // dBFS; the tones play at about -9
constexpr int LeadSeconds = 10; // time for the program to start before the first bell
constexpr int StepSeconds = 8;  // time to enter the holiday between the two bells
constexpr double ToneHz = 1480; // told apart from the sounds of other tests on the sink

bool toneIn(const SoundRecorder &recorder, qint64 fromMs, qint64 toMs)
{
    const QList<SoundRecorder::Segment> segments = recorder.segments(fromMs, toMs, Audible);
    return std::any_of(segments.begin(), segments.end(), [](const SoundRecorder::Segment &s) {
        return qAbs(s.frequencyHz - ToneHz) < 30;
    });
}

template<typename T> T *control(QWidget *window, const char *name)
{
    return window->findChild<T *>(QLatin1String(name));
}

} // namespace

// The assembled program on a real program folder: a holiday covering today,
// entered through the settings window's holiday page and its add dialog,
// silences the rest of the day once the window is left with OK. Heard
// through the null sink of the test's sound server.
class TestHolidaySilence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void holidayEnteredTodaySilencesTheDay();
};

void TestHolidaySilence::holidayEnteredTodaySilencesTheDay()
{
    SoundRecorder recorder;
    if (!recorder.start())
        QSKIP(qPrintable(SoundRecorder::skipMessage()));
    QVERIFY(recorder.waitForData());

    qputenv("ZORVANE_AUTOANSWER", "ok");
    qputenv("ZORVANE_POWER_DRY_RUN", "1");
    BellDayFolder folder;
    QVERIFY(folder.isValid());
    const QList<QTime> times = BellDayFolder::startTimes(2, LeadSeconds, StepSeconds);
    QVERIFY2(folder.writeDay(QStringLiteral("夏季作息"), times, 1000, ToneHz),
             qPrintable(folder.errorString()));
    BellApplication program(
        QStringList{QStringLiteral("zorvane-bell"), QStringLiteral("--home"), folder.path()});
    QVERIFY(program.start());
    Form1 *form = program.mainWindow();

    const qint64 now = SoundRecorder::nowMs();
    const QDateTime wallNow = recorder.wallClockAt(now);
    const auto recorderMs = [&](const QTime &time) {
        return now + wallNow.msecsTo(QDateTime(wallNow.date(), time));
    };

    // The first bell rings: the day runs and the recorder hears it.
    const qint64 first = recorderMs(times.at(0));
    QVERIFY(recorder.waitUntilRecorded(first + 1500, int(first - SoundRecorder::nowMs()) + 8000));
    QVERIFY2(toneIn(recorder, first - 500, first + 1500), "the first bell was not heard");
    QVERIFY2(QTime::currentTime() < times.at(1).addSecs(-3),
             "too late to enter the holiday before the second bell");

    // "节假设置" on the control panel, "增  加", today as first and last day, OK.
    form->toggleControlPanel();
    control<QPushButton>(form, "Command19")->click();
    auto *setup = qobject_cast<BellSetup *>(form->openWindows().setup.data());
    QVERIFY(setup);
    QVERIFY(setup->isVisible());
    QCOMPARE(setup->windowTitle(), QStringLiteral("节假日设置"));
    control<QPushButton>(setup, "Command23")->click();
    AddHoliday *dialog = setup->holidayPage()->addDialog();
    QVERIFY(dialog);
    const QDate today = QDate::currentDate();
    dialog->nameBox()->setText(QStringLiteral("校庆"));
    dialog->startMonth()->setCurrentIndex(today.month() - 1);
    dialog->startDay()->setCurrentIndex(today.day() - 1);
    dialog->endMonth()->setCurrentIndex(today.month() - 1);
    dialog->endDay()->setCurrentIndex(today.day() - 1);
    control<QPushButton>(dialog, "Command1")->click();
    QTRY_VERIFY(!setup->holidayPage()->addDialog());
    control<QPushButton>(setup, "Command11")->click();
    QTRY_VERIFY(!form->openWindows().setup.data());

    // The second bell stays silent.
    const qint64 second = recorderMs(times.at(1));
    QVERIFY(recorder.waitUntilRecorded(second + 2000, int(second - SoundRecorder::nowMs()) + 8000));
    QVERIFY2(!toneIn(recorder, second - 500, second + 2000), "the second bell rang on a holiday");
    QCOMPARE(program.context().state->ShutdownAfterPlan, qint16(0));
}

QTEST_MAIN(TestHolidaySilence)
#include "tst_holidaysilence.moc"
