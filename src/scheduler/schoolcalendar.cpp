/*
 * Decides for a date whether it rings, with which weekday's records and under which plan, and
 * words the reason. read() gathers the rows of several tables into one calendar and labels those
 * that came from an import or a subscription; the queries then work on these lists without going
 * back to the database. dayOf() combines the single lookups into a DayRun, and why() and reason()
 * turn that into text.
 */
#include "schoolcalendar.h"

#include "data/database.h"

#include <QCoreApplication>

namespace {

// The separator is added only together with a source, so a row without one gets no trailing comma.
QString withSource(const QString &text, const QString &source)
{
    return source.isEmpty() ? text : text + QCoreApplication::translate("DayRun", "，") + source;
}

} // namespace

QString DayRun::why() const
{
    // A holiday returns at once: dayOf() fills in the plan period here too, but on a silent day it
    // is not mentioned.
    if (kind == Kind::Holiday) {
        if (!datedHoliday)
            return QCoreApplication::translate("DayRun", "每年的节假日：%1").arg(holiday);
        return QCoreApplication::translate("DayRun", "%1（%2）")
            .arg(holiday, withSource(datedHoliday->shownDaysText(), datedHoliday->source));
    }
    QStringList parts;
    if (kind == Kind::Exchanged) {
        QString text = QCoreApplication::translate("DayRun", "调休上班，按%1的计划")
                           .arg(ExchangedDay::shownWeekdayName(weekday));
        if (exchanged && !exchanged->source.isEmpty())
            text += QCoreApplication::translate("DayRun", "（%1）").arg(exchanged->source);
        parts << text;
    }
    // Independent of kind: on an ordinary weekday this is the only part, on an exchanged day the
    // second.
    if (period)
        parts << QCoreApplication::translate("DayRun", "%1（%2）")
                     .arg(period->plan, period->shownDaysText());
    // Joining no parts gives an empty string, which is how reason() recognises an ordinary day.
    return parts.join(QCoreApplication::translate("DayRun", "；"));
}

QString DayRun::reason() const
{
    const QString text = why();
    if (!text.isEmpty())
        return text;
    return QCoreApplication::translate("DayRun", "按%1的计划")
        .arg(ExchangedDay::shownWeekdayName(weekday));
}

SchoolCalendar::SchoolCalendar(const QList<Holiday> &periods, const QList<DatedHoliday> &dated,
                               const QList<ExchangedDay> &exchanged,
                               const QList<PlanPeriod> &planPeriods)
    : m_periods(periods), m_dated(dated), m_exchanged(exchanged), m_planPeriods(planPeriods)
{}

SchoolCalendar SchoolCalendar::read(const Database &database, bool *ok)
{
    // One flag per table, since an empty list alone does not tell a failed read from a table
    // without rows.
    bool periodsRead = false;
    bool datedRead = false;
    bool exchangedRead = false;
    bool plansRead = false;
    SchoolCalendar calendar(database.holidaysInStoredOrder(&periodsRead),
                            database.calendar().datedHolidays(&datedRead),
                            database.calendar().exchangedDays(&exchangedRead),
                            database.periods().planPeriods(&plansRead));
    bool importsRead = false;
    calendar.markImported(database.calendar().importedCalendarKeys(&importsRead));
    bool subscribedRead = false;
    // Must follow markImported(): a row found in both sets then shows the subscription as its
    // source.
    calendar.markSubscribed(database.subscribedDays().standing(&subscribedRead));
    // One failed read makes this false, yet the calendar is returned all the same, so a caller
    // that needs complete data has to pass ok and test it.
    if (ok)
        *ok =
            periodsRead && datedRead && exchangedRead && plansRead && importsRead && subscribedRead;
    return calendar;
}

void SchoolCalendar::markImported(const QSet<QString> &keys)
{
    const QString imported = QCoreApplication::translate("DayRun", "导入");
    for (DatedHoliday &holiday : m_dated) {
        if (keys.contains(CalendarTables::importedKey(holiday)))
            holiday.source = imported;
    }
    for (ExchangedDay &day : m_exchanged) {
        if (keys.contains(CalendarTables::importedKey(day)))
            day.source = imported;
    }
}

void SchoolCalendar::markSubscribed(const QHash<QString, QString> &sources)
{
    // value() gives an empty string for an unknown key, so both loops test contains() before they
    // call this.
    const auto sourceOf = [&sources](const QString &key) {
        return QCoreApplication::translate("DayRun", "订阅：%1").arg(sources.value(key));
    };
    for (DatedHoliday &holiday : m_dated) {
        if (const QString key = CalendarTables::importedKey(holiday); sources.contains(key))
            holiday.source = sourceOf(key);
    }
    for (ExchangedDay &day : m_exchanged) {
        if (const QString key = CalendarTables::importedKey(day); sources.contains(key))
            day.source = sourceOf(key);
    }
}

int SchoolCalendar::weekdayNumber(const QDate &date)
{
    // Sunday is 7 % 7 + 1 = 1, Monday 1 % 7 + 1 = 2 and Saturday 6 % 7 + 1 = 7.
    return date.dayOfWeek() % 7 + 1; // Qt counts Monday = 1 .. Sunday = 7
}

QString SchoolCalendar::holidayOn(const QDate &date) const
{
    // The search order must match datedHolidayOn(); otherwise dayOf() could pair the name of one
    // holiday with the row of another.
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

std::optional<DatedHoliday> SchoolCalendar::datedHolidayOn(const QDate &date) const
{
    for (const Holiday &period : m_periods) {
        // A recurring period has already decided this date, so no dated row may be given as the
        // reason even if one covers it too.
        if (period.covers(date))
            return std::nullopt;
    }
    for (const DatedHoliday &period : m_dated) {
        if (period.covers(date))
            return period;
    }
    return std::nullopt;
}

std::optional<ExchangedDay> SchoolCalendar::exchangedOn(const QDate &date) const
{
    for (const ExchangedDay &day : m_exchanged) {
        // An invalid row is passed over, so a later valid row for the same date can still be
        // found.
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
        // A period replaces the chosen one if it is dated and the chosen one recurs, or if both
        // are of the same sort and it is strictly shorter. With a dated one of 14 days, a
        // recurring one of 3 and a dated one of 5, in that order, the first is taken, the second
        // passed over and the third wins. Equal lengths keep the earlier row.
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
    // Starts as the date's own weekday and is overridden below. The plan period is looked up
    // whatever the kind turns out to be.
    DayRun run{DayRun::Kind::Plan, weekdayNumber(date), QString(), planPeriodOn(date)};
    if (const QString name = holidayOn(date); !name.isEmpty()) {
        run.kind = DayRun::Kind::Holiday;
        run.weekday = 0;
        run.holiday = name;
        run.datedHoliday = datedHolidayOn(date);
    } else if (const std::optional<ExchangedDay> day = exchangedOn(date)) {
        // Reached only when no holiday was found. The row's weekday replaces the date's own: a
        // Saturday (7) exchanged for a Monday runs 2.
        run.kind = DayRun::Kind::Exchanged;
        run.weekday = day->weekday;
        run.exchanged = day;
    }
    return run;
}
