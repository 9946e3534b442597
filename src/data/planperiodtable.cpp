/*
 * Keeps the rows of table planperiod through the shared TableAccess, which runs the statements and
 * reports failed writes. Callers see a missing table as an empty one when they read, rename or
 * delete; only adding a period fails for it. A period is identified by its year, first day and
 * last day, not by its plan, so the same days can be given to one plan only.
 */
#include "planperiodtable.h"

#include "querytext.h"
#include "sqlstatement.h"
#include "sqltransaction.h"
#include "tableaccess.h"

#include <QCoreApplication>

using namespace QueryText;

namespace {

PlanPeriod readPlanPeriod(const SqlStatement &row)
{
    // The indexes follow the column order of the SELECT in planPeriods(): plan, year, first day,
    // last day. Change both together.
    return PlanPeriod{row.value(0).toString(), row.value(1).toInt(), row.value(2).toString(),
                      row.value(3).toString()};
}

} // namespace

PlanPeriodTable::PlanPeriodTable(TableAccess &access) : m_access(access) {}

bool PlanPeriodTable::hasPlanPeriods(bool *ok) const
{
    return m_access.hasTables({QStringLiteral("planperiod")}, ok);
}

bool PlanPeriodTable::renamePlan(const QString &oldName, const QString &newName)
{
    // Without the table no period can name the plan, so the surrounding rename may go on.
    if (!hasPlanPeriods())
        return true;
    // Values are bound in the order of the placeholders: the new name for SET comes first, then
    // the old one for WHERE.
    SqlStatement periods = m_access.run(
        QStringLiteral("UPDATE planperiod SET %1 = ? WHERE %2").arg(PlanColumn, equals(PlanColumn)),
        {newName, oldName});
    if (!periods.ok()) {
        m_access.writeFailed(periods.errorText());
        return false;
    }
    return true;
}

bool PlanPeriodTable::deletePlan(const QString &name)
{
    if (!hasPlanPeriods())
        return true;
    SqlStatement periods = m_access.run(
        QStringLiteral("DELETE FROM planperiod WHERE %1").arg(equals(PlanColumn)), {name});
    if (!periods.ok()) {
        m_access.writeFailed(periods.errorText());
        return false;
    }
    return true;
}

QList<PlanPeriod> PlanPeriodTable::planPeriods(bool *ok) const
{
    bool asked = false;
    if (!hasPlanPeriods(&asked)) {
        // asked tells a file without the table (true, an empty list is the right answer) from a
        // failed look-up (false).
        if (ok)
            *ok = asked; // a file without the table has no plans by date
        return {};
    }
    // The comparison with 0 yields 0 for dated and 1 for recurring periods, which puts the dated
    // ones first. Then year, month and day decide, and rowid keeps the stored order among equals.
    return m_access.readList(QStringLiteral("SELECT %1, hoyear, startdate, enddate FROM planperiod "
                                            "ORDER BY CAST(hoyear AS INTEGER) = 0, "
                                            "CAST(hoyear AS INTEGER), %2, rowid")
                                 .arg(PlanColumn, monthDayOrder("startdate")),
                             {}, readPlanPeriod, ok);
}

PlanPeriodTable::Result PlanPeriodTable::addPlanPeriod(const PlanPeriod &period, QString *takenBy)
{
    if (!m_access.canWrite())
        return Result::Failed;
    if (!hasPlanPeriods())
        return m_access.writeFailed(
            QCoreApplication::translate("Database", "它由其他工具创建，没有作息时段数据表"));
    // The look-up and the insert share one transaction, so the answer that the days are free still
    // holds when the row is written. The returns before commit() leave without storing anything.
    SqlTransaction transaction(m_access.file().connection());
    if (!transaction.isActive())
        return m_access.writeFailed(transaction.errorText());
    // The plan is not part of the condition: the same days count as taken even when the existing
    // row names the same plan.
    SqlStatement existing = m_access.run(
        QStringLiteral("SELECT %1 FROM planperiod WHERE CAST(hoyear AS INTEGER) = ? AND %2 "
                       "AND %3 ORDER BY rowid")
            .arg(PlanColumn, equals("startdate"), equals("enddate")),
        {period.year, period.startdate, period.enddate});
    if (!existing.ok())
        return m_access.writeFailed(existing.errorText());
    // The lowest rowid comes first, so with several matching rows *takenBy receives the plan of
    // the oldest position, the row deletePlanPeriod() would remove.
    if (existing.next()) {
        if (takenBy)
            *takenBy = existing.value(0).toString();
        return Result::Taken;
    }
    SqlStatement insert =
        m_access.run(QStringLiteral("INSERT INTO planperiod (%1, hoyear, startdate, enddate) "
                                    "VALUES (?, ?, ?, ?)")
                         .arg(PlanColumn),
                     {period.plan, period.year, period.startdate, period.enddate});
    if (!insert.ok())
        return m_access.writeFailed(insert.errorText());
    return m_access.commit(transaction);
}

PlanPeriodTable::Result PlanPeriodTable::deletePlanPeriod(const PlanPeriod &period)
{
    if (!m_access.canWrite())
        return Result::Failed;
    if (!hasPlanPeriods())
        return Result::NotFound;
    // The inner SELECT picks a single rowid, so duplicates in the file go one per call.
    // period.plan is not compared. As one statement it needs no explicit transaction.
    SqlStatement remove = m_access.run(
        QStringLiteral("DELETE FROM planperiod WHERE rowid = (SELECT rowid FROM planperiod "
                       "WHERE CAST(hoyear AS INTEGER) = ? AND %1 AND %2 ORDER BY rowid "
                       "LIMIT 1)")
            .arg(equals("startdate"), equals("enddate")),
        {period.year, period.startdate, period.enddate});
    if (!remove.ok())
        return m_access.writeFailed(remove.errorText());
    // No row removed is not an error of the file: the period was simply not there.
    return remove.rowsAffected() > 0 ? Result::Done : Result::NotFound;
}

int PlanPeriodTable::planPeriodCount(const QString &plan) const
{
    // 0 also stands for a file that is not ready or a query that failed, so it does not prove that
    // no period names the plan.
    if (!m_access.isReady() || !hasPlanPeriods())
        return 0;
    SqlStatement count = m_access.run(
        QStringLiteral("SELECT count(*) FROM planperiod WHERE %1").arg(equals(PlanColumn)), {plan});
    return count.ok() && count.next() ? count.value(0).toInt() : 0;
}
