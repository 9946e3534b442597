// Moving a school over from the Windows version: its Access data.dat becomes
// ours at the program's start (and by the command-line form), every row in
// stored order, the original kept byte for byte; damaged files and a reader
// that crashes leave everything as it was.
#include "common/scriptedprompter.h"
#include "data/database.h"
#include "data/dataschema.h"
#include "data/legacyimport.h"
#include "legacyfixture.h"
#include "sqlitefile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

// Moves an Access data.dat through the import and compares what arrives with rows listed here by
// hand. initTestCase() runs the import once, in m_dir; the tests up to
// aSecondStartImportsNothing() examine that one result, so they depend on its file, its messages
// and its report. The tests after them build a folder each, because they need a damaged file, a
// failing reader or a file already in the way. Reading is done by a separate reader process,
// either the built program or a shell script playing its part. The last test runs the program
// itself from the command line.
struct ListRow
{
    QString plan;
    QString playtime;
    QString playname;
    std::optional<QString> endtime;
    int volu;
    QString days; // xq1 .. xq7: Y 是, N 否
};

// 12 characters of folder, 72 of x and 4 of suffix make 88, a length checked further down, so that
// a shortened path would be noticed.
QString longPath()
{
    return QStringLiteral("music\\长路径测试\\") + QString(72, QLatin1Char('x')) +
           QStringLiteral(".wav");
}

// The rows of table list the fixture holds, in the order it holds them.
const QList<ListRow> &listedRows()
{
    // The order is part of the expectation: 9:00:00 and 8:00:00 stand after 17:00:00, so an import
    // that sorted by time would fail. The list is static, so the returned reference stays valid.
    static const QList<ListRow> rows = {
        {"作息时间", "7:00:00", "bell1", {}, 100, "YYYYYNN"},
        {"作息时间", "7:45:00", "music\\上课.wav", {}, 100, "YYYYYNN"},
        {"作息时间", "8:25:00", "bell2", {}, 100, "YYYYYNN"}, // a zero-length stop time
        {"作息时间", "8:35:00", "music\\下课.wav", "8:45:00", 75, "YYYYYNN"},
        {"作息时间", "10:00:00", "D:\\音乐\\", "10:20:00", 100, "YYYYYNN"},
        {"作息时间", "12:00:00", "C:\\tools\\run.exe /quiet", {}, 100, "YYYYYNN"},
        {"作息时间", "13:30:00", "bell1", {}, 100, "YYYYNNN"},
        {"作息时间", "15:30:00", "music\\眼保健操.mp3", "15:35:00", 100, "NNNNYNN"},
        {"作息时间", "17:00:00", longPath(), {}, 100, "YYYYYNN"},
        {"作息时间", "9:00:00", "music\\升旗.wav", {}, 100, "YNNNNNN"},
        {"作息时间", "8:00:00", "D:\\音乐\\周末\\", "11:00:00", 50, "NNNNNYY"},
        {"作息时间", "22:00:00", "bell4", {}, 0, "YYYYYYY"},
        {"夏令时", "6:30:00", "bell1", {}, 100, "YYYYYNN"},
        {"夏令时", "18:00:00", "music\\放学.wav", "18:05:00", 100, "YYYYYNN"},
        {"O'Brien", "9:15:00", "music\\O'Brien's song.wav", {}, 100, "YYYYYYY"},
    };
    return rows;
}

// The counts match the fixture: plans 作息时间, 夏令时 and O'Brien, with 12 + 2 + 1 = 15 records. The
// single argument fills both places marked %1.
QString successMessage(const QString &dataPath)
{
    return QStringLiteral("已从旧版数据文件“%1”导入 3 个计划、15 条记录、3 个节假日。\n"
                          "原文件原样保存为“%1.mdb”。")
        .arg(dataPath);
}

