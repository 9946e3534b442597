#pragma once

#include "datedholiday.h"
#include "exchangedday.h"

#include <QByteArray>
#include <QList>
#include <QString>

// An iCalendar (.ics) file read into the school calendar, through libical.
//
// Every all-day event becomes a holiday period of one year: its SUMMARY is
// the name (cut to 8 characters), DTSTART the first day and the day before
// DTEND the last (a period may run across New Year). An all-day event marked
// as a working day becomes exchanged days instead, one for each of its days:
// it carries the category WORKDAY or 上班 (CATEGORIES), and the weekday whose
// records it follows in X-ZORVANE-FOLLOWS, as an iCalendar day (MO, TU, WE,
// TH, FR, SA, SU); without that property it follows Monday. Events with a
// time of day and repeating events are passed over and counted.
//
// A file that is not a well-formed calendar is refused as a whole: the result
// then holds nothing.
class CalendarFile final
{
public:
    struct Contents
    {
        bool ok = false;
        QString error; // why the file was refused, for the operator
        QList<DatedHoliday> holidays;
        QList<ExchangedDay> workdays;
        int passedOver = 0; // events that are neither
    };

    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;

    static Contents read(const QString &path);
    static Contents parse(const QByteArray &text);
};
