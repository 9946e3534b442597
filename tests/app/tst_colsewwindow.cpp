/*
 * Takes the shutdown countdown window through its life: built idle, counting once shown, then
 * ended by the operator, by the program or by running out. Each test makes its own Fixture and
 * moves its virtual clock by hand, so the label can be compared to the second without waiting. The
 * shared ExitMode tells the endings apart: 8 while the countdown is open, 1 after the operator
 * declines, 4 after it ran out. The fake power control shows whether a shutdown was really asked
 * for.
 */
#include "app/colsewwindow.h"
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

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// The close box: the window system asks the window to close.
void closeBox(QWidget *window)
{
    // An event is built by hand because QWidget::close() is the program's way of closing, which
    // the window has to tell from the operator's.
    QCloseEvent event;
    // The spontaneous flag marks the event as coming from the window system. The window answers
    // the two kinds differently: this one sets ExitMode to 1, while a plain close() leaves it at
    // 8.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // Sent to the native window, so it takes the same path through Qt as a real request. The
    // handle is null until the widget has been shown, so call this only after showTopmost().
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

} // namespace

class TestColsewWindow : public QObject
{
    Q_OBJECT

    // The window as the end of the day opens it: ExitMode already 8.
    struct Fixture
    {
        Fixture() : clock(QDateTime(QDate(2026, 12, 15), QTime(17, 30, 0)))
        {
            state.ExitMode = 8;
            // The power control is added once testContext() has filled the context, and both steps
            // come before the window, which receives the context in its constructor.
            context = testContext(clock, prompter, state, log, settings, player);
            context.power = &power;
            window = std::make_unique<ColsewWindow>(context, &schedule);
        }

        QString label4() const
        {
            return window->findChild<QLabel *>(QStringLiteral("Label4"))->text();
        }

