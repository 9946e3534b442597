// The emergency signals in the windows: the red "紧急" button, the tray entry
// and the key combination open the signal window; a real signal asks once, a
// drill does not; the main window and the tray show the signal sounding.
#include "app/emergencycontrols.h"
#include "app/emergencywindow.h"
#include "app/tray.h"
#include "app/traymenuwindow.h"
#include "scheduler/emergencysignal.h"
#include "settings/zonetable.h"
#include "shellfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

namespace {

// A started main window with the emergency signal and its controls added. The signal has a fake
// player of its own, separate from the one the shell uses for bells.
struct SignalShell
{
    SignalShell()
    {
        // The shell is started first, so the controls are added to a main window that is already
        // running.
        shell.start();
        signal = std::make_unique<EmergencySignal>(shell.context(), &signalPlayer, shell.dir.path(),
                                                   nullptr);
        controls = std::make_unique<EmergencyControls>(shell.form.get(), signal.get(),
                                                       shell.settings.get(), &shell.prompter);
    }

    // Looks in the signal window, which is null until it has been opened once, so open it before
    // calling this.
    QPushButton *button(SignalKind kind, bool drill) const
    {
        return controls->window()->findChild<QPushButton *>(
            EmergencyWindow::buttonName(kind, drill));
    }

    // Destruction runs backwards through these members: the controls go before the signal they
    // point to, and both go before the player and the shell they use.
    Shell shell;
    FakeMediaPlayer signalPlayer;
    std::unique_ptr<EmergencySignal> signal;
    std::unique_ptr<EmergencyControls> controls;
};

} // namespace

class TestEmergencyControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensFromEachPlace_data();
    void opensFromEachPlace();
    void realAsksDrillDoesNotAndWindowsShowIt();
    void zoneTicksChooseWhereItSounds();
};

void TestEmergencyControls::opensFromEachPlace_data()
{
    // The place is an object name; what kind of object carries it decides how the test sets it
    // off.
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("source");
    QTest::newRow("panel button") << "CommandEmergency"
                                  << "控制面板";
    QTest::newRow("tray entry") << "emergencya"
                                << "托盘";
    QTest::newRow("key combination") << "emergencyShortcut"
                                     << "快捷键";
}

void TestEmergencyControls::opensFromEachPlace()
{
    QFETCH(QString, place);
    QFETCH(QString, source);
    SignalShell s;
    // The signal window is made at the first opening, not together with the controls.
    QVERIFY(!s.controls->window());
    // Each lookup gives null when the name belongs to another type, so the chain finds out whether
    // the place is a button, a menu entry or a shortcut.
    if (auto *button = s.shell.control<QPushButton>(place)) {
        QCOMPARE(button->text(), QStringLiteral("紧急"));
        button->click();
    } else if (auto *entry = s.shell.form->menuForm()->mnu()->findChild<QAction *>(place)) {
        // The entry has to be the first one in the tray menu.
        QCOMPARE(s.shell.form->menuForm()->mnu()->actions().first(), entry);
        entry->trigger();
    } else {
        auto *shortcut = s.shell.form->findChild<QShortcut *>(place);
        QVERIFY(shortcut);
        QCOMPARE(shortcut->key(), QKeySequence(QStringLiteral("Ctrl+Alt+J")));
        QCOMPARE(shortcut->context(), Qt::ApplicationShortcut);
        // Emitting the signal avoids depending on which window has the focus. The key and its
        // application-wide context are checked just before, as no key is really pressed.
        Q_EMIT shortcut->activated();
    }
    EmergencyWindow *window = s.controls->window();
    QVERIFY(window && window->isVisible());
    QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(window->source(), source);
    // Goes through the kinds the pattern knows, not a list kept here, so a new kind fails this
    // test until the window has both its buttons, real and drill.
    for (int index = 0; index < EmergencyPattern::KindCount; ++index)
        for (bool drill : {false, true})
            QVERIFY(s.button(EmergencyPattern::kindAt(index), drill));
}

