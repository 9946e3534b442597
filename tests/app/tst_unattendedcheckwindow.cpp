// The "无人值守检查" window over the check's lines: each line with its mark
// and fix, the summary, and "重新检查" running the check again.
#include "app/unattendedcheckwindow.h"
#include "schedulerfixture.h"
#include "startup/unattendedenvironment.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// Neither test needs a special check class: the window takes a function returning the lines, so
// one test hands it a made-up list and the other the machine's real check.
class TestUnattendedCheckWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsEachLineAndRunsAgain()
    {
        // Each line holds whether it is in order, its name, what was found and how to fix it; the
        // fix is empty where nothing is wrong.
        QList<UnattendedCheck::Line> lines{
            {true, QStringLiteral("登录时启动"), QStringLiteral("已设置"), QString()},
            {false, QStringLiteral("自动登录"), QStringLiteral("lightdm 没有设置自动登录"),
             QStringLiteral("在“选项”页点击自动登录按钮（需要管理员密码）")},
            {true, QStringLiteral("自动开机"), QStringLiteral("已设置：2026年12月17日 7:35"), QString()},
        };
        int runs = 0;
        // The function refers to runs and lines, so a later change to lines is seen at the next
        // run. Both are declared before the window and outlive it.
        UnattendedCheckWindow window([&] {
            ++runs;
            return lines;
        });
        QCOMPARE(window.windowTitle(), QStringLiteral("无人值守检查"));
        // The constructor runs the check once by itself, before the window is shown.
        QCOMPARE(runs, 1);
        // The labels are numbered from 1, so checkLine2 belongs to lines[1], the one that failed.
        auto *second = window.findChild<QLabel *>(QStringLiteral("checkLine2"));
        QVERIFY(second);
        QCOMPARE(second->property("ready").toBool(), false);
        QVERIFY(second->text().contains(QStringLiteral("✘")));
        QVERIFY(second->text().contains(QStringLiteral("解决：在“选项”页点击自动登录按钮")));
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("checkLine3"))->text().contains(QStringLiteral("✔")));
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("checkSummary"))->text().contains(QStringLiteral("还有红色的项目")));

        // Fixed meanwhile: "重新检查" shows it.
        lines[1].ok = true;
        lines[1].detail = QStringLiteral("用户 teacher 已设置");
        window.findChild<QPushButton *>(QStringLiteral("checkAgain"))->click();
        QCOMPARE(runs, 2);
        // Three lines and the summary. The labels of the first run must be gone as soon as click()
        // returns, or they would be counted too.
        QCOMPARE(window.findChildren<QLabel *>().size(), 4);
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("checkLine2"))->property("ready").toBool(), true);
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("checkSummary"))->text().contains(QStringLiteral("全部就绪")));
    }

    // The picture of the README: this machine's own check over a small bell
    // day, written only when BELL_SCREENSHOT_DIR names a folder.
    void screenshot()
    {
        const QString folder = qEnvironmentVariable("BELL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("BELL_SCREENSHOT_DIR is not set");
        SchedulerFixture day(QDateTime::currentDateTime().toUTC());
        day.setCurrentPlan(QStringLiteral("平时"));
        day.setBell(1, QStringLiteral("上课"), day.soundFile(QStringLiteral("music/上课.wav")), true);
        day.addRecord(QStringLiteral("平时"), QStringLiteral("7:50:00"), QStringLiteral("bell1"),
                      {2, 3, 4, 5, 6});
        // The check is given the folder that holds the fixture's settings file as its home, which
        // is why the bell day is set up before the window runs it.
        const QString home = QFileInfo(day.settings.path()).absolutePath();
        UnattendedCheckWindow window(
            [home] { return UnattendedCheck(UnattendedEnvironment::ofThisMachine(home)).run(); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // save() does not create the folder; if it is missing, the result is false and the test
        // fails.
        QVERIFY(window.grab().save(folder + QStringLiteral("/unattended-check.png")));
    }
};

QTEST_MAIN(TestUnattendedCheckWindow)
#include "tst_unattendedcheckwindow.moc"
