// Windows paths on Linux: the drive map of bell.ini turns "D:\音乐\上课.mp3"
// into the mapped folder's file when a target is resolved.
#include "playback/drivemap.h"
#include "playback/playtarget.h"
#include "settings/inifile.h"
#include "targettree.h"

#include <QtTest>

using PlayTarget::Kind;

// Checks that drive paths reach real files through the [drives] section, by way of PlayTarget's
// fullpath, parse and splitprogram. The target files are made once in a shared tree; each test
// then writes its own bell.ini there before it resolves anything. PlayTarget is handed only the
// target text, so it has to find the current map in that ini by itself. The last test turns this
// round and checks that looking up the map leaves the ini untouched.
class DriveMapTest final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void targetsResolveThroughTheMap_data();
    void targetsResolveThroughTheMap();
    void programArgumentsStayAsWritten_data();
    void programArgumentsStayAsWritten();
    void readingTheMapWritesNothing();

private:
    // Puts the tree's root in place of each "~", so rows can be written without knowing it. The
    // text is a copy, so the row's own string stays as it was.
    QString tilde(QString text) const { return text.replace(QLatin1Char('~'), m_tree.root()); }

    TargetTree m_tree;
};

void DriveMapTest::initTestCase()
{
    QVERIFY(m_tree.isValid());
    // The kind of a target depends on what exists on disk. The file 没有.mp3 is left out on purpose
    // for the missing-file row, while a/x.mp3 does exist, so drive A can fail only because its
    // letter is not mapped.
    for (const char *name : {"d/音乐/上课.mp3", "d/音乐/周末/a.wav", "c/tools/run.exe",
                             "c/tools/run.bat", "盘D/音乐/上课.mp3", "音乐盘/上课.mp3", "a/x.mp3"})
        m_tree.file(QString::fromUtf8(name));
}

void DriveMapTest::targetsResolveThroughTheMap_data()
{
    QTest::addColumn<QString>("map");      // the [drives] lines; "~" is the program folder
    QTest::addColumn<QString>("target");   // as a record or bell stores it
    QTest::addColumn<QString>("resolved"); // fullpath
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("examined"); // the path parse examined

    const QString d = QStringLiteral("D=~/d\r\n");
    const QString found = QStringLiteral("~/d/音乐/上课.mp3");
    QTest::newRow("drive path") << d << "D:\\音乐\\上课.mp3" << found << int(Kind::Sound) << found;
    QTest::newRow("\\ and / mixed")
        << d << "D:/音乐\\上课.mp3" << found << int(Kind::Sound) << found;
    QTest::newRow("lower-case drive letter")
        << d << "d:\\音乐\\上课.mp3" << found << int(Kind::Sound) << found;
    QTest::newRow("lower-case key") << QStringLiteral("d=~/d\r\n") << "D:\\音乐\\上课.mp3" << found
                                    << int(Kind::Sound) << found;
    QTest::newRow("no separator after the colon")
        << d << "D:音乐\\上课.mp3" << found << int(Kind::Sound) << found;
    // The closing backslash survives as a slash in fullpath but is gone from the path that parse
    // examined.
    QTest::newRow("folder ending in \\")
        << d << "D:\\音乐\\周末\\"
        << "~/d/音乐/周末/" << int(Kind::Folder) << "~/d/音乐/周末";
    // The map folder's own closing slash must not lead to a double one in the result.
    QTest::newRow("map folder ending in /") << QStringLiteral("D=~/d/\r\n") << "D:\\音乐\\上课.mp3"
                                            << found << int(Kind::Sound) << found;
    // A map folder without a leading slash is taken from the program folder.
    QTest::newRow("map folder under the program folder")
        << QStringLiteral("D=盘D\r\n") << "D:\\音乐\\上课.mp3"
        << "~/盘D/音乐/上课.mp3" << int(Kind::Sound) << "~/盘D/音乐/上课.mp3";
    QTest::newRow("chinese map folder")
        << QStringLiteral("E=~/音乐盘\r\n") << "E:\\上课.mp3"
        << "~/音乐盘/上课.mp3" << int(Kind::Sound) << "~/音乐盘/上课.mp3";
    // The map is applied whether or not the file exists, so the missing target is still reported
    // under its Linux path.
    QTest::newRow("missing file on a mapped drive")
        << d << "D:\\音乐\\没有.mp3"
        << "~/d/音乐/没有.mp3" << int(Kind::Missing) << "~/d/音乐/没有.mp3";
    // Without a folder for the letter the target comes back unchanged, backslashes included. The
    // rows for no map and for an empty folder expect the same.
    QTest::newRow("unmapped drive")
        << d << "E:\\音乐\\上课.mp3"
        << "E:\\音乐\\上课.mp3" << int(Kind::Missing) << "E:\\音乐\\上课.mp3";
    QTest::newRow("no map") << QString() << "D:\\音乐\\上课.mp3"
                            << "D:\\音乐\\上课.mp3" << int(Kind::Missing) << "D:\\音乐\\上课.mp3";
    QTest::newRow("empty folder") << QStringLiteral("D=\r\n") << "D:\\音乐\\上课.mp3"
                                  << "D:\\音乐\\上课.mp3" << int(Kind::Missing)
                                  << "D:\\音乐\\上课.mp3";
    // Floppy letters are no drives of the map.
    QTest::newRow("drive A") << QStringLiteral("A=~/a\r\n") << "A:\\x.mp3"
                             << "A:\\x.mp3" << int(Kind::Missing) << "A:\\x.mp3";
    QTest::newRow("UNC path left as it is")
        << d << "\\\\server\\share\\x.mp3"
        << "\\\\server\\share\\x.mp3" << int(Kind::Missing) << "\\\\server\\share\\x.mp3";
    // fullpath keeps the argument behind the program, while parse examines the program file alone.
    QTest::newRow("program with arguments")
        << QStringLiteral("C=~/c\r\n") << "C:\\tools\\run.exe /quiet"
        << "~/c/tools/run.exe /quiet" << int(Kind::Program) << "~/c/tools/run.exe";
    // This path also begins with the letter d, but without a colon it is an ordinary relative path
    // and the map is not used.
    QTest::newRow("relative paths as before")
        << d << "d/音乐/上课.mp3" << found << int(Kind::Sound) << found;
}

