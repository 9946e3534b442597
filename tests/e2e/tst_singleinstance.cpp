#include "common/singleinstance.h"
#include "playback/defaultbells.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The real program, started several times on one program folder.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void secondStartRefusedCrashDoesNotBlock();

private:
    std::unique_ptr<QProcess> launch(const QString &home) const;
    static bool holdsLock(const QString &home, qint64 pid);
    static QByteArray readAll(const QString &path);
    static QByteArray settledContent(const QString &path);

    QString m_executable;
};

void TestSingleInstance::initTestCase()
{
    m_executable = qEnvironmentVariable("BELL_EXECUTABLE");
    if (m_executable.isEmpty() || !QFileInfo(m_executable).isExecutable())
        QSKIP("BELL_EXECUTABLE does not name the built program");
}

std::unique_ptr<QProcess> TestSingleInstance::launch(const QString &home) const
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ZORVANE_AUTOANSWER"), QStringLiteral("ok"));
    process->setProcessEnvironment(environment);
    process->start(m_executable, {QStringLiteral("--home"), home});
    return process;
}

// Whether process pid holds the flock of the folder's lock file, read from
// /proc/locks so that looking never takes the lock itself.
bool TestSingleInstance::holdsLock(const QString &home, qint64 pid)
{
    struct stat info
    {};
    const QString lockFile = QDir(home).filePath(SingleInstance::lockFileName());
    if (::stat(QFile::encodeName(lockFile).constData(), &info) != 0)
        return false;
    const QByteArray inode = ':' + QByteArray::number(quint64(info.st_ino)) + ' ';
    for (const QByteArray &line : readAll(QStringLiteral("/proc/locks")).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields.at(1) == "FLOCK" && fields.at(4).toLongLong() == pid &&
            (fields.at(5) + ' ').endsWith(inode))
            return true;
    }
    return false;
}

QByteArray TestSingleInstance::readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's content once start-up has stopped writing it: the same bytes
// over a whole second of looking (given up after half a minute).
QByteArray TestSingleInstance::settledContent(const QString &path)
{
    QByteArray seen = readAll(path);
    for (int unchanged = 0, looks = 0; unchanged < 10 && looks < 300; ++looks) {
        QTest::qWait(100);
        const QByteArray now = readAll(path);
        unchanged = now == seen ? unchanged + 1 : 0;
        seen = now;
    }
    return seen;
}

void TestSingleInstance::secondStartRefusedCrashDoesNotBlock()
{
    QTemporaryDir home;
    const QString iniPath = home.filePath(QStringLiteral("bell.ini"));

    // First start in an empty folder: it runs, and writes its ten default bells.
    auto first = launch(home.path());
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(holdsLock(home.path(), first->processId()), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(readAll(iniPath).contains("volumecon="), 30000);
    for (int n = 1; n <= DefaultBells::Count; ++n)
        QVERIFY(QFile::exists(home.filePath(DefaultBells::relativePath(n))));
    // The first start goes on writing defaults after the bells (the current
    // plan's key, ...): compare against what it leaves once it is done.
    const QByteArray settings = settledContent(iniPath);
    QVERIFY(settings.contains("bellname10="));

    // Second start: told, and gone at once; the first runs on untouched.
    auto second = launch(home.path());
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QVERIFY2(QString::fromUtf8(second->readAllStandardError())
                 .contains(QStringLiteral("prompt: Zorvane音乐打铃系统: 该程序已经运行!")),
             "no refusal shown");
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(holdsLock(home.path(), first->processId()));
    QCOMPARE(readAll(iniPath), settings);

    // A crash leaves the lock file behind but never blocks the next start.
    first->kill();
    QVERIFY(first->waitForFinished(10000));
    QVERIFY(QFile::exists(home.filePath(SingleInstance::lockFileName())));
    auto third = launch(home.path());
    QVERIFY(third->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(holdsLock(home.path(), third->processId()), 20000);
    QCOMPARE(third->state(), QProcess::Running);
    QVERIFY(!QString::fromUtf8(third->readAllStandardError())
                 .contains(QStringLiteral("该程序已经运行!")));
    third->kill();
    QVERIFY(third->waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
