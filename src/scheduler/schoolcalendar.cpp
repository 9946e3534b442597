#include "schoolcalendar.h"

#include "data/database.h"

#include <QCoreApplication>

QString DayRun::reason() const
{
    switch (kind) {
    case Kind::Holiday:
        return QCoreApplication::translate("DayRun", "节假日：%1").arg(holiday);
    case Kind::Exchanged:
        return QCoreApplication::translate("DayRun", "调休：按%1的计划")
            .arg(ExchangedDay::shownWeekdayName(weekday));
    case Kind::Plan:
        break;
    }
    return QCoreApplication::translate("DayRun", "按%1的计划")
        .arg(ExchangedDay::shownWeekdayName(weekday));
}

SchoolCalendar::SchoolCalendar(const QList<Holiday> &periods, const QList<DatedHoliday> &dated,
                               const QList<ExchangedDay> &exchanged)
    : m_periods(periods), m_dated(dated), m_exchanged(exchanged)
{}

SchoolCalendar SchoolCalendar::read(const Database &database, bool *ok)
{
    bool periodsRead = false;
    bool datedRead = false;
    bool exchangedRead = false;
    SchoolCalendar calendar(database.holidaysInStoredOrder(&periodsRead),
                            database.datedHolidays(&datedRead),
                            database.exchangedDays(&exchangedRead));
    if (ok)
        *ok = periodsRead && datedRead && exchangedRead;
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

DayRun SchoolCalendar::dayOf(const QDate &date) const
{
    if (const QString name = holidayOn(date); !name.isEmpty())
        return {DayRun::Kind::Holiday, 0, name};
    if (const std::optional<ExchangedDay> day = exchangedOn(date))
        return {DayRun::Kind::Exchanged, day->weekday, QString()};
    return {DayRun::Kind::Plan, weekdayNumber(date), QString()};
}
