/*
 * Answers which days a period covers, how long it is and how it reads as text. A dated period is
 * turned into a DatedHoliday, whose rules then decide. A recurring one is worked out here from its
 * month-day texts alone, without a year.
 */
#include "planperiod.h"

#include "datedholiday.h"
#include "holiday.h"

#include <QCoreApplication>

namespace {

// Month and day as one number (10月1日 -> 1001); 0 when the text names no
// day of a leap year.
int monthDay(const QString &text)
{
    // 2000 is a leap year, so 2月29日 is accepted for a recurring period.
    const std::optional<QDate> day = Holiday::dayOfYear(text, 2000);
    return day ? day->month() * 100 + day->day() : 0;
}

DatedHoliday asDated(const PlanPeriod &period)
{
    return {period.plan, period.year, period.startdate, period.enddate};
}

} // namespace

bool PlanPeriod::covers(const QDate &day) const
{
    if (!day.isValid())
        return false;
    if (!recurs())
        return asDated(*this).covers(day);
    const int first = monthDay(startdate);
    const int last = monthDay(enddate);
    // A text that names no day makes the period cover nothing; without this check a first day of 0
    // would match from New Year on.
    if (first == 0 || last == 0)
        return false;
    const int today = day.month() * 100 + day.day();
    if (first <= last)
        return first <= today && today <= last;
    // 10月1日 - 4月30日 gives 1001 and 430: January 15 (115) is covered as 115 <= 430, June 1 (601)
    // meets neither condition.
    return today >= first || today <= last; // runs across New Year
}

bool PlanPeriod::isValid() const
{
    if (plan.isEmpty())
        return false;
    if (!recurs())
        return year > 0 && asDated(*this).isValid();
    return monthDay(startdate) != 0 && monthDay(enddate) != 0;
}

int PlanPeriod::length() const
{
    if (!recurs()) {
        const DatedHoliday dated = asDated(*this);
        const std::optional<QDate> first = dated.firstDay();
        const std::optional<QDate> last = dated.lastDay();
        return first && last ? int(first->daysTo(*last)) + 1 : 0;
    }
    const std::optional<QDate> first = Holiday::dayOfYear(startdate, 2001);
    const std::optional<QDate> last = Holiday::dayOfYear(enddate, 2001);
    if (!first || !last)
        return 366; // 2月29日: longer than any period that names real days
    const int days = int(first->daysTo(*last));
    // 10月1日 to 4月30日 within 2001 is -154 days; adding 365 gives 211, and counting both ends 212. A
    // period of a single day gives 1.
    return (days < 0 ? days + 365 : days) + 1;
}

QString PlanPeriod::daysText() const
{
    if (!recurs())
        return asDated(*this).daysText();
    return QStringLiteral("每年%1 - %2").arg(startdate, enddate);
}

QString PlanPeriod::shownDaysText() const
{
    if (!recurs())
        return asDated(*this).shownDaysText();
    return QCoreApplication::translate("PlanPeriod", "每年%1 - %2")
        .arg(Holiday::shownMonthDay(startdate), Holiday::shownMonthDay(enddate));
}

bool operator==(const PlanPeriod &a, const PlanPeriod &b)
{
    return a.plan == b.plan && a.year == b.year && a.startdate == b.startdate &&
           a.enddate == b.enddate;
}
