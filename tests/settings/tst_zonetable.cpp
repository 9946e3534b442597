// The school's zones in bell.ini, what a record's zone names mean, and the
// checks the settings window makes.

#include "settings/inifile.h"
#include "settings/zonetable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs each slot whose name has a matching _data function once per row, so a new case for
// those needs only a new row.
class TestZoneTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // bell.ini is never created here, so read() has to cope with a missing file. zones() then
    // still holds one entry for the default output, and targeted() returns one zone even for 操场,
    // which is not configured, so a record naming it is not silenced.
    void aSchoolWithoutZonesHasTheDefaultOutputOnly()
    {
        QTemporaryDir dir;
        IniFile ini(dir.filePath(QStringLiteral("bell.ini")));
        const ZoneTable table = ZoneTable::read(ini);
        QVERIFY(!table.isConfigured());
        QCOMPARE(table.zones().size(), 1);
        QCOMPARE(table.zones().first().kind(), Zone::Kind::DefaultOutput);
        QCOMPARE(table.targeted({QStringLiteral("操场")}).size(), 1);
        QVERIFY(!QFile::exists(ini.path())); // reading writes nothing back
    }

    // Written as GBK by a Windows editor, read, written back with one zone
    // fewer: the keys of the zone gone are emptied.
    void zonesAreReadAndWrittenInGbk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bell.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // [区域] count=3, 教学楼 default, 操场 a sink, 宿舍 Snapcast.
        file.write("[\xc7\xf8\xd3\xf2]\r\ncount=3\r\nname1=\xbd\xcc\xd1\xa7\xc2\xa5\r\noutput1=\r\n"
                   "name2=\xb2\xd9\xb3\xa1\r\noutput2=usb_sink\r\n"
                   "name3=\xcb\xde\xc9\xe1\r\noutput3=snapcast:/tmp/snap fifo, 900\r\n");
        // The bytes must be on disk before IniFile opens the same path.
        file.close();
        IniFile ini(path);
        const ZoneTable table = ZoneTable::read(ini);
        QCOMPARE(table.configured().size(), 3);
        QCOMPARE(table.configured().at(0).name, QStringLiteral("教学楼"));
        QCOMPARE(table.configured().at(1).sink(), QStringLiteral("usb_sink"));
        // The blank inside the path belongs to it and is kept, while the blank between the comma
        // and 900 must not spoil the latency checked next.
        QCOMPARE(table.configured().at(2).fifo(), QStringLiteral("/tmp/snap fifo"));
        QCOMPARE(table.configured().at(2).latencyMs(), 900);

        // mid(1) drops 教学楼, so 操场 and 宿舍 move up to numbers 1 and 2, and the keys numbered 3 are
        // left over from the longer table.
        QVERIFY(ZoneTable(table.configured().mid(1)).write(ini));
        const ZoneTable again = ZoneTable::read(ini);
        QCOMPARE(again.configured().size(), 2);
        QCOMPARE(again.configured().at(0).name, QStringLiteral("操场"));
        // Reads the raw key, because a table of two zones cannot show whether a third name is
        // still in the file.
        QCOMPARE(ini.readValues(ZoneTable::section(), {QStringLiteral("name3")}),
                 QStringList{QString()});
    }

    void recordsNameTheirZones_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("ringsIn");
        QTest::addColumn<QStringList>("unknown");
        const QStringList all = {"A", "B", "C"};
        QTest::newRow("NULL rings everywhere") << "" << all << QStringList();
        QTest::newRow("one zone") << "B" << QStringList{"B"} << QStringList();
        // "C|A" gives A, C: the result follows the table and not the order in the record.
        QTest::newRow("in the order of the settings")
            << "C|A" << QStringList{"A", "C"} << QStringList();
        QTest::newRow("a zone deleted since")
            << "B|gone" << QStringList{"B"} << QStringList{"gone"};
        // Names that are all unknown give no zone, whereas the empty text of the first row gives
        // all three. The two cases must stay apart, or a record for a deleted zone would start
        // ringing in the whole school.
        QTest::newRow("only deleted zones ring nowhere")
            << "gone" << QStringList() << QStringList{"gone"};
        // The text splits into " B ", " " and "B". Trimming leaves B twice and one blank piece,
        // yet B rings once and the blank is not reported as unknown.
        QTest::newRow("blanks and repeats") << " B | |B" << QStringList{"B"} << QStringList();
    }

    void recordsNameTheirZones()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, ringsIn);
        QFETCH(QStringList, unknown);
        const ZoneTable table({{"A", ""}, {"B", "sink_b"}, {"C", "sink_c"}});
        // Both calls below work on the same split list: targeted() finds the zones that exist,
        // unknownNames() the names without one.
        const QStringList names = ZoneTable::splitNames(stored);
        QStringList ringing;
        for (const Zone &zone : table.targeted(names))
            ringing << zone.name;
        QCOMPARE(ringing, ringsIn);
        QCOMPARE(table.unknownNames(names), unknown);
    }

    // The second column is the exact message shown, and an empty one means the list is accepted.
    void theSettingsWindowsChecks_data()
    {
        QTest::addColumn<QList<Zone>>("zones");
        QTest::addColumn<QString>("problem");
        QTest::newRow("good") << QList<Zone>{{"教学楼", ""},
                                             {"操场", "usb"},
                                             {"宿舍", "snapcast:/run/snap/bell,1000"}}
                              << "";
        QTest::newRow("no zones") << QList<Zone>{} << "";
        // A name made of one blank counts as empty.
        QTest::newRow("empty name") << QList<Zone>{{" ", ""}} << "区域名称不能为空";
        // Nine characters, one above the limit of 8.
        QTest::newRow("long name") << QList<Zone>{{"一二三四五六七八九", ""}}
                                   << "区域名称“一二三四五六七八九”须为1到8个字符，且不能含“|”";
        // splitNames() cuts a record's text at "|", so a zone called A|B would come back as the
        // two names A and B and never be matched.
        QTest::newRow("separator")
            << QList<Zone>{{"A|B", ""}} << "区域名称“A|B”须为1到8个字符，且不能含“|”";
        QTest::newRow("twice") << QList<Zone>{{"A", ""}, {"A", "x"}} << "区域名称“A”重复";
        QTest::newRow("relative pipe")
            << QList<Zone>{{"A", "snapcast:fifo,100"}}
            << "区域“A”：Snapcast输出须写成 snapcast:管道的完整路径,延迟毫秒数";
        // A latency that is no number gets the same message as one out of range.
        QTest::newRow("bad latency")
            << QList<Zone>{{"A", "snapcast:/f,soon"}} << "区域“A”：Snapcast的延迟须是0到10000毫秒";
        QTest::newRow("sink with a blank")
            << QList<Zone>{{"A", "my sink"}} << "区域“A”：声音输出的名称不能含空格";
        // The nine names are distinct and valid by themselves, so only their count can be the
        // problem.
        QList<Zone> nine;
        for (int i = 1; i <= 9; ++i)
            nine.append({QString::number(i), ""});
        QTest::newRow("too many") << nine << "最多只能设置8个区域";
    }

    void theSettingsWindowsChecks()
    {
        QFETCH(QList<Zone>, zones);
        QFETCH(QString, problem);
        QCOMPARE(ZoneTable::problem(zones), problem);
    }
};

// Runs the tests under QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestZoneTable)
#include "tst_zonetable.moc"
