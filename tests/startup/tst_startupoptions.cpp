/*
 * Checks how StartupOptions::readGeneral() turns the [cs] section of bell.ini into three flags of
 * AppState and two callbacks, and which values it writes back. For each row general() writes a
 * real file, runs the read, and compares the flags, the calls made and the text then in the file.
 * numberOne() tests isNumberOne() separately, because it accepts more spellings of 1 than the
 * start-up read does.
 */
#include "common/appstate.h"
#include "settings/inifile.h"
#include "startup/startupoptions.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The general options copied from bell.ini at start-up, on real files.
class TestStartupOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void general_data();
    void general();
    void numberOne_data();
    void numberOne();

private:
    // Shared by all rows; general() keeps them apart by giving each its own file.
    QTemporaryDir m_dir;
};

void TestStartupOptions::general_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QList<int>>("flags"); // ShutdownAfterPlan, IncludeSubfolders, PlayInOrder
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("calls");

    // Switched on, ShutdownAfterPlan is -1 while the other two flags are 1.
    QTest::newRow("all on") << QByteArray("colsej=1\r\nzdir=1\r\nsequence=1\r\nauto=1\r\ncsound=1")
                            << QList<int>{-1, 1, 1}
                            << QStringList{"colsej=1", "zdir=1", "sequence=1", "auto=1", "csound=1"}
                            << QStringList{"setautorun(bell)", "silentsounds"};
    QTest::newRow("all off") << QByteArray("colsej=0\r\nzdir=0\r\nsequence=0\r\nauto=0\r\ncsound=0")
                             << QList<int>{0, 0, 0}
                             << QStringList{"colsej=0", "zdir=0", "sequence=0", "auto=0",
                                            "csound=0"}
                             << QStringList{};
    // Start-up compares text: "1.0" is not "1" and is written back as "0".
    QTest::newRow("1.0 is not 1") << QByteArray("colsej=1.0\r\nzdir= 1 \r\nauto=1.0")
                                  << QList<int>{0, 1, 0}
                                  << QStringList{"colsej=0", "zdir= 1 ", "auto=1.0", "sequence=0",
                                                 "csound="}
                                  << QStringList{};
    // The three flags are rewritten as 0 when empty, but auto and csound are left as they are,
    // just as auto=1.0 stays in the row above.
    QTest::newRow("empty values") << QByteArray("colsej=\r\nzdir=\r\nsequence=\r\nauto=\r\ncsound=")
                                  << QList<int>{0, 0, 0}
                                  << QStringList{"colsej=0", "zdir=0", "sequence=0",
                                                 "auto=", "csound="}
                                  << QStringList{};
    // Quotes are dropped on reading, so both values count as 1, yet the file keeps them. Missing
    // keys are appended after those present: colsej and zdir as 0, auto empty.
    QTest::newRow("quoted one") << QByteArray("sequence=\"1\"\r\ncsound='1'") << QList<int>{0, 0, 1}
                                << QStringList{"sequence=\"1\"", "csound='1'", "colsej=0", "zdir=0",
                                               "auto="}
                                << QStringList{"silentsounds"};
}

void TestStartupOptions::general()
{
    QFETCH(QByteArray, section);
    QFETCH(QList<int>, flags);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, calls);

    // Named after the row, so values written back in one row are not seen by the next.
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[cs]\r\n" + section + "\r\n");
    file.close();

    IniFile settings(path);
    AppState state;
    state.ShutdownAfterPlan = 7; // every flag is set, whatever it held
    state.IncludeSubfolders = 7;
    state.PlayInOrder = 7;
    QStringList made;
    // The callbacks only note that they were called, so no autorun entry or sound setting of the
    // machine changes. The order in made is the order of the calls.
    StartupOptions::readGeneral(
        settings, state,
        {[&](const QString &entry) { made << QStringLiteral("setautorun(%1)").arg(entry); },
         [&] { made << QStringLiteral("silentsounds"); }});

    QCOMPARE(QList<int>({state.ShutdownAfterPlan, state.IncludeSubfolders, state.PlayInOrder}),
             flags);
    QCOMPARE(made, calls);
    // settings is still alive here, so what readGeneral() writes must reach the disk at once and
    // not when the IniFile goes.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList lines =
        QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Taking the header off leaves the key lines to match stored one by one, in file order.
    QCOMPARE(lines.takeFirst(), QStringLiteral("[cs]"));
    QCOMPARE(lines, stored);
}

void TestStartupOptions::numberOne_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("one");
    QTest::newRow("1") << "1" << true;
    // Compared as a number here, while readGeneral() takes "1.0" as off; one comparison cannot
    // replace the other.
    QTest::newRow("1.0") << "1.0" << true;
    QTest::newRow("blanks") << " 1 " << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("2") << "2" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("text") << "one" << false;
    // The whole text has to be a number; a leading 1 is not enough.
    QTest::newRow("trailing text") << "1abc" << false;
}

void TestStartupOptions::numberOne()
{
    QFETCH(QString, value);
    QFETCH(bool, one);
    QCOMPARE(StartupOptions::isNumberOne(value), one);
}

QTEST_GUILESS_MAIN(TestStartupOptions)
#include "tst_startupoptions.moc"
