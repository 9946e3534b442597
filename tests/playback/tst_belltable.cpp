// The ten bells as loaded from a real bell.ini in code page 936.
#include "playback/belltable.h"
#include "settings/inifile.h"
#include "targettree.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

// Checks how BellTable fills itself from an ini and when it reports a change. Tests that need
// settings build a TargetTree, open an IniFile on its ini path and pass that to loadbells, then
// read ticks, names and paths back by bell number. One signal, changed, serves both ways of
// altering the table: a load sends 0, while a single tick sends the bell's own number. Bells count
// from 1, so 0 is free to mean "no single bell".
class BellTableTest final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tickedUntilLoaded();
    void loadbellsFillsTheTable();
    void allowInPlanValues_data();
    void allowInPlanValues();
    void loadbellsReadsSectionsInOrder();
    void bellKeys_data();
    void bellKeys();
    void tickChangeIsAnnounced();
};

void BellTableTest::tickedUntilLoaded()
{
    // Nothing is loaded here, so the getters must answer from the constructor's values: ticked and
    // unnamed.
    const BellTable bells;
    for (int n = 1; n <= BellTable::Count; ++n) {
        QVERIFY(bells.allowInPlan(n));
        QVERIFY(bells.name(n).isEmpty());
    }
}

void BellTableTest::loadbellsFillsTheTable()
{
    TargetTree tree;
    // The key bell1 stands in both [bell] and [music], so only its section tells a tick from a
    // path. The music values cover a relative path with a backslash, an absolute path, a drive
    // path, and a relative folder with blanks around it.
    tree.writeIni(
        QStringLiteral("[cs]\r\nzdir=1\r\n"
                       "[bell]\r\nbell1=1\r\nbell2=0\r\nbell3=1\r\n"
                       "[bellname]\r\nbellname1=上课\r\nbellname2=下课\r\nbellname10=放学\r\n"
                       "[music]\r\nbell1=music\\上课铃.wav\r\nbell2=/srv/铃声/下课.mp3\r\n"
                       "bell3=C:\\bell\\x.wav\r\nbell10=  music/放学/  \r\n"));
    IniFile settings(tree.iniPath());
    BellTable bells;
    QSignalSpy changed(&bells, &BellTable::changed);

    bells.loadbells(settings);

    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0);
    QCOMPARE(bells.name(1), QStringLiteral("上课"));
    QCOMPARE(bells.name(2), QStringLiteral("下课"));
    QCOMPARE(bells.name(10), QStringLiteral("放学"));
    QCOMPARE(bells.name(5), QString());
    QCOMPARE(bells.path(1), tree.path(QStringLiteral("music/上课铃.wav")));
    QCOMPARE(bells.path(2), QStringLiteral("/srv/铃声/下课.mp3"));
    // A drive path does not count as relative: it is not put under the program folder, and its
    // backslashes stay.
    QCOMPARE(bells.path(3), QStringLiteral("C:\\bell\\x.wav"));
    // The blanks around the value are dropped, but the closing slash that marks a folder is kept.
    QCOMPARE(bells.path(10), tree.path(QStringLiteral("music/放学/")));
    QCOMPARE(bells.path(4), QString());
    QVERIFY(bells.allowInPlan(1));
    QVERIFY(!bells.allowInPlan(2));
    QVERIFY(bells.allowInPlan(3));
}

void BellTableTest::allowInPlanValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("never written") << "" << true;
    // "1.0" passes although its text differs from "1", so the value is compared as a number. Other
    // numbers, -1 included, leave the bell unticked.
    QTest::newRow("number 1 written otherwise") << "1.0" << true;
    QTest::newRow("other number") << "2" << false;
    QTest::newRow("negative one") << "-1" << false;
    QTest::newRow("not a number") << "yes" << false;
}

void BellTableTest::allowInPlanValues()
{
    QFETCH(QString, value);
    QFETCH(bool, allowed);

    TargetTree tree;
    tree.writeIni(QStringLiteral("[bell]\r\nbell6=%1\r\n").arg(value));
    IniFile settings(tree.iniPath());
    BellTable bells;
    // The tick starts at the opposite of what is expected, so the load itself has to set it. For
    // the empty value this means false must turn back into true.
    bells.setAllowInPlan(6, !allowed);
    bells.loadbells(settings);
    QCOMPARE(bells.allowInPlan(6), allowed);
}

void BellTableTest::loadbellsReadsSectionsInOrder()
{
    TargetTree tree;
    IniFile settings(tree.iniPath());
    BellTable bells;
    bells.loadbells(settings);

    // Every key read is written back empty, in the order of reading.
    QFile file(tree.iniPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = TargetTree::fromGb18030(file.readAll());
    const qsizetype bell = text.indexOf(QLatin1String("[bell]"));
    const qsizetype bellname = text.indexOf(QLatin1String("[bellname]"));
    const qsizetype music = text.indexOf(QLatin1String("[music]"));
    QVERIFY(bell >= 0);
    QVERIFY(bell < bellname);
    QVERIFY(bellname < music);
    // The "=" matters in these searches: without it "bell1" would also be found inside "bell10".
    QVERIFY(text.indexOf(QLatin1String("bell1=")) < text.indexOf(QLatin1String("bell10=")));
    QVERIFY(text.indexOf(QLatin1String("bellname10="), bellname) > bellname);
    // The search starts at [music] because bell10= also occurs earlier, under [bell]. A key that
    // is not found gives -1 and fails the comparison.
    QVERIFY(text.indexOf(QLatin1String("bell10="), music) > music);
}

void BellTableTest::bellKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");

    QTest::newRow("bell1") << "bell1" << 1;
    QTest::newRow("bell10") << "bell10" << 10;
    // Just the exact spelling that key() produces is a bell key. Case, blanks and leading zeros
    // are not forgiven, and 0 is the answer for anything else.
    QTest::newRow("capital") << "Bell1" << 0;
    QTest::newRow("upper case") << "BELL3" << 0;
    QTest::newRow("leading blank") << " bell1" << 0;
    QTest::newRow("trailing blank") << "bell1 " << 0;
    QTest::newRow("leading zero") << "bell01" << 0;
    QTest::newRow("bell0") << "bell0" << 0;
    QTest::newRow("bell11") << "bell11" << 0;
    QTest::newRow("empty") << "" << 0;
}

void BellTableTest::bellKeys()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(BellTable::number(text), number);
    // Many rejected texts share the number 0, so the way back to a key is checked for real bells
    // alone.
    if (number != 0)
        QCOMPARE(BellTable::key(number), text);
}

void BellTableTest::tickChangeIsAnnounced()
{
    BellTable bells;
    QSignalSpy changed(&bells, &BellTable::changed);
    bells.setAllowInPlan(4, false);
    // Bell 4 starts ticked, so the first call changes it, this repeat changes nothing and stays
    // silent, and the third changes it back: three calls, two signals.
    bells.setAllowInPlan(4, false);
    bells.setAllowInPlan(4, true);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toInt(), 4);
    QVERIFY(bells.allowInPlan(4));
}

QTEST_GUILESS_MAIN(BellTableTest)
#include "tst_belltable.moc"
