#pragma once

#include <QDate>
#include <QString>

#include <optional>

// A holiday period of one year (a row of table `datedholiday`): the days are
// month-day texts as in `holiday` ("10月1日"), and year is the year of the
// first day. A last day earlier in the year than the first lies in the next
// year, so a dated period may run across New Year (2026年12月31日 to 1月2日).
struct DatedHoliday
{
    QString honame;
    int year = 0;
    QString startdate;
    QString enddate;
    // Where it came from, for the reason a day shows: "" entered by hand,
    // "导入" from a calendar file. Not stored with the period.
    QString source = QString();

    // The first and last day as dates; none when a text names no day.
    std::optional<QDate> firstDay() const;
    std::optional<QDate> lastDay() const;
    bool covers(const QDate &day) const;
    // A period of real days, at most a year long.
    bool isValid() const;

    // The period from first to last (both days included).
    static DatedHoliday between(const QString &name, const QDate &first, const QDate &last);
    // "2026年10月1日 - 10月7日", "2026年12月31日 - 2027年1月2日".
    QString daysText() const;
    // daysText() in the chosen language, for the windows (the log keeps daysText()).
    QString shownDaysText() const;
};

bool operator==(const DatedHoliday &a, const DatedHoliday &b);
