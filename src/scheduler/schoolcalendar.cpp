#include "schoolcalendar.h"

#include "data/database.h"

QString DayRun::reason() const
{
    switch (kind) {
    case Kind::Holiday:
        return QStringLiteral("节假日：") + holiday;
    case Kind::Exchanged:
        return QStringLiteral("调休：按%1的计划").arg(ExchangedDay::weekdayName(weekday));
    case Kind::Plan:
        break;
    }
    return QStringLiteral("按%1的计划").arg(ExchangedDay::weekdayName(weekday));
}

SchoolCalendar::SchoolCalendar(const QList<Holiday> &periods, const QList<DatedHoliday> &dated,
                               const QList<ExchangedDay> &exchanged,
                               const QList<PlanPeriod> &planPeriods)
    : m_periods(periods), m_dated(dated), m_exchanged(exchanged), m_planPeriods(planPeriods)
{}

SchoolCalendar SchoolCalendar::read(const Database &database, bool *ok)
{
    bool periodsRead = false;
    bool datedRead = false;
    bool exchangedRead = false;
    bool plansRead = false;
    SchoolCalendar calendar(
        database.holidaysInStoredOrder(&periodsRead), database.datedHolidays(&datedRead),
        database.exchangedDays(&exchangedRead), database.planPeriods(&plansRead));
    if (ok)
        *ok = periodsRead && datedRead && exchangedRead && plansRead;
    return calendar;
}

int SchoolCalendar::weekdayNumber(const QDate &date)
{
    return date.dayOfWeek() % 7 + 1; // Qt counts Monday = 1 .. Sunday = 7
}

QString SchoolCalendar::holidayOn(const QDate &date) const
{
    for (const Holiday &period : m_periods) {
        if (period.covers(date))
            return period.honame;
    }
    for (const DatedHoliday &period : m_dated) {
        if (period.covers(date))
            return period.honame;
    }
    return QString();
}

std::optional<ExchangedDay> SchoolCalendar::exchangedOn(const QDate &date) const
{
    for (const ExchangedDay &day : m_exchanged) {
        if (day.date == date && day.isValid())
            return day;
    }
    return std::nullopt;
}

std::optional<PlanPeriod> SchoolCalendar::planPeriodOn(const QDate &date) const
{
    std::optional<PlanPeriod> chosen;
    for (const PlanPeriod &period : m_planPeriods) {
        if (!period.covers(date))
            continue;
        const bool better =
            !chosen || (chosen->recurs() && !period.recurs()) ||
            (chosen->recurs() == period.recurs() && period.length() < chosen->length());
        if (better)
            chosen = period;
    }
    return chosen;
}

QString SchoolCalendar::planOn(const QDate &date, const QString &currentPlan) const
{
    const std::optional<PlanPeriod> period = planPeriodOn(date);
    return period ? period->plan : currentPlan;
}

DayRun SchoolCalendar::dayOf(const QDate &date) const
{
    DayRun run{DayRun::Kind::Plan, weekdayNumber(date), QString(), planPeriodOn(date)};
    if (const QString name = holidayOn(date); !name.isEmpty()) {
        run.kind = DayRun::Kind::Holiday;
        run.weekday = 0;
        run.holiday = name;
    } else if (const std::optional<ExchangedDay> day = exchangedOn(date)) {
        run.kind = DayRun::Kind::Exchanged;
        run.weekday = day->weekday;
    }
    return run;
}