// Both values go in with one arg() call, so a percent sign in the path is not taken for a place to
// fill.
QString failureMessage(const QString &dataPath, const QString &reason)
{
    return QStringLiteral("无法导入旧版数据文件“%1”：%2。\n该文件没有被改动，程序将在没有计划的"
                          "情况下继续运行。")
        .arg(dataPath, reason);
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sorted by name, so that the result can be compared with a fixed list; hidden leftovers of an
// import would show up too.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The fixture with the table holiday renamed in its catalog (holidaz).
QByteArray withoutHolidayTable(QByteArray bytes)
{
    // The name as 7 two-byte characters, low byte first, which makes 14 bytes. The length must be
    // given because of the zeros.
    const QByteArray name("h\0o\0l\0i\0d\0a\0y\0", 14);
    const qsizetype at = bytes.indexOf(name);
    // Anything but exactly one match returns an empty array, which the caller checks. With a
    // second match it would be unclear which one is the catalog entry.
    if (at < 0 || bytes.indexOf(name, at + 1) >= 0)
        return {};
    // Offset 12 is the low byte of the seventh letter, y. One byte changes and the length stays
    // the same, so nothing else in the file moves.
    bytes[at + 12] = 'z';
    return bytes;
}

} // namespace

class LegacyImportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void importedRecordsAreTheListedRows_data();
    void importedRecordsAreTheListedRows();
    void plansAndHolidaysComeOverInStoredOrder();
    void theOperatorIsToldOnceWhatCameOver();
    void theOriginalIsKeptByteForByte();
    void aSecondStartImportsNothing();

    void aFileThatCannotBeImportedIsLeftAsItWas_data();
    void aFileThatCannotBeImportedIsLeftAsItWas();
    void aNonAccessFileIsNotImported();
    void aReaderThatFailsCannotTakeTheProgramDown_data();
    void aReaderThatFailsCannotTakeTheProgramDown();
    void aKeptOriginalOfAnotherFileIsNeverOverwritten();

    void theCommandImportsAndExplainsWhyNot();

private:
    QTemporaryDir m_dir;
    QString m_dataPath;
    ScriptedPrompter m_prompter;
    QString m_importReport;
};

// Must succeed before the other tests mean anything. A skip here skips the whole class, which is
// right when the fixture or the built program is not available.
void LegacyImportTest::initTestCase()
{
    if (LegacyFixture::dataFile().isEmpty())
        QSKIP(qPrintable(LegacyFixture::skipMessage()));
    if (LegacyFixture::programReader().program.isEmpty())
        QSKIP("BELL_EXECUTABLE does not name the built program");
    QVERIFY(m_dir.isValid());
    m_dataPath = m_dir.filePath(QStringLiteral("data.dat"));
    QVERIFY(writeAll(m_dataPath, LegacyFixture::bytes()));

    Database database(m_dataPath, &m_prompter);
    // The reader is set before open(), because the import takes place during opening.
    database.importAccessFilesWith(LegacyFixture::programReader());
    QVERIFY2(database.open(), qPrintable(database.failureMessage()));
    // The Database ends with this function, so its report is kept in a member for a later test.
    // The messages stay in m_prompter in the same way.
    m_importReport = database.importReport();
}

void LegacyImportTest::importedRecordsAreTheListedRows_data()
{
    QTest::addColumn<int>("index");
    // One data row for each listed record, so a failure names the row and the others are still
    // checked.
    for (int i = 0; i < listedRows().size(); ++i)
        QTest::addRow("row %d", i + 1) << i;
}

void LegacyImportTest::importedRecordsAreTheListedRows()
{
    QFETCH(int, index);
    // Read straight from the file and ordered by rowid, which shows the order of insertion without
    // any sorting done by Database. The typeof() value comes last, at index 12.
    const QList<QVariantList> rows = SqliteFile::rows(
        m_dataPath,
        QStringLiteral("SELECT \"计划名\", playtime, playname, endtime, volu, xq1, xq2, "
                       "xq3, xq4, xq5, xq6, xq7, typeof(volu) FROM list ORDER BY rowid"));
    // Comparing the sizes first keeps rows.at(index) within range if records were lost.
    QCOMPARE(rows.size(), listedRows().size());
    const ListRow &expected = listedRows().at(index);
    const QVariantList &row = rows.at(index);
    QCOMPARE(row.at(0).toString(), expected.plan);
    QCOMPARE(row.at(1).toString(), expected.playtime);
    QCOMPARE(row.at(2).toString(), expected.playname);
    // A record without a stop time must hold NULL and not empty text. This includes the 8:25:00
    // row, whose stop time in the fixture has zero length.
    QCOMPARE(row.at(3).isNull(), !expected.endtime.has_value());
    if (expected.endtime)
        QCOMPARE(row.at(3).toString(), *expected.endtime);
    // SQLite can hold text in an integer column, so the stored type is checked apart from the
    // value.
    QCOMPARE(row.at(12).toString(), QStringLiteral("integer"));
    QCOMPARE(row.at(4).toInt(), expected.volu);
    for (int day = 0; day < 7; ++day) {
        const bool yes = expected.days.at(day) == QLatin1Char('Y');
        // The weekdays xq1 to xq7 are at indexes 5 to 11. YYYYYNN therefore expects 是 at 5 to 9
        // and 否 at 10 and 11.
        QCOMPARE(row.at(5 + day).toString(), yes ? QStringLiteral("是") : QStringLiteral("否"));
    }
}

