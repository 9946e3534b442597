// Opening data.dat: a missing or empty file is set up, a file made by another
// tool is used as it is, anything else is left byte for byte unchanged.

#include "common/scriptedprompter.h"
#include "common/systemlog.h"
#include "common/virtualclock.h"
#include "data/database.h"
#include "data/dataschema.h"
#include "data/sqlconnection.h"
#include "datafilelock.h"
#include "sqlitefile.h"
#include "unwritablefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Exercises what Database::open() does with a data.dat in each state it may meet on disk: missing,
// empty, made elsewhere, older, damaged, half written or locked. Each test works in its own
// temporary folder, so the bytes, the modification time and the folder listing can be compared
// before and after. Results are checked twice, through Database and through SqliteFile, which
// queries the file without it. A ScriptedPrompter collects the messages an operator would see, and
// tests of quiet paths require that list to stay empty. The SQLite busy timeout is state shared
// beyond one test, so the locking test puts it back when done.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates, so an existing file is replaced whole. A short write counts as a failure,
// and the file is closed on return, before a test opens it by other means.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Hidden files are listed too, so a journal or temporary file left beside data.dat makes a
// comparison with the single name fail.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The bytes of an SQLite file built by the statements.
QByteArray sqliteBytes(const QStringList &statements)
{
    // The folder is deleted when the function returns, so the bytes are read before that and the
    // caller writes them where it needs them.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("made.db"));
    // A failed build gives an empty array. The test of unusable files checks for that, since an
    // empty file would be set up instead of refused.
    if (!SqliteFile::exec(path, statements))
        return QByteArray();
    return readAll(path);
}

// Both flags true gives the complete set of tables. Setting one to false gives a near miss: the
// list table without xq7, or no holiday table.
QStringList ourTables(bool withLastWeekday = true, bool withHoliday = true)
{
    QString list = QStringLiteral("CREATE TABLE list (计划名 TEXT, playtime TEXT, playname TEXT, "
                                  "endtime TEXT, volu INTEGER, xq1 TEXT, xq2 TEXT, xq3 TEXT, "
                                  "xq4 TEXT, xq5 TEXT, xq6 TEXT");
    // Either branch closes the parenthesis opened above, so the statement is valid SQL with or
    // without the last weekday.
    list += withLastWeekday ? QStringLiteral(", xq7 TEXT)") : QStringLiteral(")");
    QStringList statements = {QStringLiteral("CREATE TABLE main (计划名 TEXT)"), list};
    if (withHoliday)
        statements << QStringLiteral("CREATE TABLE holiday (honame TEXT, startdate TEXT, "
                                     "enddate TEXT)");
    return statements;
}

// Fills list with 300 rows whose playname is 120 hex characters, about 36,000 characters in all,
// so the file spans many pages. The twelve values go in by position and therefore need the table
// that has xq7.
QStringList manyRecords()
{
    return {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 300) INSERT INTO list SELECT 'p', i || ':00:00', "
                           "hex(randomblob(60)), NULL, 100, '是', '是', '是', '是', '是', '是', "
                           "'是' FROM n")};
}

// Spoils a database in its middle while the file header on page 1 stays good, so the damage shows
// when the table is read and not from the first bytes.
QByteArray damagedPage(QByteArray bytes)
{
    // Page 2 is the first table's b-tree page; its header becomes nonsense.
    const int pageSize = 4096;
    // The replaced range is bytes 4096 to 4103, so the length stays the same. Input shorter than
    // two pages comes back unchanged.
    if (bytes.size() >= 2 * pageSize)
        bytes.replace(pageSize, 8, QByteArray(8, '\x77'));
    return bytes;
}

} // namespace

