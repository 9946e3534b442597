#pragma once

#include "dataresult.h"
#include "planperiod.h"

#include <QList>
#include <QString>

class TableAccess;

// Plans by date in data.dat (table planperiod): periods naming the plan that
// rings in them. A file made by another tool may have none: it then reads as
// empty, and a change is refused with a message. Reached through
// Database::periods(); the same rules as Database's hold (values bound,
// results copied out, one transaction per change).
class PlanPeriodTable final
{
public:
    using Result = DataResult;

    explicit PlanPeriodTable(TableAccess &access);

    // Every period: the dated ones by first day, then the recurring ones by
    // first day, each in stored order among equals.
    QList<PlanPeriod> planPeriods(bool *ok = nullptr) const;
    // Adds the period unless one with the same year, first and last day
    // exists (Taken; *takenBy then receives the plan it names).
    Result addPlanPeriod(const PlanPeriod &period, QString *takenBy = nullptr);
    // Deletes the first period with this year, first and last day.
    Result deletePlanPeriod(const PlanPeriod &period);
    // How many periods name the plan.
    int planPeriodCount(const QString &plan) const;

    // Inside a plan's rename or deletion (its transaction open): the periods
    // naming it follow. false (the operator told) rolls the change back.
    bool renamePlan(const QString &oldName, const QString &newName);
    bool deletePlan(const QString &name);

private:
    bool hasPlanPeriods(bool *ok = nullptr) const;

    TableAccess &m_access;
};