void LegacyImportTest::plansAndHolidaysComeOverInStoredOrder()
{
    // Opened without a reader: after the import the file is an ordinary database and needs none.
    Database database(m_dataPath);
    QVERIFY(database.open());
    QCOMPARE(database.planNames(), QStringList({"作息时间", "夏令时", "O'Brien"}));
    // Stored order is checked here. By date 元旦 would come first, but it was stored last.
    const QList<Holiday> holidays = database.holidaysInStoredOrder();
    QCOMPARE(holidays.size(), 3);
    const QList<QStringList> expected = {
        {"国庆节", "10月1日", "10月7日"},
        {"劳动节", "5月1日", "5月5日"},
        {"元旦", "1月1日", "1月1日"},
    };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(holidays.at(i).honame, expected.at(i).at(0));
        QCOMPARE(holidays.at(i).startdate, expected.at(i).at(1));
        QCOMPARE(holidays.at(i).enddate, expected.at(i).at(2));
    }
    // The program reads it as its own: the 88-character path, the apostrophes.
    const QList<ScheduleRecord> records = database.planRecords(QStringLiteral("O'Brien"));
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().playname, QStringLiteral("music\\O'Brien's song.wav"));
    QCOMPARE(longPath().size(), 88);
    // Of the twelve records of this plan two have Y in the seventh place, those at 8:00:00 and
    // 22:00:00.
    QCOMPARE(database.weekdayRecords(QStringLiteral("作息时间"), 7).size(), 2);
}

void LegacyImportTest::theOperatorIsToldOnceWhatCameOver()
{
    // m_prompter was passed to the importing Database and to no other, so the count covers that
    // one start.
    QCOMPARE(m_prompter.shown.size(), 1);
    QCOMPARE(m_prompter.shown.first().text, successMessage(m_dataPath));
    QCOMPARE(m_prompter.shown.first().buttons, Prompter::Buttons::Ok);
    // The report says the same as the message but on one line, without the quotation marks and the
    // line break.
    QCOMPARE(m_importReport,
             QStringLiteral(
                 "已从旧版数据文件 %1 导入 3 个计划、15 条记录、3 个节假日，原文件保存为 %1.mdb")
                 .arg(m_dataPath));
}

void LegacyImportTest::theOriginalIsKeptByteForByte()
{
    const QString kept = m_dataPath + QStringLiteral(".mdb");
    QCOMPARE(LegacyFixture::fileSha256(kept), LegacyFixture::sha256(LegacyFixture::bytes()));
    // The first check compares with the fixture as it is now; the fixed digest also notices if the
    // fixture itself has changed.
    QCOMPARE(LegacyFixture::fileSha256(kept).toHex(),
             QByteArray("a8f45c913129fa4c6f118d8927a6b2b4cd571ec8c94ffbfe661e6f5baa657ca7"));
    // The import leaves the new database and the kept original, and no temporary file from the
    // work in between.
    QCOMPARE(entries(m_dir.path()), QStringList({"data.dat", "data.dat.mdb"}));
    QCOMPARE(SqliteFile::column(m_dataPath, QStringLiteral("PRAGMA user_version")),
             QStringList{QString::number(DataSchema::CurrentVersion)});
}

