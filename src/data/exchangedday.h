#pragma once

#include <QDate>
#include <QString>

// An exchanged working day (a row of table `workday`): on date the school
// works and follows the records of weekday (1 = Sunday .. 7 = Saturday), as
// when a Sunday takes the place of a Monday given off.
struct ExchangedDay
{
    QDate date;
    int weekday = 0;

    bool isValid() const { return date.isValid() && weekday >= 1 && weekday <= 7; }
    // "2026-09-27", the stored form of date.
    static QString dateText(const QDate &date);
    static QDate dateFrom(const QString &text);
    // "星期一" .. "星期天" for 2 .. 1, as the weekday switch names them.
    static QString weekdayName(int weekday);
    // The same in the language of the windows.
    static QString shownWeekdayName(int weekday);
};

bool operator==(const ExchangedDay &a, const ExchangedDay &b);
