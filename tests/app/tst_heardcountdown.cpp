// The shutdown countdown while the day's last item, a long playlist, plays for
// real: the window comes up at once, the window thread is never held while
// the playlist is measured, and the count is corrected when its length arrives.
#include "app/colsewwindow.h"
#include "fakepowercontrol.h"
#include "heardbellday.h"
#include "scheduler/shutdowncountdown.h"
#include "soundrecorder.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Of a 1 s tone: measured one by one, which takes a while (much longer in the
// sanitizer build, where many more would outlast the test's time limit).
constexpr int Entries = 400;

int shownSeconds(const QLabel *label)
{
    QString text = label->text();
    text.chop(1); // "秒"
    bool ok = false;
    const int seconds = text.toInt(&ok);
    return ok ? seconds : -1;
}

} // namespace

class TestHeardCountdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void shownAtOnceAndCorrectedWhenTheLengthArrives();

private:
    SoundRecorder m_recorder;
};

void TestHeardCountdown::initTestCase()
{
    if (!m_recorder.start())
        QSKIP(qPrintable(SoundRecorder::skipMessage() + QStringLiteral(" (") +
                         m_recorder.errorString() + QStringLiteral(")")));
}

void TestHeardCountdown::shownAtOnceAndCorrectedWhenTheLengthArrives()
{
    HeardBellDay day;
    FakePowerControl power;
    day.context.power = &power;
    day.state.ShutdownAfterPlan = -1;
    day.state.ExitMode = 1;
    QVERIFY(!day.writeTones(QStringLiteral("music/t.wav"), {{440, 1000, 0.1}}).isEmpty());
    QByteArray list;
    for (int i = 0; i < Entries; ++i)
        list += "t.wav\r\n";
    day.tree.file(QStringLiteral("music/long.m3u"), list);
    const QTime start = day.secondsAhead(2);
    QVERIFY(day.addItem(start, QStringLiteral("music\\long.m3u")));
    BellScheduler &scheduler = day.startDay();

    std::unique_ptr<ColsewWindow> window;
    QTime shownAt;
    connect(&scheduler, &BellScheduler::shutdownCountdownRequested, this, [&] {
        window = std::make_unique<ColsewWindow>(day.context, &scheduler.schedule());
        window->showTopmost();
        shownAt = QTime::currentTime();
    });
    // The longest time the window thread went without running its timers.
    QTimer probe;
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    connect(&probe, &QTimer::timeout, this,
            [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    probe.start(50);
    sinceTick.start();

    QTRY_VERIFY_WITH_TIMEOUT(window && window->isVisible(), 10000);
    QVERIFY2(shownAt < start.addSecs(1), qPrintable(shownAt.toString("H:mm:ss.zzz")));
    auto *label4 = window->findChild<QLabel *>(QStringLiteral("Label4"));
    QVERIFY(label4);
    QCOMPARE(day.player.playState(), int(MediaPlayer::Playing));
    const int first = shownSeconds(label4);
    QVERIFY2(first == 59 || first > Entries, qPrintable(label4->text()));

    // The length of the whole playlist arrives; the count is taken from it,
    // less the seconds gone by.
    QTRY_VERIFY_WITH_TIMEOUT(shownSeconds(label4) > Entries, 240000);
    const int corrected = shownSeconds(label4);
    const int elapsed = int(shownAt.secsTo(QTime::currentTime()));
    QVERIFY2(corrected <= Entries + 11 && corrected >= Entries + 10 - elapsed - 2,
             qPrintable(QStringLiteral("%1 after %2 s").arg(corrected).arg(elapsed)));
    QVERIFY(power.calls.isEmpty());
    QVERIFY2(longestGap < 1000,
             qPrintable(QStringLiteral("the window thread was held for %1 ms").arg(longestGap)));

    window->countdown()->cancel();
    day.player.stop();
}

QTEST_MAIN(TestHeardCountdown)
#include "tst_heardcountdown.moc"
