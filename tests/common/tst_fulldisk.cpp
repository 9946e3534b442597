// A full disk, on a small file system of the test's own: every file the
// program writes is afterwards its old or its new whole self, nothing that
// plays is lost, and the operator is told once.
#include "common/apppaths.h"
#include "common/appstate.h"
#include "common/savefailures.h"
#include "common/scriptedprompter.h"
#include "common/systemlog.h"
#include "common/virtualclock.h"
#include "common/wholefile.h"
#include "data/database.h"
#include "data/dataschema.h"
#include "playback/defaultbells.h"
#include "playback/folderplaylist.h"
#include "playback/playlistreader.h"
#include "settings/inifile.h"
#include "smalldisk.h"
#include "sqlitefile.h"
#include "startup/firststart.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

namespace {

// A file that cannot be opened gives "<missing>", which keeps it apart from an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The flush brings a lack of space to light here, as a false result, and not later when the file
// closes.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// What the folder holds besides the disk's filler.
QStringList entries(const QString &folder)
{
    // Hidden files are listed too, so that a temporary file left behind by a failed write is
    // noticed.
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QStringLiteral(".filler"));
    return names;
}

// A bell.ini of several blocks, so that a write can run out of space in its middle.
QByteArray largeIni()
{
    // The 400 keys bring the text to about 13,000 bytes, a little over three blocks.
    QByteArray text = "[当前计划]\r\nname=作息时间\r\n[cs]\r\n";
    for (int n = 0; n < 400; ++n)
        text += "key" + QByteArray::number(n) + "=value of some length " + QByteArray::number(n) +
                "\r\n";
    return text;
}

} // namespace

// Each case writes its starting files first, then takes the space away with fill() or leave(),
// runs the code under test and compares bytes. Several cases call empty() afterwards to show that
// the work is made up once there is room.
class TestFullDisk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void writeiniLeavesOldOrNewFile_data();
    void writeiniLeavesOldOrNewFile();
    void operatorToldOnce();
    void firstStartWritesWholeFilesOnly_data();
    void firstStartWritesWholeFilesOnly();
    void bellFileCutShortIsWrittenAgain();
    void daysLogWaitsInMemory_data();
    void daysLogWaitsInMemory();
    void folderItemPlaysFromMemory();
    void upgradeThatCannotBeWrittenReadsFileAsItIs();

private:
    std::unique_ptr<SmallDisk> m_disk;
};

// Qt Test calls this before every row, so each one starts with a new disk. Where no file system
// can be mounted, the case is skipped and does not fail.
void TestFullDisk::init()
{
    m_disk = std::make_unique<SmallDisk>();
    if (!m_disk->isMounted())
        QSKIP(qPrintable(SmallDisk::skipMessage()));
}

void TestFullDisk::cleanup()
{
    // Detached first: the log and the prompter are locals of the test that has just ended, and a
    // late report must not reach them.
    SaveFailures::instance().attach(nullptr, nullptr);
    QCoreApplication::processEvents(); // reports still on their way go nowhere
    m_disk.reset();
}

// The old file fills four blocks as well. Three free blocks are still expected to fail, so the new
// file must find its whole room beside the old one and cannot count on the old one's blocks.
void TestFullDisk::writeiniLeavesOldOrNewFile_data()
{
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<bool>("saved");
    // The new file takes four blocks.
    QTest::newRow("no block free") << qint64(0) << false;
    QTest::newRow("one block free") << SmallDisk::BlockBytes << false;
    QTest::newRow("three blocks free") << 3 * SmallDisk::BlockBytes << false;
    QTest::newRow("room enough") << 6 * SmallDisk::BlockBytes << true;
}