// Qt Test runs each private slot as a test. A slot with the suffix _data runs first and supplies
// the rows for the slot of the same name without it.
class TestDataFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aMissingFileIsCreatedWithTheThreeTables()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.dat"));
        ScriptedPrompter prompter;
        {
            // The block ends this Database before the folder is listed and the file is queried
            // from outside.
            Database db(path, &prompter);
            QVERIFY(db.open());
            QCOMPARE(db.status(), Database::Status::Ready);
            QCOMPARE(db.addPlan(QStringLiteral("早上")), Database::Result::Done);
        }
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(entries(dir.path()), QStringList{"data.dat"});

        // The column order is compared as well as the names: first the columns of the base table,
        // then those added later, because SQLite appends an added column at the end.
        for (const DataSchema::Table &table : DataSchema::tables()) {
            const QStringList columns = SqliteFile::column(
                path, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table.name));
            QStringList expected = table.columns; // and the columns added to it since
            for (const DataSchema::Table &added : DataSchema::zoneColumns()) {
                if (added.name == table.name)
                    expected += added.columns;
            }
            QCOMPARE(columns, expected);
        }
        QCOMPARE(SqliteFile::column(path, "PRAGMA user_version"),
                 QStringList{QString::number(DataSchema::CurrentVersion)});
        // WAL mode is recorded in the file itself, so a new connection reporting "delete" shows
        // that the file does not use it and needs no lasting companion files.
        QCOMPARE(SqliteFile::column(path, "PRAGMA journal_mode"), QStringList{"delete"});

        // A second Database on the same path must accept the file the first one made and find the
        // plan in it.
        Database again(path, &prompter);
        QVERIFY(again.open());
        QCOMPARE(again.planNames(), QStringList{"早上"});
    }

    void emptyFilesAreSetUp_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("0 bytes") << QByteArray();
        // Creating and dropping a table leaves a file that has a valid header and a size above
        // zero but no tables. Emptiness therefore cannot be judged by the file size alone.
        QTest::newRow("database without tables")
            << sqliteBytes({"CREATE TABLE t (x)", "DROP TABLE t"});
    }

    void emptyFilesAreSetUp()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.dat"));
        QVERIFY(writeAll(path, bytes));
        ScriptedPrompter prompter;
        Database db(path, &prompter);
        QVERIFY(db.open());
        QCOMPARE(db.addHoliday({"国庆", "10月1日", "10月7日"}), Database::Result::Done);
        // The stored dates carry no year, so 2 October 2026 falls within 10月1日 to 10月7日.
        QCOMPARE(db.holidayCovering(QDate(2026, 10, 2)), QStringLiteral("国庆"));
        QCOMPARE(SqliteFile::column(path, "PRAGMA user_version"),
                 QStringList{QString::number(DataSchema::CurrentVersion)});
        QVERIFY(prompter.shown.isEmpty());
    }

    void aFileMadeByAnotherToolIsUsedAsItIs()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.dat"));
        // The tables differ from ours in form: bracketed names, other column types, an xq7 with no
        // type, and the holiday columns in another order. The columns we need are all there by
        // name.
        QStringList made = {
            "CREATE TABLE [main] ([计划名] varchar(50))",
            "CREATE TABLE list (计划名 varchar(50), playtime datetime, playname varchar(255), "
            "endtime datetime, volu int, xq1 varchar(2), xq2 varchar(2), xq3 varchar(2), "
            "xq4 varchar(2), xq5 varchar(2), xq6 varchar(2), xq7)",
            "CREATE TABLE holiday (enddate varchar(20), honame varchar(20), startdate)",
            "INSERT INTO main VALUES ('10点'), ('9点'), ('Abc')",
            "INSERT INTO list VALUES ('9点', '10:00:00', 'bell1', NULL, 100, "
            "'是', '是', '是', '是', '是', '是', '是')",
            "INSERT INTO list VALUES ('9点', '9:30:00', 'music\\铃.wav', '9:31:00', 80, "
            "'否', '是', '否', '否', '否', '否', '否')",
            "INSERT INTO list VALUES ('9点', '13:00:00', 'bell2', NULL, '60', "
            "'是', '是', '是', '是', '是', '是', '是')",
            "INSERT INTO holiday (honame, startdate, enddate) VALUES ('国庆', '10月1日', "
            "'10月7日'), ('春节', '2月1日', '2月7日')"};
        QVERIFY(SqliteFile::exec(path, made));
        // The table definitions are kept to compare after the edits below, which may change rows
        // but not the schema.
        const QStringList schema = SqliteFile::column(path, "SELECT sql FROM sqlite_master");

        ScriptedPrompter prompter;
        Database db(path, &prompter);
        QVERIFY(db.open());
        QCOMPARE(db.planNames(), QStringList({"10点", "9点", "Abc"}));
        const QList<ScheduleRecord> records = db.planRecords(QStringLiteral("9点"));
        QCOMPARE(records.size(), 3);
        // The rows were inserted as 10:00:00, 9:30:00, 13:00:00 and come back by time of day.
        // Sorting the text would put 9:30:00 last, since "9" is greater than "1".
        QCOMPARE(records[0].playtime, QStringLiteral("9:30:00"));
        QCOMPARE(records[0].endtime.value_or("none"), QStringLiteral("9:31:00"));
        // This is the 13:00:00 row, whose volume was inserted as the text '60'. A column declared
        // int has integer affinity, so SQLite stores the number 60.
        QCOMPARE(records[2].volu, 60);
        // The 9:30:00 record has 否 in xq1 and drops out, which leaves two of the three.
        QCOMPARE(db.weekdayRecords(QStringLiteral("9点"), 1).size(), 2);
        // 春节 was stored second but starts on 2月1日, before 10月1日. Plain text order would put
        // "10月1日" first.
        QCOMPARE(db.holidaysByStartDate().first().honame, QStringLiteral("春节"));

        // Plan names that differ only in the case of Latin letters count as the same, so ABC
        // collides with the stored Abc.
        QCOMPARE(db.addPlan(QStringLiteral("ABC")), Database::Result::Taken);
        QCOMPARE(db.renamePlan(QStringLiteral("9点"), QStringLiteral("早上")),
                 Database::Result::Done);
        // Renaming a plan takes its records along: the three stored under 9点 are now found under
        // 早上.
        QCOMPARE(db.planRecords(QStringLiteral("早上")).size(), 3);
        QCOMPARE(db.addRecord(records[0]), Database::Result::Done);
        QCOMPARE(db.addHoliday({"元旦", "1月1日", "1月1日"}), Database::Result::Done);
        // The renamed plan keeps its place between the other two, so the list follows stored order
        // and not the alphabet.
        QCOMPARE(db.planNames(), QStringList({"10点", "早上", "Abc"}));

        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(SqliteFile::column(path, "SELECT sql FROM sqlite_master"), schema);
        // The version stays at 0, so neither opening nor editing has marked the file as one of
        // ours.
        QCOMPARE(SqliteFile::column(path, "PRAGMA user_version"), QStringList{"0"});
    }

    // A record's zones: stored, edited back to every zone (NULL), and a file
    // of an older version gets the column with its records ringing everywhere.
    void zonesAreStoredAndOlderFilesGetTheirColumn_data()
    {
        QTest::addColumn<int>("olderVersion");
        // 0 means the file is left as Database made it; a positive number is the version the file
        // is turned back to.
        QTest::newRow("current file") << 0;
        QTest::newRow("the version before zones") << 4;
    }

    void zonesAreStoredAndOlderFilesGetTheirColumn()
    {
        QFETCH(int, olderVersion);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.dat"));
        ScriptedPrompter prompter;
        // No weekday is set on this record, so it is stored but belongs to no day's list, which a
        // check below relies on.
        ScheduleRecord old;
        old.plan = QStringLiteral("早上");
        old.playtime = QStringLiteral("7:00:00");
        old.playname = QStringLiteral("bell1");
        {
            Database db(path, &prompter);
            QVERIFY(db.open());
            QCOMPARE(db.addRecord(old), Database::Result::Done);
        }
        // An older file is made from a current one by removing the column and the table and then
        // lowering user_version. The number must go down too, as it is what marks the file as
        // older.
        if (olderVersion > 0)
            QVERIFY(SqliteFile::exec(
                path, {"ALTER TABLE list DROP COLUMN zones", "DROP TABLE subscribedday",
                       QStringLiteral("PRAGMA user_version = %1").arg(olderVersion)}));

        Database db(path, &prompter);
        QVERIFY(db.open());
        QCOMPARE(SqliteFile::column(path, "PRAGMA user_version"),
                 QStringList{QString::number(DataSchema::CurrentVersion)});
        // A record without zones reads back as an empty string, whether its column was there from
        // the start or was added during the upgrade.
        QCOMPARE(db.planRecords(old.plan).value(0).zones, QString());

        ScheduleRecord zoned = old;
        zoned.playtime = QStringLiteral("8:00:00");
        zoned.zones = QStringLiteral("教学楼|操场");
        QCOMPARE(db.addRecord(zoned), Database::Result::Done);
        QCOMPARE(db.weekdayRecords(old.plan, 1).size(), 0);
        // 8:00:00 comes after the 7:00:00 of the first record, so the zoned record is at index 1.
        QCOMPARE(db.planRecords(old.plan).value(1).zones, zoned.zones);

        ScheduleRecord everywhere = zoned;
        everywhere.zones.clear();
        // The first two arguments are the time and sound under which the record is stored now; the
        // third holds its new values.
        QCOMPARE(db.editRecord(zoned.playtime, zoned.playname, everywhere), Database::Result::Done);
        // Cleared zones must be stored as NULL and not as empty text, so both rows answer 1.
        QCOMPARE(SqliteFile::column(path, "SELECT zones IS NULL FROM list ORDER BY rowid"),
                 QStringList({"1", "1"}));
        QVERIFY(prompter.shown.isEmpty());
    }

    void aFileWeCannotUseIsLeftUnchanged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QString notOurs = QStringLiteral("它不是本程序能使用的数据库");
        const QString damaged = QStringLiteral("文件已损坏");
        const QString foreign = QStringLiteral("其中没有本程序所需的计划、记录和节假日数据表");

        // The length is given because the literal contains zero bytes, at which a plain conversion
        // would stop: 4 + 15 + 1 = 20. The filler then brings the file to 4096 bytes.
        QByteArray access("\x00\x01\x00\x00Standard Jet DB\x00", 20);
        access += QByteArray(4076, '\x5a');
        QTest::newRow("Access file") << access << notOurs;
        QTest::newRow("text") << QByteArray("计划名,playtime\r\n早上,7:00:00\r\n") << notOurs;
        // The 16 bytes of the SQLite signature are right, but 6 more do not complete the 100-byte
        // header. The file is therefore reported as damaged and not as a foreign format.
        QTest::newRow("short header") << QByteArray("SQLite format 3\0abcdef", 22) << damaged;

        const QByteArray full = sqliteBytes(ourTables() + manyRecords());
        // The two rows below need more than two pages; otherwise damagedPage() might return its
        // input unchanged.
        QVERIFY(full.size() > 8192);
        // 2048 bytes keep the file header whole but cut the first page in half.
        QTest::newRow("truncated") << full.left(2048) << damaged;
        QTest::newRow("damaged page") << damagedPage(full) << damaged;

        // This row and the next two are sound SQLite files. They are refused for their schema, and
        // even one missing column is enough.
        QTest::newRow("other tables") << sqliteBytes({"CREATE TABLE notes (x)"}) << foreign;
        QTest::newRow("column missing") << sqliteBytes(ourTables(false)) << foreign;
        QTest::newRow("table missing") << sqliteBytes(ourTables(true, false)) << foreign;
        // The tables are complete, so the version number alone causes the refusal.
        QTest::newRow("newer version") << sqliteBytes(ourTables() << "PRAGMA user_version = 99")
                                       << QStringLiteral("它由更新版本的本程序创建");
    }

    void aFileWeCannotUseIsLeftUnchanged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QVERIFY(!bytes.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.dat"));
        QVERIFY(writeAll(path, bytes));
        // Taken before open(), so that even a rewrite with identical bytes would show in the
        // comparison at the end.
        const QDateTime modified = QFileInfo(path).lastModified();

        ScriptedPrompter prompter;
        Database db(path, &prompter);
        QVERIFY(!db.open());
        QCOMPARE(db.status(), Database::Status::Unusable);
        QCOMPARE(prompter.shown.size(), 1);
        const QString message = prompter.shown.first().text;
        // Only the start is compared, because some reasons go on with a hint in brackets before
        // the closing sentence.
        QVERIFY2(message.startsWith(QStringLiteral("无法打开数据文件“%1”：%2").arg(path, reason)),
                 qPrintable(message));
        QVERIFY(message.endsWith(
            QStringLiteral("。\n该文件没有被改动，程序将在没有计划的情况下继续运行。")));

        // The program runs on without plans; changes are refused with a word.
        QVERIFY(db.planNames().isEmpty());
        QVERIFY(db.weekdayRecords(QStringLiteral("p"), 2).isEmpty());
        QVERIFY(db.holidayCovering(QDate(2026, 10, 1)).isEmpty());
        QCOMPARE(db.addPlan(QStringLiteral("早上")), Database::Result::Failed);
        QCOMPARE(db.deletePlan(QStringLiteral("p")), Database::Result::Failed);
        // One message came from open() and one from each of the two refused changes. The three
        // reads in between added none.
        QCOMPARE(prompter.shown.size(), 3);
        QCOMPARE(prompter.shown.last().text,
                 QStringLiteral("数据文件“%1”无法使用，所做的更改没有保存。").arg(path));

        QCOMPARE(readAll(path), bytes);
        QCOMPARE(QFileInfo(path).lastModified(), modified);
        QCOMPARE(entries(dir.path()), QStringList{"data.dat"});
    }

    void theOperatorIsToldWhatTheFileIs()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.dat"));
        // The 20 header bytes alone are enough for the text to mention Access. No reader was given
        // to this Database, so no import is involved.
        QVERIFY(writeAll(path, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20)));
        ScriptedPrompter prompter;
        Database db(path, &prompter);
        QVERIFY(!db.open());
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.first().title, QString());
        QCOMPARE(prompter.shown.first().buttons, Prompter::Buttons::Ok);
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral(
                     "无法打开数据文件“%1”：它不是本程序能使用的数据库（可能是 Access "
                     "等其他格式的文件）。\n该文件没有被改动，程序将在没有计划的情况下继续运行。")
                     .arg(path));
        QCOMPARE(db.failureMessage(), prompter.shown.first().text);
    }

    void aFileThatCannotBeCreatedIsReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.dat"));
        // Declared after dir and therefore destroyed first, before QTemporaryDir removes the
        // folder.
        UnwritableFolder unwritable(dir.path());
        if (!unwritable.isActive())
            QSKIP("cannot make a folder unwritable here");
        ScriptedPrompter prompter;
        Database db(path, &prompter);
        QVERIFY(!db.open());
        QCOMPARE(prompter.shown.size(), 1);
        // The text after the colon is left unchecked; what matters here is that the message speaks
        // of creating the file and not of opening it.
        QVERIFY(prompter.shown.first().text.startsWith(
            QStringLiteral("无法创建数据文件“%1”：").arg(path)));
        QVERIFY(db.planNames().isEmpty());
        QVERIFY(entries(dir.path()).isEmpty());
    }

    // Power lost in the middle of a write: the next start finds the last
    // committed state, not a "damaged" file.
    void anInterruptedWriteIsRolledBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.dat"));
        {
            Database db(path);
            QVERIFY(db.open());
            QCOMPARE(db.addPlan(QStringLiteral("早上")), Database::Result::Done);
        }
        const QByteArray committed = readAll(path);

        QTemporaryDir crashed;
        const QString copy = crashed.filePath(QStringLiteral("data.dat"));
        {
            SqlConnection writer(path, SqlConnection::Mode::ReadWrite);
            QSqlQuery query(writer.database());
            // With a cache of one page SQLite must write changed pages to the file before the
            // commit. Without this the file might stay untouched until then, and there would be
            // nothing to recover.
            QVERIFY(query.exec(QStringLiteral("PRAGMA cache_size = 1")));
            QVERIFY(query.exec(QStringLiteral("BEGIN")));
            // 2000 names of 400 characters make about 800,000 characters, far more than the cache
            // can hold.
            QVERIFY(query.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                "INSERT INTO main SELECT hex(randomblob(200)) FROM n")));
            // The state a power cut leaves: a file half written and its journal.
            QVERIFY(writeAll(copy, readAll(path)));
            // SQLite looks for the journal under the database's name plus "-journal", so the copy
            // needs it under its own name in the same folder.
            QVERIFY(writeAll(copy + QStringLiteral("-journal"), readAll(path + "-journal")));
            // The original is rolled back in the ordinary way. The copy in the other folder keeps
            // the interrupted state.
            QVERIFY(query.exec(QStringLiteral("ROLLBACK")));
        }
        // These two checks make sure the copy really was caught halfway, with changed pages and a
        // journal to undo them; otherwise the test would pass without any recovery.
        QVERIFY(readAll(copy) != committed);
        QVERIFY(QFileInfo(copy + QStringLiteral("-journal")).size() > 0);

        ScriptedPrompter prompter;
        Database db(copy, &prompter);
        QVERIFY(db.open());
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(db.planNames(), QStringList{"早上"});
        // The journal is gone once it has been played back, so a later start does not find it
        // again.
        QCOMPARE(entries(crashed.path()), QStringList{"data.dat"});
    }

    // Another program inside a write transaction (BEGIN EXCLUSIVE): busy, not
    // damaged. Nothing is shown or logged, the file is not touched, and the
    // same Database reads again once the other program lets go.
    void aFileHeldByAnotherProgramIsBusyNotDamaged()
    {
        // The timeout is set on the class and not on one connection, so the old value is kept and
        // restored at the end. The short one keeps each blocked call below from waiting long.
        const int patience = SqlConnection::busyTimeout();
        SqlConnection::setBusyTimeout(100);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.dat"));
        {
            Database made(path);
            QVERIFY(made.open());
            QCOMPARE(made.addPlan(QStringLiteral("早上")), Database::Result::Done);
            QCOMPARE(made.addHoliday({QStringLiteral("国庆"), QStringLiteral("10月1日"),
                                      QStringLiteral("10月7日")}),
                     Database::Result::Done);
        }
        // The lock is taken after this, so the bytes are those of a finished file and must be the
        // same at the end.
        const QByteArray bytes = readAll(path);

        ScriptedPrompter prompter;
        VirtualClock clock(QDateTime(QDate(2026, 10, 2), QTime(8, 0)));
        SystemLog log(&clock);
        Database db(path, &prompter, &log);
        DataFileLock lock(path);
        QVERIFY(lock.hold());
        QVERIFY(db.fileIsBusy());
        QVERIFY(!db.open());
        QCOMPARE(db.status(), Database::Status::Busy);
        QVERIFY(db.isBusy());
        QVERIFY(prompter.shown.isEmpty());
        QVERIFY(db.failureMessage().startsWith(
            QStringLiteral("数据文件“%1”正被其他程序使用").arg(path)));
        // ok starts as true, so the check below passes only if the call itself sets it to false.
        bool ok = true;
        QVERIFY(db.holidayCovering(QDate(2026, 10, 2), &ok).isEmpty());
        QVERIFY(!ok);

        lock.release();
        QVERIFY(!db.fileIsBusy());
        QVERIFY(db.open());
        QCOMPARE(db.holidayCovering(QDate(2026, 10, 2), &ok), QStringLiteral("国庆"));
        QVERIFY(ok);
        QVERIFY(!db.isBusy());

        // Held again while the program runs: a read says so instead of
        // answering "no records".
        QVERIFY(lock.hold());
        // The empty list alone would look like a day without bells; ok is what tells the caller
        // that the file could not be read.
        QVERIFY(db.weekdayRecords(QStringLiteral("早上"), 2, &ok).isEmpty());
        QVERIFY(!ok);
        QVERIFY(db.isBusy());
        QCOMPARE(db.holidayCovering(QDate(2026, 10, 2), &ok), QString());
        QVERIFY(!ok);
        lock.release();
        // No new open() is needed after the lock is released: the next read reaches the file again
        // and clears the busy state.
        QCOMPARE(db.holidayCovering(QDate(2026, 10, 2), &ok), QStringLiteral("国庆"));
        QVERIFY(ok);
        QVERIFY(!db.isBusy());

        QVERIFY(prompter.shown.isEmpty());
        QVERIFY(log.text().isEmpty());
        QCOMPARE(readAll(path), bytes);
        SqlConnection::setBusyTimeout(patience);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
