#pragma once

#include <QDate>
#include <QString>

#include <optional>

// One holiday period (a row of table `holiday`). The days are month-day texts
// without a year ("10月1日"); a period recurs every year.
struct Holiday
{
    QString honame;
    QString startdate;
    QString enddate;

    // True when day lies in the period, both ends taken as days of day's year.
    // A text that names no day of that year (2月29日 in a common year) covers nothing.
    bool covers(const QDate &day) const;

    // "10月1日" as a day of year; none when the text is not of that form or
    // the day does not exist in that year.
    static std::optional<QDate> dayOfYear(const QString &monthDay, int year);
    // (10, 1) -> "10月1日", no leading zeros.
    static QString monthDayText(int month, int day);
    // A stored month-day ("10月1日") as the windows show it in the chosen
    // language ("1 Oct" in English); a text of another form as it is.
    static QString shownMonthDay(const QString &monthDay);
};