void TestFullDisk::writeiniLeavesOldOrNewFile()
{
    QFETCH(qint64, freeBytes);
    QFETCH(bool, saved);
    const QString path = m_disk->filePath(QStringLiteral("bell.ini"));
    const QByteArray old = largeIni();
    QVERIFY(writeAll(path, old));
    // The division rounds down: three full blocks and a part of a fourth.
    QCOMPARE(old.size() / SmallDisk::BlockBytes, 3);
    // The same change on a disk with room: the file it must become.
    QTemporaryDir elsewhere;
    // The expected bytes come from the same call on a disk with room, so the test need not know
    // how IniFile lays out its lines.
    const QString reference = elsewhere.filePath(QStringLiteral("bell.ini"));
    QVERIFY(writeAll(reference, old));
    const QString longValue(1000, QLatin1Char('x'));
    IniFile(reference).writeini(QStringLiteral("cs"), QStringLiteral("key0"), longValue);
    const QByteArray changed = readAll(reference);
    // Were both the same, the comparison below could not tell the old file from the new one.
    QVERIFY(changed != old);

    // The space is taken after the old file is in place, and the spy is set after that, so it
    // counts the failures of this one write.
    QVERIFY(m_disk->leave(freeBytes));
    QSignalSpy failed(&SaveFailures::instance(), &SaveFailures::failed);
    IniFile(path).writeini(QStringLiteral("cs"), QStringLiteral("key0"), longValue);

    QCOMPARE(readAll(path), saved ? changed : old);
    // Neither outcome may leave a temporary file beside bell.ini.
    QCOMPARE(entries(m_disk->path()), QStringList{"bell.ini"});
    QCOMPARE(failed.size(), saved ? 0 : 1);
    if (!saved) {
        // The first argument of the signal is the file's path, the third tells whether the disk
        // was full.
        QCOMPARE(failed.first().at(0).toString(), path);
        QVERIFY(failed.first().at(2).toBool()); // a full disk
    }
}

// Every failure is logged once per file; the operator hears of the full disk
// once, after the save that failed has returned.
void TestFullDisk::operatorToldOnce()
{
    // Two saves to the same file fail, and one message and one log line must come of them.
    VirtualClock clock(QDateTime(QDate(2026, 9, 1), QTime(8, 0)));
    SystemLog log(&clock);
    ScriptedPrompter prompter;
    SaveFailures::instance().attach(&log, &prompter);
    const QString path = m_disk->filePath(QStringLiteral("bell.ini"));
    QVERIFY(writeAll(path, "[cs]\r\nvolumecon=1\r\n"));
    QVERIFY(m_disk->fill());

    IniFile settings(path);
    // 5000 characters need more than the small file's one block, so the write cannot get by
    // without new space.
    settings.writeini(QStringLiteral("cs"), QStringLiteral("volumecon"), QString(5000, u'0'));
    QVERIFY(!settings.writeini(
        {{QStringLiteral("bell"), QStringLiteral("bell1"), QString(5000, u'1')}}));
    // Nothing may be shown yet: the message waits for the event loop, so a failing save is not
    // held up by a dialog.
    QVERIFY(prompter.shown.isEmpty());
    QTRY_COMPARE(prompter.shown.size(), 1);
    // Gives a second message, if one were queued, the chance to appear before the count is taken
    // again.
    QCoreApplication::processEvents();

    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown.first().text, QStringLiteral("磁盘已满，设置没有保存：") + path);
    QCOMPARE(log.text().count(QStringLiteral("磁盘已满，设置没有保存：") + path), 1);
    QCOMPARE(readAll(path), QByteArray("[cs]\r\nvolumecon=1\r\n"));
}

// The number of bell files for which room is left. Even in the last row bell.ini finds none.
void TestFullDisk::firstStartWritesWholeFilesOnly_data()
{
    QTest::addColumn<int>("bellsThatFit");
    QTest::newRow("none") << 0;
    QTest::newRow("three") << 3;
    QTest::newRow("all bells, not bell.ini") << DefaultBells::Count;
}

