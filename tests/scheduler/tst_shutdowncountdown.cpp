/*
 * Checks the countdown that ends in switching the computer off: what it first shows, how it ticks,
 * and what must happen before the power call goes out. Fixture wires a ShutdownCountdown to a
 * virtual clock and fakes, so a test sets up the player, calls start() and moves time on with
 * clock.advance(). Texts from textChanged collect in shown, while power.calls and state.ExitMode
 * tell how the countdown ended. Player state and length have to be set before start(), which takes
 * the first value from them; a length may also come later through arrive().
 */
#include "common/appstate.h"
#include "common/bellcontext.h"
#include "common/scriptedprompter.h"
#include "common/systemlog.h"
#include "common/virtualclock.h"
#include "fakemediaplayer.h"
#include "fakepowercontrol.h"
#include "scheduler/shutdowncountdown.h"
#include "scheduler/todayschedule.h"
#include "settings/inifile.h"
#include "testcontext.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QDateTime Start(QDate(2026, 12, 15), QTime(16, 0, 0));

// Today's schedule whose last item stops at lastStop ("" for none), after an
// earlier item that does have a stop time.
TodaySchedule scheduleEndingAt(const QString &lastStop)
{
    // Items are filled from index 1, so Count and Pos are both 2 and point at the last item. The
    // first item's 16:30:00 tells a mix-up apart: a countdown that used it would open at 1800 + 11
    // = 1811.
    TodaySchedule schedule;
    schedule.Count = 2;
    schedule.Items[1] = {QStringLiteral("bell1"),
                         QStringLiteral("15:00:00"),
                         1,
                         QStringLiteral("16:30:00"),
                         100,
                         {}};
    schedule.Items[2] = {
        QStringLiteral("music/end.mp3"), QStringLiteral("15:55:00"), 2, lastStop, 100, {}};
    schedule.Pos = 2;
    return schedule;
}

} // namespace

class TestShutdownCountdown : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        explicit Fixture(const QDateTime &now = Start, const TodaySchedule &today = {})
            : clock(now), schedule(today)
        {
            state.ExitMode = 8; // set by the end of the day when it opens the countdown
            context = testContext(clock, prompter, state, log, settings, player);
            context.power = &power;
            countdown = std::make_unique<ShutdownCountdown>(context, &schedule);
            // Connected before a test can call start(), because start() emits the first text at
            // once and shown would otherwise miss it.
            QObject::connect(countdown.get(), &ShutdownCountdown::textChanged,
                             [this](const QString &text) { shown.append(text); });
        }

        // The order of declaration matters: dir comes before settings, whose initialiser asks it
        // for the path of bell.ini, and clock before log, which is given its address. The
        // countdown stands after the fakes it works with and is thus destroyed before them.
        QTemporaryDir dir;
        VirtualClock clock;
        AppState state;
        FakeMediaPlayer player;
        FakePowerControl power;
        ScriptedPrompter prompter;
        SystemLog log{&clock};
        IniFile settings{dir.filePath(QStringLiteral("bell.ini"))};
        TodaySchedule schedule;
        BellContext context;
        std::unique_ptr<ShutdownCountdown> countdown;
        QStringList shown;
    };