void TestEmergencyControls::realAsksDrillDoesNotAndWindowsShowIt()
{
    SignalShell s;
    s.controls->openWindow(EmergencySignal::traySource());
    auto *stop = s.controls->window()->findChild<QPushButton *>(QStringLiteral("stopSignal"));
    QVERIFY(!stop->isEnabled());

    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    s.shell.prompter.answers.enqueue(Prompter::Answer::No);
    s.button(SignalKind::Evacuate, false)->click();
    QCOMPARE(s.shell.prompter.shown.size(), 1);
    QCOMPARE(s.shell.prompter.shown[0].text, QStringLiteral("确定要发出疏散信号吗？这不是演练。"));
    QVERIFY(!s.signal->isActive());
    // isHidden() looks at the banner's own state. isVisible() would also be false when only a
    // parent is hidden, and so would prove less.
    QVERIFY(s.controls->banner()->isHidden());

    // The cache key identifies the contents of an icon, so a changed key shows a changed icon
    // without comparing pixels.
    const qint64 iconBefore = s.shell.form->windowIcon().cacheKey();
    s.button(SignalKind::Lockdown, true)->click();
    QCOMPARE(s.shell.prompter.shown.size(), 1); // a drill does not ask
    QVERIFY(s.signal->isActive());
    // The time is when the signal started, with no leading zero on the hour. The same text serves
    // the banner and, after the program's name, the tray tip.
    const QString shown = QStringLiteral("演练信号：封闭演练  9:05:07 起  来源：托盘");
    QCOMPARE(s.controls->banner()->text(), shown);
    QVERIFY(!s.controls->banner()->isHidden());
    QCOMPARE(s.shell.form->tray()->tip(), QStringLiteral("Zorvane音乐打铃系统  ") + shown);
    QVERIFY(s.shell.form->windowIcon().cacheKey() != iconBefore); // red, in the tray too
    QCOMPARE(s.shell.form->tray()->icon().cacheKey(), s.shell.form->windowIcon().cacheKey());
    QVERIFY(stop->isEnabled());
    QVERIFY(s.shell.log.text().contains(QStringLiteral("发出紧急信号：封闭演练（来源：托盘）")));

    stop->click();
    QVERIFY(!s.signal->isActive());
    QVERIFY(s.controls->banner()->isHidden());
    QVERIFY(s.shell.log.text().contains(
        QStringLiteral("紧急信号结束：封闭演练（停止信号，来源：托盘）")));
    // Stopping undoes what starting changed: button, tip and icon. The icon's key equals the one
    // taken before, so the earlier icon itself is back.
    QVERIFY(!stop->isEnabled());
    QVERIFY(s.shell.form->tray()->tip() != QStringLiteral("Zorvane音乐打铃系统  ") + shown);
    QCOMPARE(s.shell.form->windowIcon().cacheKey(), iconBefore);
}

// Every zone ticked at each opening sounds everywhere; unticking narrows it;
// with none ticked no signal can start.
void TestEmergencyControls::zoneTicksChooseWhereItSounds()
{
    SignalShell s;
    // Written before the window opens, which makes its boxes from this table. They are numbered
    // from 1 in table order: signalZone1 is 教学楼 and signalZone2 is 操场.
    QVERIFY(ZoneTable({{QStringLiteral("教学楼"), QString()},
                       {QStringLiteral("操场"), QStringLiteral("bell_ground")}})
                .write(*s.shell.settings));
    s.controls->openWindow(EmergencySignal::controlPanelSource());
    EmergencyWindow *window = s.controls->window();
    auto *building = window->findChild<QCheckBox *>(QStringLiteral("signalZone1"));
    auto *ground = window->findChild<QCheckBox *>(QStringLiteral("signalZone2"));
    QVERIFY(building && ground && building->isVisible());
    QVERIFY(building->isChecked() && ground->isChecked());

    // With one of two zones unticked, the signal carries a list holding just the other, and the
    // log and the banner name it too.
    building->setChecked(false);
    s.button(SignalKind::Evacuate, true)->click();
    QCOMPARE(s.signal->zones(), QStringList{QStringLiteral("操场")});
    QVERIFY(s.shell.log.text().contains(
        QStringLiteral("发出紧急信号：疏散演练（来源：控制面板，区域：操场）")));
    QVERIFY(s.controls->banner()->text().endsWith(QStringLiteral("区域：操场")));

    // No zone is ticked now, so a signal cannot be started. The stop button stays enabled, because
    // the drill begun above is still sounding and ticks must not take away the means to end it.
    ground->setChecked(false);
    QVERIFY(!s.button(SignalKind::Evacuate, false)->isEnabled());
    QVERIFY(window->findChild<QPushButton *>(QStringLiteral("stopSignal"))->isEnabled());

    // Hiding keeps the window object, so the pointer taken above is used again after the second
    // opening, where both boxes must be ticked afresh.
    window->hide();
    s.controls->openWindow(EmergencySignal::controlPanelSource());
    for (const QString &name : {QStringLiteral("signalZone1"), QStringLiteral("signalZone2")})
        QVERIFY(window->findChild<QCheckBox *>(name)->isChecked());
    // This starts a drill while the first one is still on. With all zones ticked the list is
    // empty: an empty list means everywhere, not nowhere.
    s.button(SignalKind::Evacuate, true)->click();
    QVERIFY(s.signal->zones().isEmpty());
}

QTEST_MAIN(TestEmergencyControls)
#include "tst_emergencycontrols.moc"