// Whatever the disk took, each bell file is whole or missing and bell.ini
// holds all ten bells or none; a start with room makes up the rest.
void TestFullDisk::firstStartWritesWholeFilesOnly()
{
    QFETCH(int, bellsThatFit);
    const QString folder = m_disk->path();
    const QString iniPath = m_disk->filePath(QStringLiteral("bell.ini"));
    // Made while there is still room, so that the folder itself is not what fails.
    QVERIFY(QDir().mkpath(m_disk->filePath(DefaultBells::folderName())));
    qint64 room = 0;
    // Each file takes whole blocks, so its size is rounded up: with blocks of 4096 bytes, 5000
    // bytes count as 8192. The half block added below is too little for any further block.
    for (int n = 1; n <= bellsThatFit; ++n)
        room += (DefaultBells::wavData(n).size() + SmallDisk::BlockBytes - 1) /
                SmallDisk::BlockBytes * SmallDisk::BlockBytes;
    QVERIFY(m_disk->leave(room + SmallDisk::BlockBytes / 2));

    IniFile settings(iniPath);
    FirstStart::writeDefaultBells(settings, folder);

    bool iniEmpty = false;
    // Used after both starts. It checks the bell files and bell.ini and leaves in iniEmpty which
    // of the two allowed states the settings are in.
    const auto checkWhole = [&](int expectedBells) {
        int present = 0;
        for (int n = 1; n <= DefaultBells::Count; ++n) {
            const QString bell = m_disk->filePath(DefaultBells::relativePath(n));
            if (!QFile::exists(bell))
                continue;
            ++present;
            QVERIFY2(readAll(bell) == DefaultBells::wavData(n), qPrintable(bell));
        }
        QVERIFY(present >= expectedBells);
        // As many entries as bells found means that no half-written file lies in the folder under
        // another name.
        QCOMPARE(entries(m_disk->filePath(DefaultBells::folderName())).size(), present);
        // The first and the last name stand for all ten: had the settings been written in part,
        // one would be there without the other.
        const QStringList names =
            settings.readValues(QStringLiteral("bellname"), {"bellname1", "bellname10"});
        iniEmpty = !QFile::exists(iniPath) && names == QStringList{"", ""};
        QVERIFY2(iniEmpty || names == QStringList({DefaultBells::name(1), DefaultBells::name(10)}),
                 qPrintable(names.join(u',')));
    };
    // Zero, because the test does not fix how many bells must have fitted; those present must be
    // whole.
    checkWhole(0);
    QVERIFY(iniEmpty);
    // Without bell.ini the next start still counts as the first, and that is what makes it try
    // again.
    QVERIFY(FirstStart::isFirstStart(settings));

    m_disk->empty();
    FirstStart::writeDefaultBells(settings, folder);
    checkWhole(DefaultBells::Count);
    QVERIFY(!iniEmpty);
    QVERIFY(!FirstStart::isFirstStart(settings));
}

// Three kinds of file under a bell's name: the beginning of the default sound, a different sound,
// and nothing at all. The first and the last are replaced, the operator's own is kept.
void TestFullDisk::bellFileCutShortIsWrittenAgain()
{
    const QString folder = m_disk->filePath(DefaultBells::folderName());
    QVERIFY(QDir().mkpath(folder));
    const QString cut = QDir(folder).filePath(DefaultBells::fileName(1));
    const QString own = QDir(folder).filePath(DefaultBells::fileName(2));
    const QString empty = QDir(folder).filePath(DefaultBells::fileName(3));
    QVERIFY(writeAll(cut, DefaultBells::wavData(1).left(5000)));
    QVERIFY(writeAll(own, "the operator's own sound"));
    QVERIFY(writeAll(empty, QByteArray()));

    const QStringList written = DefaultBells::writeMissing(folder);

    QVERIFY(written.contains(cut));
    QVERIFY(written.contains(empty));
    QVERIFY(!written.contains(own));
    QCOMPARE(readAll(cut), DefaultBells::wavData(1));
    QCOMPARE(readAll(empty), DefaultBells::wavData(3));
    QCOMPARE(readAll(own), QByteArray("the operator's own sound"));
    // A second call finds nothing to do, so the repaired files count as whole.
    QCOMPARE(DefaultBells::writeMissing(folder), QStringList());
}

