// A first start killed at any moment: the next start still has its ten bells.
// bell.ini counts as new while it names no bell and no bell file, and the
// ten default bells are written to it in one step.

#include "belldayfolder.h"
#include "settings/inifile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

namespace {

constexpr int Runs = 6;

QStringList emptyBellKeys(const QString &iniPath)
{
    IniFile settings(iniPath);
    QStringList empty;
    for (int n = 1; n <= 10; ++n) {
        if (!settings.hasValue(QStringLiteral("bellname"), QStringLiteral("bellname%1").arg(n)))
            empty << QStringLiteral("bellname%1").arg(n);
        if (!settings.hasValue(QStringLiteral("music"), QStringLiteral("bell%1").arg(n)))
            empty << QStringLiteral("music/bell%1").arg(n);
    }
    return empty;
}

} // namespace

class TestFirstStartKill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRestartHasTenBells();
};

void TestFirstStartKill::everyRestartHasTenBells()
{
    if (BellDayFolder::executable().isEmpty())
        QSKIP("BELL_EXECUTABLE does not name the built program");
    const quint32 seed = qEnvironmentVariableIsSet("BELL_KILL_SEED")
                             ? quint32(qEnvironmentVariableIntValue("BELL_KILL_SEED"))
                             : QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qInfo("BELL_KILL_SEED=%u", seed);

    for (int run = 0; run < Runs; ++run) {
        BellDayFolder folder;
        QVERIFY(folder.isValid());
        const QString ini = folder.filePath(QStringLiteral("bell.ini"));
        {
            // Killed somewhere in its first start, before or after bell.ini appears.
            const auto first = folder.launch();
            QVERIFY(first->waitForStarted());
            const int killAfterMs = int(random.bounded(900));
            QThread::msleep(killAfterMs);
            first->kill();
            QVERIFY(first->waitForFinished(10000));
            qInfo("run %d: killed after %d ms, bell.ini %s", run, killAfterMs,
                  QFile::exists(ini) ? "there" : "not there yet");
        }
        const auto second = folder.launch();
        QVERIFY(second->waitForStarted());
        QVERIFY2(folder.waitForStartUp(), "the restart did not finish starting");
        QCOMPARE(emptyBellKeys(ini), QStringList());
        second->kill();
        QVERIFY(second->waitForFinished(10000));
    }
}

QTEST_GUILESS_MAIN(TestFirstStartKill)
#include "tst_firststartkill.moc"