void LegacyImportTest::aSecondStartImportsNothing()
{
    const QByteArray before = readAll(m_dataPath);
    const QDateTime keptModified = QFileInfo(m_dataPath + QStringLiteral(".mdb")).lastModified();
    ScriptedPrompter prompter;
    Database database(m_dataPath, &prompter);
    // The reader is available again, so a quiet start shows that the converted file is no longer
    // taken for an Access file.
    database.importAccessFilesWith(LegacyFixture::programReader());
    QVERIFY(database.open());
    QVERIFY(prompter.shown.isEmpty());
    QVERIFY(database.importReport().isEmpty());
    // Opening the file must not rewrite it, and the kept original must not be copied again.
    QCOMPARE(readAll(m_dataPath), before);
    QCOMPARE(QFileInfo(m_dataPath + QStringLiteral(".mdb")).lastModified(), keptModified);
    QCOMPARE(entries(m_dir.path()), QStringList({"data.dat", "data.dat.mdb"}));
}

void LegacyImportTest::aFileThatCannotBeImportedIsLeftAsItWas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray fixture = LegacyFixture::bytes();
    // The cuts below depend on this size: 73728 is exactly half of 147456.
    QCOMPARE(fixture.size(), 147456);

    // It opens and lists its tables, but every table lies beyond its end.
    QTest::newRow("truncated") << fixture.left(73728)
                               << QStringLiteral("无法读取数据表 main，文件可能不完整或已损坏");
    QTest::newRow("only the first pages")
        << fixture.left(8192) << QStringLiteral("无法读取其中的数据表目录，文件可能已损坏");
    // The first 20 bytes are kept so that the file is still recognised as Access and handed to the
    // reader. The rest follows a formula, starting 11, 48, 85, so each run sees the same bytes.
    QByteArray garbage = fixture.left(20);
    for (int i = 0; i < 4000; ++i)
        garbage += char((i * 37 + 11) % 251);
    QTest::newRow("Access header over other bytes")
        << garbage << QStringLiteral("它无法作为 Access 数据库打开，文件可能不完整或已损坏");
    const QByteArray noHoliday = withoutHolidayTable(fixture);
    // An empty array means that the name was not found exactly once, and the row would then test
    // something else.
    QVERIFY(!noHoliday.isEmpty());
    QTest::newRow("table missing") << noHoliday << QStringLiteral("其中没有数据表 holiday");
}

void LegacyImportTest::aFileThatCannotBeImportedIsLeftAsItWas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.dat"));
    QVERIFY(writeAll(path, bytes));
    // Read after the file is written and before open(), so that any write by the failed import
    // would show.
    const QDateTime modified = QFileInfo(path).lastModified();

    ScriptedPrompter prompter;
    Database database(path, &prompter);
    database.importAccessFilesWith(LegacyFixture::programReader());
    QVERIFY(!database.open());
    QCOMPARE(database.status(), Database::Status::Unusable);
    QCOMPARE(prompter.shown.size(), 1);
    // The whole text is compared, so each kind of damage must give its own reason and not a
    // general one.
    QCOMPARE(prompter.shown.first().text, failureMessage(path, reason));
    QCOMPARE(database.importReport(),
             QStringLiteral("无法导入旧版数据文件 %1：%2").arg(path, reason));

    // The program runs on without plans.
    QVERIFY(database.planNames().isEmpty());
    QVERIFY(database.weekdayRecords(QStringLiteral("作息时间"), 2).isEmpty());
    QCOMPARE(readAll(path), bytes);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    QCOMPARE(entries(dir.path()), QStringList{"data.dat"});
}

void LegacyImportTest::aNonAccessFileIsNotImported()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.dat"));
    QByteArray binary;
    // The bytes start 5, 78, 151, which is not an Access header. As 73 is odd, all 256 byte values
    // occur.
    for (int i = 0; i < 5000; ++i)
        binary += char((i * 73 + 5) % 256);
    QVERIFY(writeAll(path, binary));

    ScriptedPrompter prompter;
    Database database(path, &prompter);
    database.importAccessFilesWith(LegacyFixture::programReader());
    QVERIFY(!database.open());
    // An empty report tells this case from a failed import, which does leave one: here no import
    // was tried, and the message is the one for a foreign file.
    QVERIFY(database.importReport().isEmpty());
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY2(prompter.shown.first().text.startsWith(
                 QStringLiteral("无法打开数据文件“%1”：它不是本程序能使用的数据库").arg(path)),
             qPrintable(prompter.shown.first().text));
    QCOMPARE(readAll(path), binary);
    QCOMPARE(entries(dir.path()), QStringList{"data.dat"});
}

