#pragma once

#include "data/datedholiday.h"
#include "data/exchangedday.h"
#include "data/holiday.h"
#include "data/planperiod.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class Database;

// What a date runs, and why.
struct DayRun
{
    enum class Kind {
        Plan,      // the plan's records of the date's own weekday
        Holiday,   // silent: a holiday period covers the date
        Exchanged, // an exchanged working day: the records of another weekday
    };
    Kind kind = Kind::Plan;
    int weekday = 0; // the records run (1 = Sunday .. 7 = Saturday); 0 on a holiday
    QString holiday; // the holiday's name on a holiday
    // The period that names the plan of the date; none: the current plan.
    std::optional<PlanPeriod> period = std::nullopt;
    // The row that decided a holiday of one year or an exchanged day (a
    // recurring holiday has neither).
    std::optional<DatedHoliday> datedHoliday = std::nullopt;
    std::optional<ExchangedDay> exchanged = std::nullopt;

    // Why the date is not its own weekday of the current plan, "" when it
    // is: "每年的节假日：寒假", "国庆节（2026年10月1日 - 10月7日，导入）",
    // "调休上班，按星期一的计划（订阅：example.org）", "考试周（2027年1月11日 - 1月15日）", the
    // last two joined by "；" when both hold.
    QString why() const;
    // why(), or "按星期一的计划" on the date's own weekday.
    QString reason() const;
};

// The school calendar: the recurring holiday periods (as stored, without a
// year), the holiday periods of one year and the exchanged working days. A
// holiday wins over an exchanged day (recurring periods first, in stored
// order, then the dated ones by first day); an exchanged day wins over the
// date's own weekday, a weekend too.
//
// The plan of a date is chosen first: the plan named by a period covering
// it (a dated period before a recurring one, then the shorter, then the one
// listed first: data.dat lists them by their first day, then as stored),
// else the current plan. The rules above then apply to it.
class SchoolCalendar final
{
public:
    SchoolCalendar() = default;
    SchoolCalendar(const QList<Holiday> &periods, const QList<DatedHoliday> &dated,
                   const QList<ExchangedDay> &exchanged, const QList<PlanPeriod> &planPeriods = {});
    // The calendar as data.dat holds it now. *ok false: it could not be read
    // just now (the file is busy or unusable).
    static SchoolCalendar read(const Database &database, bool *ok = nullptr);

    DayRun dayOf(const QDate &date) const;
    // The name of the first period covering date, or "".
    QString holidayOn(const QDate &date) const;
    std::optional<ExchangedDay> exchangedOn(const QDate &date) const;
    // The first dated period covering date when no recurring one does.
    std::optional<DatedHoliday> datedHolidayOn(const QDate &date) const;
    // The period that names the plan of date, if any.
    std::optional<PlanPeriod> planPeriodOn(const QDate &date) const;
    // The plan that rings on date: a period's, else currentPlan.
    QString planOn(const QDate &date, const QString &currentPlan) const;

    // Weekday number of a date: 1 = Sunday .. 7 = Saturday.
    static int weekdayNumber(const QDate &date);

private:
    void markImported(const QSet<QString> &keys);
    void markSubscribed(const QHash<QString, QString> &sources);

    QList<Holiday> m_periods;
    QList<DatedHoliday> m_dated;
    QList<ExchangedDay> m_exchanged;
    QList<PlanPeriod> m_planPeriods;
};
