#pragma once

#include "datedholiday.h"
#include "exchangedday.h"

#include <QByteArray>
#include <QDate>
#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>

// An iCalendar (.ics) file read into the school calendar, the way calendar
// applications read the holiday feeds they subscribe to.
//
// Every all-day event is a day off (a holiday period of one year) or a working
// day (exchanged days, one for each of its days). A working day is recognised,
// first to last, by X-APPLE-SPECIAL-DAY (ALTERNATE-WORKDAY; WORK-HOLIDAY is a
// day off), by a marker in its title ("(班)", "（班）", "上班", "补班"; "(休)",
// "（休）" for a day off) and by its CATEGORIES (WORKDAY, 上班, 补班;
// HOLIDAY, 放假). An event marked both ways, and a working day inside a
// holiday period of the same file, is a conflict the operator decides.
// The weekday a working day follows is X-ZORVANE-FOLLOWS (MO .. SU) or a text
// such as "按星期五课表" / "按周五" in its title or description; without one the
// operator's choice decides (see Event::weekday).
//
// Properties, parameters and lines the reader does not know are passed over
// and counted; an event whose days make no sense is passed over and listed;
// events with a time of day and repeating events are passed over and counted.
// A file that is not a calendar, is cut off, binary or too large is refused
// as a whole, naming the line and what is wrong with it: the result then holds
// nothing. Reading is linear in the file's size and bounded in time.
class CalendarFile final
{
public:
    struct Event
    {
        enum class Kind { Holiday, Workday };
        Kind kind = Kind::Holiday;
        QString name; // the title, as written (cut to 8 characters on storing)
        QDate first;
        QDate last;
        int line = 0;        // the line of its BEGIN:VEVENT
        int weekday = 0;     // a working day's weekday as the event names it; 0: none
        QString weekdayFrom; // where it names it: "X-ZORVANE-FOLLOWS", "标题", "说明"
        QString conflict;    // why the operator must decide; empty when clear

        // The holiday periods this day off is stored as (one, or two when its
        // month-day texts alone would read as a shorter period).
        QList<DatedHoliday> holidays() const;
        QList<ExchangedDay> workdays(int followed) const;
        int days() const { return int(first.daysTo(last)) + 1; }
    };

    struct Contents
    {
        bool ok = false;
        QString error; // why the file was refused, for the operator
        QList<Event> events;
        int passedOver = 0;   // events with a time of day or repeating
        int unknownLines = 0; // lines passed over as not understood
        QStringList unknown;  // the first of them: "第 3 行：FOO:bar"
        QStringList skipped; // events that make no sense: "第 12 行“坏日子”：日期无效"

        // Every event free of conflict, a working day following the weekday
        // it names or Monday.
        QList<DatedHoliday> holidays() const;
        QList<ExchangedDay> workdays() const;
        // "跳过 1 行无法识别的内容", or "" when none was.
        QString unknownText() const;
    };

    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;
    static constexpr int MaxEvents = 5000;   // a school year has a few dozen
    static constexpr int MaxWorkdays = 3660; // days of all working-day events
    static constexpr int MaxEventDays = 366;
    static constexpr int NamedUnknownLines = 20;
    static constexpr int TimeLimitMs = 30000;

    static Contents read(const QString &path);
    static Contents parse(const QByteArray &text,
                          QDeadlineTimer deadline = QDeadlineTimer(TimeLimitMs));
};
