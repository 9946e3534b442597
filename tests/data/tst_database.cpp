// Queries on a real data.dat: order, case, quotes, transactions.

#include "common/scriptedprompter.h"
#include "data/database.h"
#include "data/sqlconnection.h"
#include "sqlitefile.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Builds a record that plays on all seven days, so a weekday query finds it whichever day a test
// asks for. Fields not set here keep their ScheduleRecord defaults: endtime stays empty, and volu
// reads back as 100 in recordsAreFoundAgainByTheirRowId.
ScheduleRecord record(const QString &plan, const QString &playtime,
                      const QString &playname = QStringLiteral("bell1"))
{
    ScheduleRecord r;
    r.plan = plan;
    r.playtime = playtime;
    r.playname = playname;
    for (int day = 1; day <= 7; ++day)
        r.setPlaysOn(day, true);
    return r;
}

// Keeps the order it is given and does not sort, so comparing the result checks the order of the
// query as well as its content.
QStringList playtimes(const QList<ScheduleRecord> &records)
{
    QStringList times;
    for (const ScheduleRecord &r : records)
        times << r.playtime;
    return times;
}

QStringList playnames(const QList<ScheduleRecord> &records)
{
    QStringList names;
    for (const ScheduleRecord &r : records)
        names << r.playname;
    return names;
}

QStringList names(const QList<Holiday> &holidays)
{
    QStringList result;
    for (const Holiday &h : holidays)
        result << h.honame;
    return result;
}

} // namespace

// Runs Database against a real file in a temporary directory. Qt calls init() and cleanup() around
// each test and each data row, so no test sees rows left by another. SqliteFile and SqlConnection
// reach the same file by its path, to check what was really stored or to set up states that
// Database itself would refuse. Messages meant for the user collect in m_prompter->shown.
class TestDatabase : public QObject
{
    Q_OBJECT

private:
    using Result = Database::Result;

    // Dereferences m_dir, so it can be called only between init() and cleanup().
    QString path() const { return m_dir->filePath(QStringLiteral("data.dat")); }

