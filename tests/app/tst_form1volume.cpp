// The frame "主音量" of the main window over a mixer in memory: Slider1 and
// Check1 show the master volume's state, and the operator's moves and clicks
// reach it; positions the program shows write nothing.
#include "app/volumeslider.h"
#include "fakemixer.h"
#include "shellfixture.h"
#include "system/mastervolumecontrol.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {

// Each test builds its own instance, sets the mixer's behaviour through control, and only then
// calls shell.start(), so that startup meets the prepared level or open result.
struct VolumeShell
{
    // The cs argument holds further lines of the [cs] section, joined by \r\n with no trailing
    // break, since one is added here. volumecon=1 is set for every test.
    explicit VolumeShell(const QByteArray &cs) : shell("[cs]\r\nvolumecon=1\r\n" + cs + "\r\n")
    {
        control = std::make_shared<FakeMixer::Control>();
        volume = std::make_unique<MasterVolumeControl>(&shell.state, shell.settings.get(),
                                                       &shell.log, FakeMixer::factory(control));
        shell.form->showMasterVolume(volume.get());
    }

    VolumeSlider *slider() const { return shell.control<VolumeSlider>(QStringLiteral("Slider1")); }
    QPushButton *lock() const { return shell.control<QPushButton>(QStringLiteral("Check1")); }
    QGroupBox *frame() const { return shell.control<QGroupBox>(QStringLiteral("Frame6")); }

    // Members are destroyed in reverse order, so volume goes before the shell whose state,
    // settings and log it was given pointers to. Keep shell declared first.
    Shell shell;
    // Shared with the factory, so a test can change the mixer's level or open result and read back
    // its writes.
    std::shared_ptr<FakeMixer::Control> control;
    std::unique_ptr<MasterVolumeControl> volume;
};

} // namespace

class TestForm1Volume : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lockedAtStartup();
    void operatorUnlocksAndMovesSlider();
    void disabledWithoutMixer();
};

void TestForm1Volume::lockedAtStartup()
{
    VolumeShell v("lockvol=1\r\nvolume=16");
    v.control->level = 5000;
    v.shell.start();
    // One slider step is 2000 mixer units: the saved 16 gives 32000, which replaces the 5000 found
    // at startup in a single write.
    QCOMPARE(v.control->writes, QList<quint32>{32000});
    QCOMPARE(v.slider()->value(), 16);
    QVERIFY(!v.slider()->isEnabled());
    QVERIFY(v.slider()->isLevelKnown()); // locked: the level is known and shown
    QVERIFY(v.lock()->isChecked());
    QVERIFY(v.lock()->isEnabled());
    QCOMPARE(v.lock()->toolTip(), QStringLiteral("系统主音量已锁定"));
    QCOMPARE(v.slider()->toolTip(), QString());
    QCOMPARE(v.frame()->toolTip(), QString());
}

void TestForm1Volume::operatorUnlocksAndMovesSlider()
{
    VolumeShell v("lockvol=1\r\nvolume=16");
    v.shell.start();
    v.shell.form->toggleControlPanel();
    // The level changes behind the program's back. Unlocking must read it afresh: 20000 / 2000
    // gives 10, whereas a stale slider would still show 16.
    v.control->level = 20000;
    v.control->writes.clear();

    QTest::mouseClick(v.lock(), Qt::LeftButton);
    QVERIFY(!v.lock()->isChecked());
    QCOMPARE(v.lock()->toolTip(), QStringLiteral("锁定系统主音量"));
    QCOMPARE(v.slider()->value(), 10); // the present master volume
    QVERIFY(v.slider()->isEnabled());
    QVERIFY(v.control->writes.isEmpty()); // shown, not written
    QVERIFY(v.shell.sectionLines("cs").contains(QStringLiteral("lockvol=0")));

    // triggerAction takes the path of an operator's move, which a plain setValue would not. A page
    // step is 5, so 10 becomes 15 and writes 30000; the single step back to 14 writes 28000.
    v.slider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(v.slider()->value(), 15);
    v.slider()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(v.control->writes, (QList<quint32>{30000, 28000}));

    QTest::mouseClick(v.lock(), Qt::LeftButton);
    QVERIFY(v.lock()->isChecked());
    QVERIFY(!v.slider()->isEnabled());
    QVERIFY(v.shell.sectionLines("cs").contains(QStringLiteral("lockvol=1")));
    // The saved volume is still 16, although the slider was last moved to 14.
    QVERIFY(v.shell.sectionLines("cs").contains(QStringLiteral("volume=16")));
}

void TestForm1Volume::disabledWithoutMixer()
{
    VolumeShell v("lockvol=1\r\nvolume=16");
    // A nonzero result makes opening the mixer fail.
    v.control->openResult = 6;
    v.shell.start();
    QVERIFY(!v.lock()->isEnabled());
    QVERIFY(v.lock()->isChecked()); // keeps its tick
    QVERIFY(!v.slider()->isEnabled());
    QVERIFY(!v.slider()->isLevelKnown()); // no handle: no made-up level
    // The casts give the braced list one element type; without them it could not be deduced from
    // three different pointer classes.
    for (QWidget *control : {static_cast<QWidget *>(v.lock()), static_cast<QWidget *>(v.slider()),
                             static_cast<QWidget *>(v.frame())})
        QCOMPARE(control->toolTip(), QStringLiteral("已禁用"));
    QVERIFY(v.shell.log.text().endsWith(QStringLiteral("：未能取得音量控制，已禁用!\r\n")));
    // Three controls are disabled, but the failure is logged once.
    QCOMPARE(v.shell.log.text().count(QStringLiteral("\r\n")), 1);

    // The options' OK switches it on again once a mixer answers.
    v.control->openResult = 0;
    Q_EMIT v.shell.form->initvolume(true);
    QVERIFY(v.lock()->isEnabled());
    // The tick survived the failure, so the locked volume of 16 is shown again.
    QCOMPARE(v.slider()->value(), 16);
    QVERIFY(v.slider()->isLevelKnown());
}

// Supplies main() with the application object that widgets need before they can be created.
QTEST_MAIN(TestForm1Volume)
#include "tst_form1volume.moc"
