/*
 * Runs SingleInstance on real temporary folders. One object at a time may hold a folder, separate
 * folders do not affect each other, and a folder that cannot be written still lets the program
 * start.
 */
#include "common/singleinstance.h"
#include "unwritablefolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The program-folder lock; a crashed holder is covered by the e2e test.
class TestSingleInstanceLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneHolderPerFolder();
    void otherFoldersAreIndependent();
    void unwritableFolderDoesNotStopTheProgram();
};

void TestSingleInstanceLock::oneHolderPerFolder()
{
    QTemporaryDir dir;
    auto first = std::make_unique<SingleInstance>(dir.path());
    QVERIFY(first->tryLock());
    QVERIFY(first->tryLock()); // asking again keeps it
    {
        // Destroyed before the first lets go, so the third object below has no rival left.
        SingleInstance second(dir.path());
        QVERIFY(!second.tryLock());
        QVERIFY(!second.isLocked());
    }
    first.reset(); // the lock file stays behind, the lock does not
    QVERIFY(QFile::exists(dir.filePath(SingleInstance::lockFileName())));
    SingleInstance third(dir.path());
    QVERIFY(third.tryLock());
}

void TestSingleInstanceLock::otherFoldersAreIndependent()
{
    QTemporaryDir one;
    QTemporaryDir two;
    SingleInstance first(one.path());
    SingleInstance second(two.path());
    QVERIFY(first.tryLock());
    QVERIFY(second.tryLock());
}

void TestSingleInstanceLock::unwritableFolderDoesNotStopTheProgram()
{
    QTemporaryDir dir;
    UnwritableFolder readOnly(dir.path());
    if (!readOnly.isActive())
        QSKIP("this file system cannot make a folder unwritable");
    SingleInstance instance(dir.path());
    // True here means the program may go on, not that it holds the lock; isLocked() tells the two
    // apart.
    QVERIFY(instance.tryLock());
    QVERIFY(!instance.isLocked());
}

QTEST_GUILESS_MAIN(TestSingleInstanceLock)
#include "tst_singleinstancelock.moc"