void DriveMapTest::targetsResolveThroughTheMap()
{
    QFETCH(QString, map);
    QFETCH(QString, target);
    QFETCH(QString, resolved);
    QFETCH(int, kind);
    QFETCH(QString, examined);
    // The ini is rewritten for each row, so a map cannot carry over from the row before. [drives]
    // follows another section, as it would in a filled ini.
    m_tree.writeIni(QStringLiteral("[bellname]\r\nbellname1=上课\r\n[drives]\r\n") + tilde(map));

    QCOMPARE(PlayTarget::fullpath(target), tilde(resolved));
    const PlayTarget::Parsed parsed = PlayTarget::parse(target);
    QCOMPARE(int(parsed.kind), kind);
    QCOMPARE(parsed.path, tilde(examined));
}

void DriveMapTest::programArgumentsStayAsWritten_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("one argument") << "C:\\tools\\run.exe /quiet"
                                  << "~/c/tools/run.exe" << QStringList{"/quiet"};
    // C is mapped, and still the C:\x\y inside the argument must stay as typed: only the program
    // part is translated, its mixed separators and small drive letter included.
    QTest::newRow("a Windows path as argument")
        << "c:/tools\\run.bat /dir:C:\\x\\y /q"
        << "~/c/tools/run.bat" << QStringList{"/dir:C:\\x\\y", "/q"};
}

void DriveMapTest::programArgumentsStayAsWritten()
{
    QFETCH(QString, target);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    m_tree.writeIni(QStringLiteral("[drives]\r\nC=") + m_tree.path(QStringLiteral("c")) +
                    QStringLiteral("\r\n"));
    const PlayTarget::ProgramCommand command = PlayTarget::splitprogram(target);
    QCOMPARE(command.program, tilde(program));
    QCOMPARE(command.arguments, arguments);
}

void DriveMapTest::readingTheMapWritesNothing()
{
    // This ini has no [drives] section. Loading the bells writes the keys it reads back into the
    // ini, so a map read in the same way would add lines here.
    const QString ini = m_tree.writeIni(QStringLiteral("[cs]\r\nmin=0\r\n"));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // The same QFile is opened again at the end, which would fail while it is still open.
    file.close();

    QCOMPARE(int(PlayTarget::parse(QStringLiteral("D:\\音乐\\上课.mp3")).kind), int(Kind::Missing));
    // The map is read twice, once inside parse and once directly, before the bytes are compared.
    const DriveMap map = DriveMap::read(IniFile(ini));
    QCOMPARE(map.folder(QLatin1Char('D')), QString());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

QTEST_GUILESS_MAIN(DriveMapTest)
#include "tst_drivemap.moc"