void TestFullDisk::daysLogWaitsInMemory_data()
{
    QTest::addColumn<bool>("fileBefore");
    QTest::newRow("the day's file has lines") << true;
    QTest::newRow("the day's first line") << false;
}

// Lines the disk cannot take wait in memory, the file never holds a torn
// line, the window's log says it once, and the lines follow in order once
// there is room.
void TestFullDisk::daysLogWaitsInMemory()
{
    // With lines already in the file the test also shows that they survive; without them the file
    // may be absent or empty while the disk is full.
    QFETCH(bool, fileBefore);
    VirtualClock clock(QDateTime(QDate(2026, 9, 1), QTime(8, 0)));
    SystemLog log(&clock);
    log.keepFiles(m_disk->path());
    const QString file = log.fileFor(clock.currentDate());
    // 1500 characters of three UTF-8 bytes make about 4500 bytes a line, so the four lines are far
    // more than the one free block.
    const QString longLine = QStringLiteral("：") + QString(1500, u'长');
    if (fileBefore)
        log.addLine(QStringLiteral("：第一行"));
    const QByteArray before = fileBefore ? readAll(file) : QByteArray();

    QVERIFY(m_disk->leave(SmallDisk::BlockBytes)); // room for part of the next lines
    for (int n = 0; n < 4; ++n)
        log.addLine(longLine);

    // Several states are allowed here, as the log may write some lines or none; what was there
    // before must still come first.
    const QByteArray during = readAll(file);
    QVERIFY(during == before || during == QByteArray("<missing>") || during.isEmpty() ||
            during.startsWith(before));
    QVERIFY2(during.isEmpty() || during == "<missing>" || during.endsWith('\n'), "a torn line");
    // Four lines are added under want of space, but the window's log tells of it once.
    QCOMPARE(log.text().count(QStringLiteral("无法写入")), 1);

    m_disk->empty();
    // Adding a line once there is room also brings out those that wait, and they must come before
    // it.
    log.addLine(QStringLiteral("：有空间了"));
    QStringList expected;
    if (fileBefore)
        expected << QStringLiteral("8:00:00：第一行");
    for (int n = 0; n < 4; ++n)
        expected << QStringLiteral("8:00:00") + longLine;
    expected << QStringLiteral("8:00:00：有空间了");
    QCOMPARE(QString::fromUtf8(readAll(file)).split(u'\n', Qt::SkipEmptyParts), expected);
    // The recovery must not add a second notice.
    QCOMPARE(log.text().count(QStringLiteral("无法写入")), 1);
}

// The playlist cannot be written to the full disk, yet the folder's music must play: the new list
// is kept for its path in memory while the file on disk stays the old one.
void TestFullDisk::folderItemPlaysFromMemory()
{
    QTemporaryDir music;
    for (const char *name : {"a.mp3", "b.mp3"})
        QVERIFY(writeAll(music.filePath(QString::fromLatin1(name)), "x"));
    const QString previousFolder = AppPaths::programFolder();
    // Puts temp1.m3u on the small disk. The setting is shared by the whole program, so the old
    // value is put back before the first comparison, where a failure would leave the function
    // early.
    AppPaths::setProgramFolder(m_disk->path());
    const QString temp1 = m_disk->filePath(QStringLiteral("temp1.m3u"));
    QVERIFY(writeAll(temp1, "/old/list.mp3\r\n"));
    QVERIFY(m_disk->fill());

    VirtualClock clock(QDateTime(QDate(2026, 9, 1), QTime(8, 0)));
    SystemLog log(&clock);
    AppState state;
    // Playing in order makes the list predictable, a.mp3 before b.mp3; otherwise the entries could
    // not be compared one by one.
    state.PlayInOrder = 1;
    FolderPlaylist playlist(state, clock, log);
    QSignalSpy failed(&SaveFailures::instance(), &SaveFailures::failed);
    const QString played = playlist.makeplaylist(music.path());
    AppPaths::setProgramFolder(previousFolder);

    QCOMPARE(played, temp1);
    // The reader is given the path of the old file and still returns the new entries, while the
    // next check shows the file itself unchanged.
    QCOMPARE(PlaylistReader::entries(played),
             QStringList({music.filePath(QStringLiteral("a.mp3")),
                          music.filePath(QStringLiteral("b.mp3"))}));
    QCOMPARE(readAll(temp1), QByteArray("/old/list.mp3\r\n"));
    QCOMPARE(failed.size(), 1);
    QVERIFY(log.text().contains(QStringLiteral(" 写入失败！")));
}