// Each script stands in for the reader and fails in its own way. The long timeout of 60000 is
// there so that the expected failure comes first; the hanging reader is the case meant to reach
// its limit.
void LegacyImportTest::aReaderThatFailsCannotTakeTheProgramDown_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("reason");
    const QString crashed = QStringLiteral("读取程序在读取时异常终止，文件可能已损坏");
    // $$ is the shell's own process number, so the script ends by a signal and not with an exit
    // code.
    QTest::newRow("crash at once") << QStringLiteral("kill -SEGV $$") << 60000 << crashed;
    // Part of a document arrives before the crash; it must not be used as data.
    QTest::newRow("crash after half a document")
        << QStringLiteral("printf '{\"format\":\"JET4\",\"tables\":{\"main\":'; kill -SEGV $$")
        << 60000 << crashed;
    QTest::newRow("aborts") << QStringLiteral("kill -ABRT $$") << 60000 << crashed;
    // exec replaces the shell with sleep, so stopping the reader stops the sleep as well and
    // leaves no child running. 1500 runs out long before the 60 seconds do.
    QTest::newRow("hangs") << QStringLiteral("exec sleep 60") << 1500
                           << QStringLiteral("读取超时，文件可能已损坏");
    QTest::newRow("stray lines") << QStringLiteral("echo; echo '{'") << 60000
                                 << QStringLiteral("读取程序没有给出完整的数据，文件可能已损坏");
    // Well-formed JSON whose single row has no value for the one column named. The row length must
    // be checked, not just the syntax.
    QTest::newRow("a row too short")
        << QStringLiteral(
               "printf '{\"tables\":{\"main\":{\"columns\":[\"计划名\"],\"rows\":[[]]}}}'")
        << 60000 << QStringLiteral("读取程序没有给出完整的数据，文件可能已损坏");
    // The reader can also name the trouble itself. The table it gives, list, must appear in the
    // message to the operator.
    QTest::newRow("reports a table it cannot read")
        << QStringLiteral("printf '{\"error\":\"table\",\"table\":\"list\"}'; exit 1") << 60000
        << QStringLiteral("无法读取数据表 list，文件可能不完整或已损坏");
}

void LegacyImportTest::aReaderThatFailsCannotTakeTheProgramDown()
{
    QFETCH(QString, script);
    QFETCH(int, timeoutMs);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.dat"));
    // The file is the intact fixture, so the failure comes from the reader alone.
    QVERIFY(writeAll(path, LegacyFixture::bytes()));

    ScriptedPrompter prompter;
    Database database(path, &prompter);
    database.importAccessFilesWith(LegacyFixture::scriptReader(script, timeoutMs));
    QVERIFY(!database.open());
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown.first().text, failureMessage(path, reason));
    QVERIFY(database.planNames().isEmpty());
    QCOMPARE(LegacyFixture::fileSha256(path), LegacyFixture::sha256(LegacyFixture::bytes()));
    QCOMPARE(entries(dir.path()), QStringList{"data.dat"});
}

void LegacyImportTest::aKeptOriginalOfAnotherFileIsNeverOverwritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.dat"));
    QVERIFY(writeAll(path, LegacyFixture::bytes()));
    // The length counts the zero bytes: 20 for the header and 14 for the text after it. The bytes
    // differ from the fixture, so an overwritten file would be noticed.
    const QByteArray older("\x00\x01\x00\x00Standard Jet DB\x00 an older copy", 34);
    QVERIFY(writeAll(path + QStringLiteral(".mdb"), older));

    ScriptedPrompter prompter;
    Database database(path, &prompter);
    database.importAccessFilesWith(LegacyFixture::programReader());
    QVERIFY(database.open());
    QCOMPARE(prompter.shown.size(), 1);
    // data.dat.mdb is taken, so the original goes to data.dat.2.mdb and the message must give that
    // name.
    QVERIFY(prompter.shown.first().text.endsWith(
        QStringLiteral("原文件原样保存为“%1.2.mdb”。").arg(path)));
    QCOMPARE(readAll(path + QStringLiteral(".mdb")), older);
    QCOMPARE(LegacyFixture::fileSha256(path + QStringLiteral(".2.mdb")),
             LegacyFixture::sha256(LegacyFixture::bytes()));
    QCOMPARE(database.planNames().size(), 3);
}