    // Members are destroyed in reverse order of declaration, which gives the same sequence as
    // cleanup(): database, prompter, directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<Database> m_db;

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_prompter = std::make_unique<ScriptedPrompter>();
        // path() needs the directory made above. The database gets a bare pointer to the prompter,
        // which stays owned here and must outlive it.
        m_db = std::make_unique<Database>(path(), m_prompter.get());
        QVERIFY(m_db->open());
    }

    void cleanup()
    {
        // The database goes first because it was given the prompter's address and works on a file
        // inside the directory, which is deleted last.
        m_db.reset();
        m_prompter.reset();
        m_dir.reset();
    }

    void plansKeepStoredOrderThroughRenames()
    {
        // The list holds plain character literals. Declaring the loop variable as a QString value
        // converts each one from UTF-8.
        for (const QString name : {"9点", "10点", "早上", "abc"})
            QCOMPARE(m_db->addPlan(name), Result::Done);
        // Sorting by text would put 10点 before 9点, so this result can only come from the stored
        // order.
        QCOMPARE(m_db->planNames(), QStringList({"9点", "10点", "早上", "abc"}));

        QCOMPARE(m_db->renamePlan(QStringLiteral("9点"), QStringLiteral("下午")), Result::Done);
        QCOMPARE(m_db->deletePlan(QStringLiteral("早上")), Result::Done);
        QCOMPARE(m_db->addPlan(QStringLiteral("1点")), Result::Done);
        // 下午 takes the place of 9点, the gap left by 早上 closes, and 1点 goes to the end although it
        // was added after a deletion.
        QCOMPARE(m_db->planNames(), QStringList({"下午", "10点", "abc", "1点"}));
    }

    // Each candidate meets a stored plan "abc". Taken means the two count as the same name, Done
    // that they are different. A trailing blank makes a name different, so names must not be
    // trimmed before they are compared.
    void namesEqualIgnoringLatinCaseOnly_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<Result>("expected");
        QTest::newRow("same") << "abc" << Result::Taken;
        QTest::newRow("upper case") << "ABC" << Result::Taken;
        QTest::newRow("mixed case") << "aBc" << Result::Taken;
        QTest::newRow("trailing blank") << "abc " << Result::Done;
        QTest::newRow("full width") << "ａｂｃ" << Result::Done;
        QTest::newRow("other letter") << "abd" << Result::Done;
    }

    // Tries the candidate both as a new name for "abc" and as a second plan beside it, since
    // renamePlan and addPlan must agree on which names are equal.
    void namesEqualIgnoringLatinCaseOnly()
    {
        QFETCH(QString, candidate);
        QFETCH(Result, expected);
        QCOMPARE(m_db->addPlan(QStringLiteral("abc")), Result::Done);

        // Renaming a plan to its own name in other letter case finds the plan itself.
        QCOMPARE(m_db->renamePlan(QStringLiteral("abc"), candidate), expected);
        // Puts the old name back, so that addPlan below is tested against "abc". Without this the
        // candidate would meet itself and give Taken.
        if (expected == Result::Done)
            QCOMPARE(m_db->renamePlan(candidate, QStringLiteral("abc")), Result::Done);
        QCOMPARE(m_db->addPlan(candidate), expected);

        // A refused candidate must leave the single plan "abc" with its spelling unchanged. An
        // accepted one follows it.
        QStringList expectedNames = {QStringLiteral("abc")};
        if (expected == Result::Done)
            expectedNames << candidate;
        QCOMPARE(m_db->planNames(), expectedNames);
    }

    // These characters mean something in SQL: an apostrophe ends a string, and % and _ are
    // wildcards in LIKE. Text joined into a statement would break it or match other rows.
    void quotedTextsAreStoredAndMatchedLiterally_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe") << "it's";
        QTest::newRow("double quotes") << "say \"hi\"";
        QTest::newRow("both") << "a'b\"c";
        QTest::newRow("injection") << "x'); DROP TABLE main; --";
        QTest::newRow("wildcards") << "50%_\\";
    }

    // Sends one text through the plan name, the target and the holiday name, and through adding,
    // editing, renaming, searching and deleting, since each of these has to handle the quotes.
    void quotedTextsAreStoredAndMatchedLiterally()
    {
        QFETCH(QString, text);
        const QString plan = text;
        // Adds one more apostrophe, so the new name is a hard case even for rows without one:
        // "50%_\" becomes "50%_\'2".
        const QString renamed = text + QStringLiteral("'2");
        const QString target = QStringLiteral("music\\") + text + QStringLiteral(".mp3");

        QCOMPARE(m_db->addPlan(plan), Result::Done);
        QCOMPARE(m_db->addPlan(plan), Result::Taken);
        QCOMPARE(m_db->planNames(), QStringList{plan});

        QCOMPARE(m_db->addRecord(record(plan, "7:00:00", target)), Result::Done);
        // The same plan and start time are refused, while 8:00:00 with the same target is
        // accepted. The time decides, not the target.
        QCOMPARE(m_db->addRecord(record(plan, "7:00:00", target)), Result::Taken);
        QCOMPARE(m_db->addRecord(record(plan, "8:00:00", target)), Result::Done);
        QCOMPARE(playnames(m_db->weekdayRecords(plan, 2)), QStringList({target, target}));

        ScheduleRecord edited = record(plan, "7:30:00", target + QStringLiteral("'"));
        // The first two arguments find the record by its old time and target. The new values, and
        // the plan to search in, come from the edited record.
        QCOMPARE(m_db->editRecord("7:00:00", target, edited), Result::Done);
        QCOMPARE(m_db->renamePlan(plan, renamed), Result::Done);
        QCOMPARE(m_db->planNames(), QStringList{renamed});
        QCOMPARE(playtimes(m_db->planRecords(renamed)), QStringList({"7:30:00", "8:00:00"}));
        QCOMPARE(m_db->planRecords(renamed).first().playname, edited.playname);
        QCOMPARE(m_db->planRecords(renamed).first().plan, renamed);

        QCOMPARE(m_db->deleteRecord(renamed, "8:00:00", target), Result::Done);
        QCOMPARE(m_db->planRecords(renamed).size(), 1);

        QString takenBy;
        QCOMPARE(m_db->addHoliday({text, "5月1日", "5月3日"}), Result::Done);
        // Only the two days match the stored holiday, not the name. The refusal hands back the
        // name that already holds the period.
        QCOMPARE(m_db->addHoliday({"x", "5月1日", "5月3日"}, &takenBy), Result::Taken);
        QCOMPARE(takenBy, text);
        QCOMPARE(m_db->holidayCovering(QDate(2026, 5, 2)), text);

        QCOMPARE(m_db->deletePlan(renamed), Result::Done);
        QVERIFY(m_db->planNames().isEmpty());
        QVERIFY(m_db->planRecords(renamed).isEmpty());
        // Counts rows in the file itself, so a row that is still there but no longer matched by
        // name would show up.
        QCOMPARE(SqliteFile::column(path(), "SELECT count(*) FROM main"), QStringList{"0"});
    }

    void renameMovesEveryRecordOfThePlan()
    {
        QCOMPARE(m_db->addPlan(QStringLiteral("Morning")), Result::Done);
        QCOMPARE(m_db->addPlan(QStringLiteral("其他")), Result::Done);
        QCOMPARE(m_db->addRecord(record("Morning", "9:00:00")), Result::Done);
        QCOMPARE(m_db->addRecord(record("其他", "9:00:00")), Result::Done);
        // A record written under the plan's name in other letter case belongs to it too.
        QCOMPARE(m_db->addRecord(record("MORNING", "7:00:00")), Result::Done);
        QCOMPARE(m_db->addRecord(record("Morning", "13:00:00")), Result::Done);

        // The plan is found as "morning" although it was stored as "Morning". Its records under
        // both "Morning" and "MORNING" must take the new name, or the 7:00:00 record would be left
        // without a plan.
        QCOMPARE(m_db->renamePlan(QStringLiteral("morning"), QStringLiteral("早上")), Result::Done);
        QCOMPARE(playtimes(m_db->planRecords("早上")),
                 QStringList({"7:00:00", "9:00:00", "13:00:00"}));
        QVERIFY(m_db->planRecords("Morning").isEmpty());
        // The other plan has a record at 9:00:00 too, which shows that the rename picks records by
        // plan and not by time.
        QCOMPARE(playtimes(m_db->planRecords("其他")), QStringList{"9:00:00"});
        QCOMPARE(m_db->planNames(), QStringList({"早上", "其他"}));
        QCOMPARE(m_db->renamePlan(QStringLiteral("没有"), QStringLiteral("新")), Result::NotFound);
    }

    // A rename or a deletion touches both the plan's row and its records, so a failure in either
    // table must undo the whole change.
    void renameAndDeleteChangeAllOrNothing()
    {
        QCOMPARE(m_db->addPlan(QStringLiteral("早上")), Result::Done);
        // The triggers fire per row, so the plan needs records for the rename to be refused.
        QCOMPARE(m_db->addRecord(record("早上", "7:00:00")), Result::Done);
        QCOMPARE(m_db->addRecord(record("早上", "8:00:00")), Result::Done);
        // The records refuse to change after the plan row already has.
        QVERIFY(SqliteFile::exec(path(), {"CREATE TRIGGER no_list_update BEFORE UPDATE ON list "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                                          "CREATE TRIGGER no_main_delete BEFORE DELETE ON main "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"}));

        // The update trigger on list stops the rename. The old name and both records must still be
        // there, so a change already made to the plan's row has to be rolled back.
        QCOMPARE(m_db->renamePlan(QStringLiteral("早上"), QStringLiteral("晚上")), Result::Failed);
        QCOMPARE(m_db->planNames(), QStringList{"早上"});
        QCOMPARE(m_db->planRecords("早上").size(), 2);

        // Here the trigger on main refuses to delete the plan's row, and both records must survive
        // as well.
        QCOMPARE(m_db->deletePlan(QStringLiteral("早上")), Result::Failed);
        QCOMPARE(m_db->planNames(), QStringList{"早上"});
        QCOMPARE(m_db->planRecords("早上").size(), 2);

        // One message for each failed call, in call order. The first must name the file and carry
        // SQLite's own reason, here the trigger's text.
        QCOMPARE(m_prompter->shown.size(), 2);
        QVERIFY(m_prompter->shown.at(0).text.startsWith(
            QStringLiteral("无法保存到数据文件“%1”：").arg(path())));
        QVERIFY(m_prompter->shown.at(0).text.contains(QStringLiteral("refused")));
    }

    // Times are stored without a leading zero, so comparing them as text would put "10:00:00"
    // before "7:00:00". Both queries have to order them by time of day.
    void recordsComeInTimeOrder()
    {
        const QStringList added = {"13:00:00", "7:00:00",  "9:59:59", "10:00:00",
                                   "0:00:00",  "23:59:59", "9:30:00"};
        for (const QString &time : added)
            QCOMPARE(m_db->addRecord(record("早上", time)), Result::Done);
        const QStringList ordered = {"0:00:00",  "7:00:00",  "9:30:00", "9:59:59",
                                     "10:00:00", "13:00:00", "23:59:59"};
        QCOMPARE(playtimes(m_db->planRecords("早上")), ordered);
        QCOMPARE(playtimes(m_db->weekdayRecords("早上", 4)), ordered);
    }

    void recordColumnsKeepTheirStoredForms()
    {
        ScheduleRecord timed = record("早上", "7:00:00", "music\\上课铃.wav");
        timed.endtime = QStringLiteral("8:00:00");
        timed.volu = 80;
        // The entry at index 0 belongs to day 1 and column xq1. This mixed pattern reads back
        // differently if the columns are shifted or reversed.
        timed.xq = {"否", "是", "是", "否", "是", "是", "否"};
        ScheduleRecord untimed = record("早上", "9:00:00", "bell3");
        // Zero is a real value and must come back as 0, not be taken for a missing one and
        // replaced by a default.
        untimed.volu = 0;
        QCOMPARE(m_db->addRecord(timed), Result::Done);
        QCOMPARE(m_db->addRecord(untimed), Result::Done);

        const QList<ScheduleRecord> records = m_db->planRecords("早上");
        QCOMPARE(records.size(), 2);
        // value_or turns a lost endtime into a failed comparison instead of reading an empty
        // optional.
        QCOMPARE(records[0].endtime.value_or("none"), QStringLiteral("8:00:00"));
        QCOMPARE(records[0].volu, 80);
        QVERIFY(records[0].xq == timed.xq);
        QCOMPARE(records[0].playname, timed.playname);
        QVERIFY(!records[1].endtime);
        QCOMPARE(records[1].volu, 0);

        // typeof shows how SQLite holds each value, which reading through Database would hide: a
        // number saved as text could still convert to 80. The rowid order puts the timed record
        // first.
        const QList<QVariantList> stored =
            SqliteFile::rows(path(), "SELECT typeof(endtime), typeof(volu), typeof(playtime), "
                                     "xq1, xq2 FROM list ORDER BY rowid");
        QCOMPARE(stored[0], QVariantList({"text", "integer", "text", "否", "是"}));
        QCOMPARE(stored[1].mid(0, 2), QVariantList({"null", "integer"}));
    }

    void weekdaySelectsItsOwnColumn_data()
    {
        QTest::addColumn<int>("weekday");
        QTest::addColumn<QStringList>("expected");
        const QStringList days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        // Day 1 gives the row "xq1 Sun" and expects only1 and daily, so the week starts on Sunday.
        for (int day = 1; day <= 7; ++day)
            QTest::addRow("xq%d %s", day, qPrintable(days[day - 1]))
                << day << QStringList{QStringLiteral("only%1").arg(day), "daily"};
        // Days outside 1 to 7 have no column and must give an empty list.
        QTest::newRow("0") << 0 << QStringList();
        QTest::newRow("8") << 8 << QStringList();
    }

    void weekdaySelectsItsOwnColumn()
    {
        QFETCH(int, weekday);
        QFETCH(QStringList, expected);
        for (int day = 1; day <= 7; ++day) {
            // Each record needs its own time because start times are unique within a plan. Day 3
            // gives only3 at 7:03:00, which sorts before daily at 12:00:00.
            ScheduleRecord only = record("早上", QStringLiteral("7:0%1:00").arg(day),
                                         QStringLiteral("only%1").arg(day));
            // record() has switched on all seven days, so they are cleared before the single day
            // is set.
            only.xq.fill(ScheduleRecord::no());
            only.setPlaysOn(day, true);
            QCOMPARE(m_db->addRecord(only), Result::Done);
        }
        QCOMPARE(m_db->addRecord(record("早上", "12:00:00", "daily")), Result::Done);
        QCOMPARE(m_db->addRecord(record("其他", "12:00:00", "other")), Result::Done);

        QCOMPARE(playnames(m_db->weekdayRecords("早上", weekday)), expected);
    }

    void startTimesAreUniqueWithinAPlan()
    {
        // No plan was added first: addRecord accepts a plan name that has no row of its own.
        QCOMPARE(m_db->addRecord(record("早上", "7:00:00")), Result::Done);
        QCOMPARE(m_db->addRecord(record("早上", "7:00:00", "bell2")), Result::Taken);
        QCOMPARE(m_db->addRecord(record("早上", "8:00:00", "bell2")), Result::Done);
        QCOMPARE(m_db->addRecord(record("其他", "7:00:00")), Result::Done);
        QCOMPARE(m_db->addRecord(record("ABC", "7:00:00")), Result::Done);
        // The plans "ABC" and "abc" count as one here too, so the time is already in use.
        QCOMPARE(m_db->addRecord(record("abc", "7:00:00")), Result::Taken);

        // Unchanged start time: no duplicate test, the record saves.
        ScheduleRecord same = record("早上", "7:00:00", "bell5");
        same.volu = 60;
        QCOMPARE(m_db->editRecord("7:00:00", "bell1", same), Result::Done);
        // Moving onto another record's time is refused and changes nothing.
        QCOMPARE(m_db->editRecord("7:00:00", "bell5", record("早上", "8:00:00", "bell9")),
                 Result::Taken);
        // bell5 shows that the first edit was saved, and the missing bell9 that the second changed
        // nothing.
        QCOMPARE(playnames(m_db->planRecords("早上")), QStringList({"bell5", "bell2"}));
        QCOMPARE(m_db->planRecords("早上").first().volu, 60);
        QCOMPARE(m_db->editRecord("6:00:00", "bell5", record("早上", "6:30:00")), Result::NotFound);
    }

    void editingClearsTheStopTime()
    {
        ScheduleRecord timed = record("早上", "7:00:00");
        timed.endtime = QStringLiteral("7:05:00");
        QCOMPARE(m_db->addRecord(timed), Result::Done);
        // The new record has no endtime, and the edit must write that as NULL over "7:05:00"
        // instead of leaving the old value in place.
        QCOMPARE(m_db->editRecord("7:00:00", "bell1", record("早上", "7:01:00")), Result::Done);
        QVERIFY(!m_db->planRecords("早上").first().endtime);
        QCOMPARE(SqliteFile::column(path(), "SELECT typeof(endtime) FROM list"),
                 QStringList{"null"});
    }

    void deletingARecordRemovesOnlyTheFirstMatch()
    {
        QCOMPARE(m_db->addRecord(record("早上", "7:00:00", "bell1")), Result::Done);
        // Twins can come from a file edited by another tool.
        QVERIFY(SqliteFile::exec(path(), {"INSERT INTO list SELECT * FROM list"}));
        QCOMPARE(m_db->planRecords("早上").size(), 2);

        // Plan and time match but the target does not, so nothing is deleted. The next call shows
        // that letter case in the target is ignored.
        QCOMPARE(m_db->deleteRecord("早上", "7:00:00", "bell2"), Result::NotFound);
        QCOMPARE(m_db->deleteRecord("早上", "7:00:00", "BELL1"), Result::Done);
        QCOMPARE(m_db->planRecords("早上").size(), 1);
        // Each successful call removes one twin, so the count goes from 2 to 1 to 0 and the last
        // call finds nothing.
        QCOMPARE(m_db->deleteRecord("早上", "7:00:00", "bell1"), Result::Done);
        QCOMPARE(m_db->deleteRecord("早上", "7:00:00", "bell1"), Result::NotFound);
    }

    void recordsAreFoundAgainByTheirRowId()
    {
        QCOMPARE(m_db->addPlan(QStringLiteral("早上")), Result::Done);
        qint64 first = 0;
        QCOMPARE(m_db->addRecord(record("早上", "7:00:00", "bell1"), &first), Result::Done);
        // Twins from a file edited by another tool: the same time and target,
        // told apart only by their rows.
        QVERIFY(SqliteFile::exec(path(), {"INSERT INTO list SELECT * FROM list"}));
        QCOMPARE(m_db->addRecord(record("早上", "8:00:00", "bell2")), Result::Done);
        const QList<ScheduleRecord> stored = m_db->planRecords("早上");
        QCOMPARE(stored.size(), 3);
        // Twins share a start time, and the one stored first is listed first. The tests below rely
        // on this when they read by position.
        QCOMPARE(stored.at(0).id, first);
        QVERIFY(stored.at(1).id != first && stored.at(1).id > 0);

        // The second twin is the one rewritten; the plan's rename keeps the ids.
        QCOMPARE(m_db->renamePlan("早上", "上午"), Result::Done);
        ScheduleRecord louder = stored.at(1);
        // The copy was read before the rename and still carries the old plan name, which has to be
        // replaced before it is passed to editRecord.
        louder.plan = QStringLiteral("上午");
        louder.volu = 40;
        // The other twin has the same start time, yet the edit succeeds because this record's own
        // time does not change.
        QCOMPARE(m_db->editRecord(louder.id, louder), Result::Done);
        QList<ScheduleRecord> now = m_db->planRecords("上午");
        QCOMPARE(now.at(0).volu, 100);
        QCOMPARE(now.at(1).volu, 40);
        QCOMPARE(now.at(1).id, louder.id);

        // Onto another record's time: refused, nothing changed.
        ScheduleRecord moved = louder;
        moved.playtime = QStringLiteral("8:00:00");
        QCOMPARE(m_db->editRecord(moved.id, moved), Result::Taken);
        QCOMPARE(playtimes(m_db->planRecords("上午")),
                 QStringList({"7:00:00", "7:00:00", "8:00:00"}));

        QCOMPARE(m_db->deleteRecord(louder.id), Result::Done);
        now = m_db->planRecords("上午");
        QCOMPARE(now.size(), 2);
        QCOMPARE(now.at(0).id, first);
        // After the deletion the id matches nothing. Neither call may fall back to the remaining
        // twin, although its time and target are the same.
        QCOMPARE(m_db->deleteRecord(louder.id), Result::NotFound);
        QCOMPARE(m_db->editRecord(louder.id, louder), Result::NotFound);
        QCOMPARE(m_db->planRecords("上午").size(), 2);
    }

    void holidaysListByFirstDay()
    {
        const QList<Holiday> added = {{"国庆", "10月1日", "10月7日"},
                                      {"春节", "2月1日", "2月7日"},
                                      {"小寒", "1月10日", "1月10日"},
                                      {"圣诞", "12月25日", "12月31日"},
                                      {"国庆短", "10月1日", "10月3日"}};
        for (const Holiday &h : added)
            QCOMPARE(m_db->addHoliday(h), Result::Done);
        // Months and days are compared as numbers. As text, "10月1日" would come before "1月10日" and
        // 国庆 would lead the list. The two periods that start on the same day keep their stored
        // order.
        QCOMPARE(names(m_db->holidaysByStartDate()),
                 QStringList({"小寒", "春节", "国庆", "国庆短", "圣诞"}));
        QCOMPARE(names(m_db->holidaysInStoredOrder()),
                 QStringList({"国庆", "春节", "小寒", "圣诞", "国庆短"}));
    }

    // Periods hold a month and a day without a year, so the years in these rows matter only for
    // 2月29日. The days just outside a period check that its first and last day are included and
    // nothing more.
    void holidayCoveringADay_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("expected");
        QTest::newRow("9月27日") << QDate(2026, 9, 27) << "";
        QTest::newRow("9月30日, second period only") << QDate(2026, 9, 30) << "秋假";
        QTest::newRow("10月1日, both: first stored") << QDate(2026, 10, 1) << "国庆";
        QTest::newRow("10月7日, last day") << QDate(2026, 10, 7) << "国庆";
        QTest::newRow("10月8日") << QDate(2026, 10, 8) << "";
        QTest::newRow("one-day period") << QDate(2027, 1, 1) << "元旦";
        QTest::newRow("day after it") << QDate(2027, 1, 2) << "";
        QTest::newRow("2月29日 in a leap year") << QDate(2028, 2, 29) << "闰日";
        QTest::newRow("2月28日") << QDate(2027, 2, 28) << "";
    }

    // 秋假 begins earlier but is stored second. On 10月1日 both periods apply and 国庆 wins, so storage
    // order decides and not the start date.
    void holidayCoveringADay()
    {
        QFETCH(QDate, day);
        QFETCH(QString, expected);
        for (const Holiday &h : QList<Holiday>{{"国庆", "10月1日", "10月7日"},
                                               {"秋假", "9月28日", "10月3日"},
                                               {"元旦", "1月1日", "1月1日"},
                                               {"闰日", "2月29日", "2月29日"}})
            QCOMPARE(m_db->addHoliday(h), Result::Done);
        QCOMPARE(m_db->holidayCovering(day), expected);
    }

    void holidayPeriodsAreFoundByTheirDays()
    {
        QCOMPARE(m_db->addHoliday({"国庆", "10月1日", "10月7日"}), Result::Done);
        QString takenBy;
        QCOMPARE(m_db->addHoliday({"另一个", "10月1日", "10月7日"}, &takenBy), Result::Taken);
        QCOMPARE(takenBy, QStringLiteral("国庆"));
        // Overlapping periods are allowed. Only an equal first day together with an equal last day
        // makes a duplicate, and here the last day differs.
        QCOMPARE(m_db->addHoliday({"另一个", "10月1日", "10月8日"}), Result::Done);

        QCOMPARE(m_db->deleteHoliday("10月1日", "10月7日"), Result::Done);
        QCOMPARE(m_db->deleteHoliday("10月1日", "10月7日"), Result::NotFound);
        QCOMPARE(names(m_db->holidaysInStoredOrder()), QStringList{"另一个"});
    }

    // The midnight rebuild reads while another reader is part-way through its rows.
    void readsRunWhileAnotherWalkIsOpen()
    {
        for (const Holiday &h : QList<Holiday>{{"甲", "3月1日", "3月2日"},
                                               {"乙", "3月1日", "3月3日"},
                                               {"丙", "3月1日", "3月4日"}})
            QCOMPARE(m_db->addHoliday(h), Result::Done);
        QCOMPARE(m_db->addRecord(record("早上", "7:00:00")), Result::Done);

        SqlConnection other(path(), SqlConnection::Mode::ReadOnly);
        QSqlQuery walk(other.database());
        QVERIFY(walk.exec(QStringLiteral("SELECT honame FROM holiday ORDER BY rowid")));
        // Stopping after the first row leaves the SELECT unfinished, so this connection is still
        // reading while the database runs its own queries.
        QVERIFY(walk.next());
        QCOMPARE(walk.value(0).toString(), QStringLiteral("甲"));

        QCOMPARE(m_db->weekdayRecords("早上", 1).size(), 1);
        QCOMPARE(m_db->holidayCovering(QDate(2026, 3, 1)), QStringLiteral("甲"));

        QStringList rest;
        while (walk.next())
            rest << walk.value(0).toString();
        // The open walk must continue where it stopped, with no row skipped or repeated because of
        // the reads in between.
        QCOMPARE(rest, QStringList({"乙", "丙"}));
    }

    void writesThatCannotBeStoredAreReported()
    {
        QCOMPARE(m_db->addPlan(QStringLiteral("早上")), Result::Done);
        // Another program holds a write lock longer than we wait.
        SqlConnection other(path(), SqlConnection::Mode::ReadWrite);
        QSqlQuery lock(other.database());
        // EXCLUSIVE takes the lock at once. A plain BEGIN would wait for the first read or write
        // and block nothing yet.
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        QCOMPARE(m_db->addPlan(QStringLiteral("晚上")), Result::Failed);
        QCOMPARE(m_prompter->shown.size(), 1);
        QVERIFY(m_prompter->shown.first().text.startsWith(
            QStringLiteral("无法保存到数据文件“%1”：").arg(path())));

        // Once the lock is released, the same Database object must be able to write again. Done
        // instead of Taken also shows that the failed attempt left no plan behind.
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        QCOMPARE(m_db->addPlan(QStringLiteral("晚上")), Result::Done);
        QCOMPARE(m_db->planNames(), QStringList({"早上", "晚上"}));
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
