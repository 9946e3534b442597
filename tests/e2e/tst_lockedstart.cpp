// The real program started while another program holds data.dat (a second
// connection inside BEGIN EXCLUSIVE): it is told once that the file is in use,
// never that it is damaged; it waits without ending the day, and the first
// bell after the file is let go rings in its own second.

#include "belldayfolder.h"
#include "datafilelock.h"
#include "settings/inifile.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <QThread>

namespace {

QString todayLog(const BellDayFolder &folder)
{
    QFile file(folder.filePath(QStringLiteral("log/") +
                               QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                               QStringLiteral(".log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool waitForLog(const BellDayFolder &folder, const QString &text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (todayLog(folder).contains(text))
            return true;
        QThread::msleep(50);
    }
    return todayLog(folder).contains(text);
}

} // namespace

class TestLockedStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void waitsForTheFileAndRingsOnTime();
};

void TestLockedStart::waitsForTheFileAndRingsOnTime()
{
    if (BellDayFolder::executable().isEmpty())
        QSKIP("BELL_EXECUTABLE does not name the built program");
    BellDayFolder folder;
    QVERIFY(folder.isValid());
    const QTime bell = BellDayFolder::startTimes(1, 20, 1).first();
    QVERIFY2(folder.writeDay(QStringLiteral("作息"), {bell}), qPrintable(folder.errorString()));
    // With the shutdown option on, an empty day would start the countdown.
    IniFile(folder.filePath(QStringLiteral("bell.ini")))
        .writeini(QStringLiteral("cs"), QStringLiteral("colsej"), QStringLiteral("1"));

    DataFileLock lock(folder.filePath(QStringLiteral("data.dat")));
    QVERIFY(lock.hold());
    const auto program = folder.launch(QProcess::SeparateChannels);
    QVERIFY(program->waitForStarted());
    QVERIFY2(waitForLog(folder, QStringLiteral("数据文件正被其他程序使用"), 30000),
             qPrintable(todayLog(folder)));
    const QTime release = bell.addSecs(-4);
    QVERIFY2(QTime::currentTime() < release, "the program started too late for the test");
    while (QTime::currentTime() < release)
        QThread::msleep(20);
    lock.release();

    const QString played =
        bell.toString(QStringLiteral("H:mm:ss")) + QStringLiteral(":铃声播放成功！");
    QVERIFY2(waitForLog(folder, played, 15000), qPrintable(todayLog(folder)));
    QCOMPARE(program->state(), QProcess::Running);
    program->kill();
    QVERIFY(program->waitForFinished(10000));

    const QString errors = QString::fromUtf8(program->readAllStandardError());
    const QStringList prompts = errors.split(QLatin1Char('\n')).filter(QStringLiteral("prompt:"));
    QCOMPARE(prompts.size(), 1);
    QVERIFY2(prompts.first().contains(QStringLiteral("正被其他程序使用")), qPrintable(errors));
    QVERIFY(!errors.contains(QStringLiteral("损坏")));
    QCOMPARE(todayLog(folder).count(QStringLiteral("数据文件正被其他程序使用")), 1);
}

QTEST_GUILESS_MAIN(TestLockedStart)
#include "tst_lockedstart.moc"