        // The order of these members matters: settings takes its path from dir, and log takes the
        // address of clock. The window comes last, so it is destroyed first, while the objects its
        // context refers to still exist.
        QTemporaryDir dir;
        VirtualClock clock;
        AppState state;
        ScriptedPrompter prompter;
        SystemLog log{&clock};
        IniFile settings{dir.filePath(QStringLiteral("bell.ini"))};
        FakeMediaPlayer player;
        FakePowerControl power;
        TodaySchedule schedule;
        BellContext context;
        std::unique_ptr<ColsewWindow> window;
    };

private Q_SLOTS:
    void controlsCarryTheirTexts()
    {
        Fixture f;
        ColsewWindow &w = *f.window;
        QCOMPARE(w.objectName(), QStringLiteral("colsew"));
        QCOMPARE(w.windowTitle(), QStringLiteral("关闭计算机"));
        const auto label = [&w](const char *name) {
            auto *found = w.findChild<QLabel *>(QLatin1String(name));
            // A missing label gives a text that no comparison below expects, so the check fails
            // with a readable message instead of using a null pointer.
            return found ? found->text() : QStringLiteral("<missing>");
        };
        QCOMPARE(label("Label1"),
                 QStringLiteral("    系统即将关机.请保存所有正在运行的工作,然后关闭.未保存的改动可"
                                "能导致此次关机的失败.此次关机由 Tinkelar 发起."));
        QCOMPARE(label("Label2"), QStringLiteral("离关机还有 : "));
        auto *frame1 = w.findChild<QGroupBox *>(QStringLiteral("Frame1"));
        QVERIFY(frame1);
        QCOMPARE(frame1->title(), QStringLiteral("消息"));
        auto *label3 = frame1->findChild<QLabel *>(QStringLiteral("Label3"));
        QVERIFY(label3);
        QCOMPARE(label3->text(), QStringLiteral("今天计划已经执行完毕,要求关机."));
        QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("Command1"))->text(),
                 QStringLiteral("取消"));
        QVERIFY(!w.findChild<QLabel *>(QStringLiteral("Picture1"))->pixmap().isNull());

        const Qt::WindowFlags flags = w.windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool); // kept out of the taskbar
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Equal minimum and maximum sizes mean that the window cannot be resized.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(!f.window->countdown()->isRunning()); // until the window is shown
    }

    void showingStartsTheCountdownTopmost()
    {
        Fixture f;
        f.window->showTopmost();
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.window->geometry(), QRect(300, 200, 300, 230));
        // The count starts at 59, not 60. One second later it shows 58, and 57 more seconds bring
        // it to 1, so the next tick would end it.
        QCOMPARE(f.label4(), QStringLiteral("59秒"));
        f.clock.advance(1000);
        QCOMPARE(f.label4(), QStringLiteral("58秒"));
        f.clock.advance(57000);
        QCOMPARE(f.label4(), QStringLiteral("1秒"));

        // Shown again while counting (another end of the day): the count goes on.
        f.window->showTopmost();
        QCOMPARE(f.label4(), QStringLiteral("1秒"));
    }

    void runningOutClosesTheProgramThenPowersOff()
    {
        Fixture f;
        QStringList order;
        // What the main window does: closing the program closes this window too.
        connect(f.window.get(), &ColsewWindow::closeMainWindowRequested, this, [&] {
            // ExitMode is noted at the moment of the signal: it has to be 4 already when the main
            // window starts closing, or that window would act on the old value.
            order.append(QStringLiteral("close, ExitMode %1").arg(f.state.ExitMode));
            // This closes the window from inside its own signal. The power off must still follow,
            // although a closed window otherwise stops its count.
            f.window->close();
        });
        f.power.onCall = [&] { order.append(QStringLiteral("poweroff")); };

        f.window->showTopmost();
        // From 59 down to 0 takes 59 ticks, so exactly 59 seconds run the count out.
        f.clock.advance(59000);
        QCOMPARE(order,
                 (QStringList{QStringLiteral("close, ExitMode 4"), QStringLiteral("poweroff")}));
        QCOMPARE(f.state.ExitMode, qint16(4));
        QVERIFY(!f.window->isVisible());
    }

    void operatorDeclinesTheShutdown_data()
    {
        // The value is the object name of the button to click, or else names another way of
        // declining.
        QTest::addColumn<QString>("how");
        QTest::newRow("取消") << QStringLiteral("Command1");
        QTest::newRow("close box") << QStringLiteral("close box");
        QTest::newRow("Escape") << QStringLiteral("Escape");
    }

    void operatorDeclinesTheShutdown()
    {
        QFETCH(QString, how);
        Fixture f;
        f.window->showTopmost();
        f.clock.advance(10000);
        if (how == QStringLiteral("Command1"))
            QTest::mouseClick(f.window->findChild<QPushButton *>(how), Qt::LeftButton);
        else if (how == QStringLiteral("close box"))
            closeBox(f.window.get());
        else
            QTest::keyClick(f.window.get(), Qt::Key_Escape);

        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.state.ExitMode, qint16(1)); // closing the program asks again
        // Two minutes are more than twice the whole count, so a timer left running would have
        // reached the power control by now. The label stays at 49, which is 59 less the 10 seconds
        // before the refusal.
        f.clock.advance(120000);
        QVERIFY(f.power.calls.isEmpty());
        QCOMPARE(f.label4(), QStringLiteral("49秒"));

        // The next end of the day counts from the start.
        f.state.ExitMode = 8;
        f.window->showTopmost();
        QCOMPARE(f.label4(), QStringLiteral("59秒"));
    }

    void programClosingTheWindowLeavesExitMode()
    {
        Fixture f;
        f.window->showTopmost();
        f.clock.advance(3000);
        f.window->close();
        // Closing by the program is no decision of the operator: the count stops, but ExitMode
        // keeps its 8.
        QCOMPARE(f.state.ExitMode, qint16(8));
        f.clock.advance(120000);
        QVERIFY(f.power.calls.isEmpty());
    }
};

QTEST_MAIN(TestColsewWindow)
#include "tst_colsewwindow.moc"
