#pragma once

#include "data/datedholiday.h"
#include "data/exchangedday.h"
#include "data/holiday.h"

#include <QDate>
#include <QList>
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

    // "节假日：国庆", "调休：按星期一的计划", "按星期一的计划".
    QString reason() const;
};

// The school calendar: the recurring holiday periods (as stored, without a
// year), the holiday periods of one year and the exchanged working days. A
// holiday wins over an exchanged day (recurring periods first, in stored
// order, then the dated ones by first day); an exchanged day wins over the
// date's own weekday, a weekend too.
class SchoolCalendar final
{
public:
    SchoolCalendar() = default;
    SchoolCalendar(const QList<Holiday> &periods, const QList<DatedHoliday> &dated,
                   const QList<ExchangedDay> &exchanged);
    // The calendar as data.dat holds it now. *ok false: it could not be read
    // just now (the file is busy or unusable).
    static SchoolCalendar read(const Database &database, bool *ok = nullptr);

    DayRun dayOf(const QDate &date) const;
    // The name of the first period covering date, or "".
    QString holidayOn(const QDate &date) const;
    std::optional<ExchangedDay> exchangedOn(const QDate &date) const;

    // Weekday number of a date: 1 = Sunday .. 7 = Saturday.
    static int weekdayNumber(const QDate &date);

private:
    QList<Holiday> m_periods;
    QList<DatedHoliday> m_dated;
    QList<ExchangedDay> m_exchanged;
};
