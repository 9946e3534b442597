// The day's log when its folder cannot be written: the operator reads that in
// the window's log, also after the log is emptied, and the lines are kept.
#include "common/systemlog.h"
#include "common/virtualclock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSystemLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unwritableFolderIsSaidInTheLog();
};

void TestSystemLog::unwritableFolderIsSaidInTheLog()
{
    QTemporaryDir program;
    QFile blocker(program.filePath(QStringLiteral("log"))); // a file where the folder belongs
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    VirtualClock clock(QDateTime(QDate(2026, 9, 1), QTime(7, 30)));
    SystemLog log(&clock);

    log.keepFiles(program.path());
    const QString said = QStringLiteral("7:30:00：日志文件夹“%1”无法写入")
                             .arg(program.filePath(QStringLiteral("log")));
    QVERIFY2(log.text().startsWith(said), qPrintable(log.text()));
    log.clear(); // the window's start empties the log
    log.addLine(QStringLiteral("：铃声播放成功！"));

    QCOMPARE(log.text().count(QStringLiteral("无法写入")), 1);
    QVERIFY2(log.text().startsWith(said), qPrintable(log.text()));
    QVERIFY(log.text().endsWith(QStringLiteral("7:30:00：铃声播放成功！\r\n")));
}

QTEST_GUILESS_MAIN(TestSystemLog)
#include "tst_systemlog.moc"