// The upgrade only adds the calendar's tables: the file is read as it is
// and upgraded at a later start with room.
void TestFullDisk::upgradeThatCannotBeWrittenReadsFileAsItIs()
{
    const QString path = m_disk->filePath(QStringLiteral("data.dat"));
    // A data file of version 1 with one plan, one record and no calendar tables, the state from
    // which the upgrade starts.
    QVERIFY(SqliteFile::exec(
        path, {"CREATE TABLE main (\"计划名\" TEXT)",
               "CREATE TABLE list (\"计划名\" TEXT, \"playtime\" TEXT, \"playname\" TEXT, "
               "\"endtime\" TEXT, \"volu\" INTEGER, \"xq1\" TEXT, \"xq2\" TEXT, \"xq3\" TEXT, "
               "\"xq4\" TEXT, \"xq5\" TEXT, \"xq6\" TEXT, \"xq7\" TEXT)",
               "CREATE TABLE holiday (\"honame\" TEXT, \"startdate\" TEXT, \"enddate\" TEXT)",
               "INSERT INTO main VALUES ('作息时间')",
               "INSERT INTO list VALUES ('作息时间', '8:00:00', 'bell1', NULL, 100, '是', '是', "
               "'是', '是', '是', '否', '否')",
               "PRAGMA user_version = 1"}));
    const QByteArray before = readAll(path);
    QVERIFY(m_disk->fill());

    VirtualClock clock(QDateTime(QDate(2026, 9, 1), QTime(8, 0)));
    SystemLog log(&clock);
    ScriptedPrompter prompter;
    {
        // The block closes this database before the file's bytes are compared and before it is
        // opened again for the second attempt.
        Database database(path, &prompter, &log);
        QVERIFY2(database.open(), qPrintable(database.failureMessage()));
        QCOMPARE(database.planNames(), QStringList{"作息时间"});
        QCOMPARE(database.weekdayRecords(QStringLiteral("作息时间"), 2).size(), 1);
        // Without the tables the calendar says so and returns an empty list, so callers can go on
        // without it.
        QVERIFY(!database.calendar().hasCalendar());
        QVERIFY(database.calendar().datedHolidays().isEmpty());
    }
    QVERIFY(log.text().contains(QStringLiteral("数据文件没有升级")));
    // The operator is not bothered, as the plans work; the log alone records that the upgrade did
    // not happen.
    QVERIFY(prompter.shown.isEmpty());
    QCOMPARE(readAll(path), before);
    // No journal or copy from the attempted upgrade may stay behind.
    QCOMPARE(entries(m_disk->path()), QStringList{"data.dat"});

    m_disk->empty();
    Database database(path, &prompter, &log);
    QVERIFY(database.open());
    QVERIFY(database.calendar().hasCalendar());
    // Read from the file itself, so it shows that the upgrade was stored and not just held by the
    // open database.
    QCOMPARE(SqliteFile::column(path, QStringLiteral("PRAGMA user_version")),
             QStringList{QString::number(DataSchema::CurrentVersion)});
    QCOMPARE(database.planNames(), QStringList{"作息时间"});
}

// No widgets are used here, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