private Q_SLOTS:
    void nothingPlayingCountsFrom59ToPowerOff()
    {
        Fixture f;
        QSignalSpy closeMain(f.countdown.get(), &ShutdownCountdown::closeMainWindowRequested);
        // -1 stands for a power call that never came and 0 for one that came before the main
        // window was asked to close; 1 is the right order.
        int closesSeenByPowerOff = -1;
        f.power.onCall = [&] { closesSeenByPowerOff = closeMain.count(); };

        f.countdown->start();
        QCOMPARE(f.shown, QStringList{QStringLiteral("59秒")});
        QCOMPARE(f.countdown->text(), QStringLiteral("59秒"));

        f.clock.advance(58000);
        QStringList expected{QStringLiteral("59秒")};
        for (int s = 58; s >= 1; --s)
            expected.append(QString::number(s) + QStringLiteral("秒"));
        QCOMPARE(f.shown, expected);
        QVERIFY(f.power.calls.isEmpty());
        QCOMPARE(f.state.ExitMode, qint16(8));

        // The tick that shows 0, 59 s after opening, shuts down.
        f.clock.advance(1000);
        QCOMPARE(f.shown.last(), QStringLiteral("0秒"));
        QCOMPARE(f.state.ExitMode, qint16(4));
        QCOMPARE(f.power.calls, QStringList{QStringLiteral("poweroff")});
        QCOMPARE(closesSeenByPowerOff, 1); // the program is closed first
        QVERIFY(!f.countdown->isRunning());

        // The ticking has to be over after the shutdown: the 60 texts are 59 down to 0, and a
        // further minute adds neither a text nor a second power call.
        f.clock.advance(60000);
        QCOMPARE(f.power.calls.size(), 1);
        QCOMPARE(f.shown.size(), 60);
    }

    void firstShownValue_data()
    {
        // While something plays, the first value is the seconds to the last item's stop time plus
        // 11 or, without a stop time, the length of the file in whole seconds plus 11. With
        // nothing playing it is 59, whatever the schedule and the length say.
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QString>("lastStop");
        QTest::addColumn<double>("length");
        QTest::addColumn<int>("firstShown");

        const QTime t16(16, 0, 0);
        QTest::newRow("idle, stop time ignored") << false << t16 << "16:05:00" << 240.0 << 59;
        // 120 s to the stop time + 11 = 131. The stop time wins over the length, which would give
        // 251.
        QTest::newRow("stop time ahead") << true << t16 << "16:02:00" << 240.0 << 131;
        QTest::newRow("milliseconds of now cut off")
            << true << QTime(16, 0, 0, 900) << "16:02:00" << 0.0 << 131;
        QTest::newRow("stop time passed 30 s ago") << true << t16 << "15:59:30" << 0.0 << -19;
        QTest::newRow("four-minute file, no stop time") << true << t16 << "" << 240.0 << 251;
        QTest::newRow("239.6 s rounds up") << true << t16 << "" << 239.6 << 251;
        QTest::newRow("240.4 s rounds down") << true << t16 << "" << 240.4 << 251;
        // Halves go to the even neighbour, so 1.5 and 2.5 both become 2 and show 13, where
        // rounding halves up would show 14 for 2.5. Likewise 239.5 and 240.5 meet at 240.
        QTest::newRow("0.5 to even 0") << true << t16 << "" << 0.5 << 11;
        QTest::newRow("1.5 to even 2") << true << t16 << "" << 1.5 << 13;
        QTest::newRow("2.5 to even 2") << true << t16 << "" << 2.5 << 13;
        QTest::newRow("239.5 to even 240") << true << t16 << "" << 239.5 << 251;
        QTest::newRow("240.5 to even 240") << true << t16 << "" << 240.5 << 251;
        QTest::newRow("2.5001 up to 3") << true << t16 << "" << 2.5001 << 14;
    }

    void firstShownValue()
    {
        QFETCH(bool, playing);
        QFETCH(QTime, now);
        QFETCH(QString, lastStop);
        QFETCH(double, length);
        QFETCH(int, firstShown);

        Fixture f(QDateTime(Start.date(), now), scheduleEndingAt(lastStop));
        f.player.state = playing ? MediaPlayer::Playing : MediaPlayer::Stopped;
        f.player.fileLength = length;
        f.countdown->start();
        QCOMPARE(f.countdown->text(), QString::number(firstShown) + QStringLiteral("秒"));
        // start() shows the value and then takes one off, so seconds() already holds what the next
        // tick will show.
        QCOMPARE(f.countdown->seconds(), firstShown - 1);
    }

    void emptyScheduleWhilePlayingWaitsForTheSound()
    {
        Fixture f; // no item today
        f.player.state = MediaPlayer::Playing;
        f.player.fileLength = 30;
        f.countdown->start();
        QCOMPARE(f.countdown->text(), QStringLiteral("41秒"));
    }

    void fourMinuteFileEndsBeforePowerOff()
    {
        Fixture f(Start, scheduleEndingAt(QString()));
        f.player.state = MediaPlayer::Playing;
        f.player.fileLength = 240;
        f.countdown->start();
        // Countdown 250: the 251st tick shuts down, 11 s after the sound ended.
        f.clock.advance(250000);
        QVERIFY(f.power.calls.isEmpty());
        f.clock.advance(1000);
        QCOMPARE(f.power.calls, QStringList{QStringLiteral("poweroff")});
    }

    // The player still measures what it plays: the count starts as for nothing
    // playing and, when the length arrives, becomes what it would have been.
    void lengthArrivingLateCorrectsTheCount()
    {
        Fixture f(Start, scheduleEndingAt(QString()));
        f.player.state = MediaPlayer::Playing;
        f.player.pendingLength = true;
        f.countdown->start();
        QCOMPARE(f.countdown->text(), QStringLiteral("59秒"));
        f.clock.advance(5000);
        QCOMPARE(f.countdown->text(), QStringLiteral("54秒"));

        // The 54 on display gives way to 251 - 5 = 246: the ticks already gone are taken off the
        // new start value, so the shutdown falls at the same moment as if the length had been
        // known at start().
        f.player.arrive(240);
        // Started from 250, five ticks ago: 246 shown now, as 251, 250 .. 246 would be.
        QCOMPARE(f.countdown->text(), QStringLiteral("246秒"));
        QCOMPARE(f.countdown->seconds(), 245);
        f.clock.advance(245000);
        QVERIFY(f.power.calls.isEmpty());
        f.clock.advance(1000);
        QCOMPARE(f.power.calls, QStringList{QStringLiteral("poweroff")});
    }

    // A length that takes longer than the count never powers off under the sound.
    void neverRunsOutWhileTheLengthIsPendingAndTheSoundPlays()
    {
        Fixture f(Start, scheduleEndingAt(QString()));
        f.player.state = MediaPlayer::Playing;
        f.player.pendingLength = true;
        f.countdown->start();
        f.clock.advance(120000);
        QVERIFY(f.power.calls.isEmpty());
        QCOMPARE(f.countdown->text(), QStringLiteral("0秒"));

        // The first value would have been 111, so after 120 ticks the count is below zero. The
        // shutdown still waits for the next tick instead of happening inside arrive().
        f.player.arrive(100); // 110 - 120 ticks: due already
        f.clock.advance(1000);
        QCOMPARE(f.power.calls, QStringList{QStringLiteral("poweroff")});
    }

    void soundEndingWhileTheLengthIsPendingLetsItRunOut()
    {
        Fixture f(Start, scheduleEndingAt(QString()));
        f.player.state = MediaPlayer::Playing;
        f.player.pendingLength = true;
        f.countdown->start();
        // 70 s is past the 59 s at which an idle count ends; the sound with its unknown length
        // holds the shutdown back. finish() removes that reason, and the next tick acts.
        f.clock.advance(70000);
        QVERIFY(f.power.calls.isEmpty());
        f.player.finish();
        f.clock.advance(1000);
        QCOMPARE(f.power.calls, QStringList{QStringLiteral("poweroff")});
    }

    void negativeCountdownShutsDownAtFirstTick()
    {
        Fixture f(Start, scheduleEndingAt(QStringLiteral("15:59:30")));
        f.player.state = MediaPlayer::Playing;
        f.countdown->start();
        // The end is tested on a tick, not at opening, and as zero or below, not as exactly zero:
        // -19 stays for a full second, then the tick that shows -20 shuts down.
        f.clock.advance(999);
        QVERIFY(f.power.calls.isEmpty());
        f.clock.advance(1);
        QCOMPARE(f.shown, (QStringList{QStringLiteral("-19秒"), QStringLiteral("-20秒")}));
        QCOMPARE(f.state.ExitMode, qint16(4));
        QCOMPARE(f.power.calls, QStringList{QStringLiteral("poweroff")});
    }

    void cancelRestoresAskingAndNeverPowersOff()
    {
        Fixture f;
        QSignalSpy close(f.countdown.get(), &ShutdownCountdown::closeRequested);
        f.countdown->start();
        f.clock.advance(5000);
        // cancel() differs from stop(): it asks for the window to close and takes ExitMode from 8
        // to 1, where stop() leaves the 8 in place. Both end the ticks.
        f.countdown->cancel();
        QCOMPARE(close.count(), 1);
        QCOMPARE(f.state.ExitMode, qint16(1));
        QVERIFY(!f.countdown->isRunning());

        const int shownBefore = f.shown.size();
        f.clock.advance(120000);
        QVERIFY(f.power.calls.isEmpty());
        QCOMPARE(f.shown.size(), shownBefore);
        QCOMPARE(f.state.ExitMode, qint16(1));

        // Opening again counts from the start.
        f.countdown->start();
        QCOMPARE(f.countdown->text(), QStringLiteral("59秒"));
    }

    void stopLeavesExitModeAndNeverPowersOff()
    {
        Fixture f;
        f.countdown->start();
        f.clock.advance(3000);
        f.countdown->stop();
        f.clock.advance(120000);
        QCOMPARE(f.state.ExitMode, qint16(8));
        QVERIFY(f.power.calls.isEmpty());
    }

    // The machine would refuse (no right, no logind): the program stays, says
    // why in a message and the log, and asks again before it closes.
    void refusedPowerOffIsSaidAndTheProgramStays()
    {
        Fixture f;
        // Permission is queried before the program is closed, so a refusal leaves one query, no
        // call and no closeMainWindowRequested. ExitMode goes to 1, the same value cancel()
        // leaves.
        f.power.refuse = QStringLiteral("系统不允许本用户执行此操作（polkit）");
        QSignalSpy closeMain(f.countdown.get(), &ShutdownCountdown::closeMainWindowRequested);
        QSignalSpy closeWindow(f.countdown.get(), &ShutdownCountdown::closeRequested);
        f.countdown->start();
        f.clock.advance(59000);

        QCOMPARE(f.power.queries, QStringList{QStringLiteral("poweroff")});
        QVERIFY(f.power.calls.isEmpty());
        QCOMPARE(closeMain.count(), 0);
        QCOMPARE(closeWindow.count(), 1);
        QCOMPARE(f.state.ExitMode, qint16(1));
        const QString said = QStringLiteral("无法关闭计算机：系统不允许本用户执行此操作（polkit）");
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.prompter.shown.constFirst().text, said);
        QVERIFY2(f.log.text().contains(said), qPrintable(f.log.text()));
        QVERIFY(!f.countdown->isRunning());
    }

    void powersOffEvenWhenClosingTheProgramDeletesTheCountdown()
    {
        Fixture f;
        // The slot runs inside the emit and destroys the object that is emitting. The countdown
        // therefore has to take what the power call needs out of its members before it emits, and
        // must not touch them afterwards.
        connect(f.countdown.get(), &ShutdownCountdown::closeMainWindowRequested, this,
                [&f] { f.countdown.reset(); });
        f.countdown->start();
        f.clock.advance(59000);
        QVERIFY(!f.countdown);
        QCOMPARE(f.power.calls, QStringList{QStringLiteral("poweroff")});
    }
};

QTEST_GUILESS_MAIN(TestShutdownCountdown)
#include "tst_shutdowncountdown.moc"
