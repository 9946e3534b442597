/*
 * Turns a period stored as a year and two month-day texts into real dates, and dates back into
 * such a period or into text. firstDay() and lastDay() parse through Holiday::dayOfYear() on each
 * call, and the other methods that need dates ask them. The rule for running across New Year
 * therefore lives in lastDay() alone.
 */
#include "datedholiday.h"

#include "holiday.h"

#include <QCoreApplication>

std::optional<QDate> DatedHoliday::firstDay() const
{
    return Holiday::dayOfYear(startdate, year);
}

std::optional<QDate> DatedHoliday::lastDay() const
{
    const std::optional<QDate> first = firstDay();
    // In a leap year every month-day text names a day, so the two compare.
    const std::optional<QDate> end = Holiday::dayOfYear(enddate, 2000);
    if (!first || !end)
        return std::nullopt;
    // For 2026, 12月31日 to 1月2日: 2000-01-02 is before 2000-12-31, so the end becomes 2027-01-02.
    // Equal texts are not earlier and give a period of one day.
    const bool nextYear = *end < QDate(2000, first->month(), first->day());
    // Parsed again in its real year, so 2月29日 gives no day when that year is a common one.
    return Holiday::dayOfYear(enddate, nextYear ? year + 1 : year);
}

bool DatedHoliday::covers(const QDate &day) const
{
    const std::optional<QDate> first = firstDay();
    const std::optional<QDate> last = lastDay();
    return first && last && *first <= day && day <= *last;
}

bool DatedHoliday::isValid() const
{
    const std::optional<QDate> first = firstDay();
    const std::optional<QDate> last = lastDay();
    // The longest period that can come out is 365 days apart, as from 2027-03-01 to 2028-02-29,
    // and it passes.
    return first && last && first->daysTo(*last) < 366;
}

DatedHoliday DatedHoliday::between(const QString &name, const QDate &first, const QDate &last)
{
    // The year of last is dropped and worked out again by lastDay(), so last must come less than a
    // year after first: 2026-10-01 to 2028-10-07 would read back as ending on 2026-10-07.
    return {name, first.year(), Holiday::monthDayText(first.month(), first.day()),
            Holiday::monthDayText(last.month(), last.day())};
}

QString DatedHoliday::daysText() const
{
    const std::optional<QDate> last = lastDay();
    // The end shows its year just when it differs from the first. If no last day can be worked
    // out, the stored text appears as it is.
    const QString end = last && last->year() != year
                            ? QStringLiteral("%1年%2").arg(last->year()).arg(enddate)
                            : enddate;
    return QStringLiteral("%1年%2 - %3").arg(year).arg(startdate, end);
}

QString DatedHoliday::shownDaysText() const
{
    const std::optional<QDate> last = lastDay();
    const QString end = last && last->year() != year
                            ? QCoreApplication::translate("DatedHoliday", "%1年%2")
                                  .arg(last->year())
                                  .arg(Holiday::shownMonthDay(enddate))
                            : Holiday::shownMonthDay(enddate);
    return QCoreApplication::translate("DatedHoliday", "%1年%2 - %3")
        .arg(year)
        .arg(Holiday::shownMonthDay(startdate), end);
}

bool operator==(const DatedHoliday &a, const DatedHoliday &b)
{
    // source is left out, so the same period entered by hand and imported from a file compares
    // equal.
    return a.honame == b.honame && a.year == b.year && a.startdate == b.startdate &&
           a.enddate == b.enddate;
}