void LegacyImportTest::theCommandImportsAndExplainsWhyNot()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("旧程序/data.dat"));
    QVERIFY(QDir().mkpath(QFileInfo(source).path()));
    QVERIFY(writeAll(source, LegacyFixture::bytes()));
    const QString home = dir.filePath(QStringLiteral("bell"));
    const QString truncated = dir.filePath(QStringLiteral("truncated.dat"));
    QVERIFY(writeAll(truncated, LegacyFixture::bytes().left(73728)));

    struct Run
    {
        // 0 and above are the program's own codes. -1 means it did not finish in time and -2 that
        // it ended by a crash, so neither can be mistaken for a refusal.
        int exitCode;
        QString out;
        QString err;
    };
    const auto run = [](const QStringList &arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without these variables the child process has no display to use, so the command must
        // work on a machine without a screen.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(qEnvironmentVariable("BELL_EXECUTABLE"), arguments);
        if (!process.waitForFinished(120000))
            return Run{-1, {}, {}};
        return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
                   QString::fromUtf8(process.readAllStandardOutput()),
                   QString::fromUtf8(process.readAllStandardError())};
    };

    // The home folder has not been created at this point, so the command has to make it.
    const Run imported = run({"--import-legacy", source, "--home", home});
    QCOMPARE(imported.exitCode, 0);
    QCOMPARE(imported.out, QStringLiteral("已从“%1”导入 3 个计划、15 条记录、3 个节假日，存入“%2/"
                                          "data.dat”；原文件原样保存为“%2/data.dat.mdb”。\n")
                               .arg(source, home));
    // The file named on the command line stays where it is, unchanged; the original is kept as a
    // second copy in the home folder.
    QCOMPARE(LegacyFixture::fileSha256(source), LegacyFixture::sha256(LegacyFixture::bytes()));
    QCOMPARE(LegacyFixture::fileSha256(home + QStringLiteral("/data.dat.mdb")),
             LegacyFixture::sha256(LegacyFixture::bytes()));
    QCOMPARE(SqliteFile::column(home + QStringLiteral("/data.dat"),
                                QStringLiteral("SELECT count(*) FROM list")),
             QStringList{"15"});
    // The day's log file of the program folder keeps the import.
    const QString logged = QString::fromUtf8(readAll(
        home + QStringLiteral("/log/%1.log").arg(QDate::currentDate().toString(Qt::ISODate))));
    QVERIFY2(logged.contains(
                 QStringLiteral("：导入：从旧版数据文件“%1”导入 3 个计划、15 条记录、3 个节假日")
                     .arg(source)),
             qPrintable(logged));

    // The school's data is never overwritten.
    const QByteArray ours = readAll(home + QStringLiteral("/data.dat"));
    const Run again = run({"--import-legacy", source, "--home", home});
    QCOMPARE(again.exitCode, 1);
    QCOMPARE(
        again.err,
        QStringLiteral("没有导入“%1”：“%2/data.dat”中已有数据，没有覆盖。\n").arg(source, home));
    QCOMPARE(readAll(home + QStringLiteral("/data.dat")), ours);

    // A fresh folder, so the refusal comes from the damaged file and not from data already there.
    const QString other = dir.filePath(QStringLiteral("other"));
    const Run damaged = run({"--import-legacy", truncated, "--home", other});
    QCOMPARE(damaged.exitCode, 1);
    QCOMPARE(damaged.out, QString());
    QCOMPARE(damaged.err,
             QStringLiteral("没有导入“%1”：无法读取数据表 main，文件可能不完整或已损坏。\n")
                 .arg(truncated));
    // A failed import must leave no data.dat behind, as a later run would take it for existing
    // data and refuse.
    QVERIFY(!QFileInfo::exists(other + QStringLiteral("/data.dat")));
    QCOMPARE(readAll(truncated), LegacyFixture::bytes().left(73728));

    // The path is left out. Wrong usage ends with 2, apart from 1 for an import that was refused
    // or failed.
    const Run usage = run({"--import-legacy"});
    QCOMPARE(usage.exitCode, 2);
    QVERIFY(usage.err.startsWith(QStringLiteral("用法：zorvane-bell --import-legacy")));
}

// A QCoreApplication is enough here, since messages go to the ScriptedPrompter and not to a
// window.
QTEST_GUILESS_MAIN(LegacyImportTest)
#include "tst_legacyimport.moc"
