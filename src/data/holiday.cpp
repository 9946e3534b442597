/*
 * Reads, writes and compares month-day texts that carry no year; dayOfYear() is the one parser,
 * and covers(), shownMonthDay() and DatedHoliday all rely on it.
 */
#include "holiday.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

bool Holiday::covers(const QDate &day) const
{
    // Both ends fall in the year of day, so a last day earlier in the year than the first leaves
    // no day that fits.
    const std::optional<QDate> first = dayOfYear(startdate, day.year());
    const std::optional<QDate> last = dayOfYear(enddate, day.year());
    return first && last && *first <= day && day <= *last;
}

std::optional<QDate> Holiday::dayOfYear(const QString &monthDay, int year)
{
    // Leading zeros are accepted, as in 02月05日, but spaces or other text around the day are not.
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2})月([0-9]{1,2})日$"));
    const QRegularExpressionMatch match = form.match(monthDay);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern checks digits alone; 13月1日 or 2月30日 gets this far and is turned away by
    // isValid().
    const QDate date(year, match.captured(1).toInt(), match.captured(2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// The form is the translation's: Chinese keeps the stored form, whatever the locale.
QString Holiday::shownMonthDay(const QString &monthDay)
{
    const std::optional<QDate> day = dayOfYear(monthDay, 2000); // a leap year: 2月29日 too
    if (!day)
        return monthDay;
    return QLocale().toString(*day, QCoreApplication::translate("Holiday", "M月d日"));
}

QString Holiday::monthDayText(int month, int day)
{
    // The numbers are not checked here; an impossible day is written as given and rejected when
    // dayOfYear() reads it.
    return QStringLiteral("%1月%2日").arg(month).arg(day);
}
