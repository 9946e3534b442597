#pragma once

#include "scheduler/schoolcalendar.h"

#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

class Database;

// When the PC is to switch itself on again: a set time before the first bell
// of the next day that rings. The school calendar decides each day (holidays
// silent, exchanged working days ringing another weekday's records, a
// weekend without records skipped like any day without records).
class WakePlanner final
{
public:
    static constexpr int DefaultLeadMinutes = 15;
    static constexpr int DaysSearched = 366;

    struct Plan
    {
        bool armed = false;
        QDateTime at;        // the wake time, local
        QDateTime firstBell; // the bell it wakes for
        QString reason;      // why nothing is armed
    };

    // The earliest start time of a plan's records of a weekday, none when it has none.
    using FirstBell = std::function<std::optional<QTime>(const QString &plan, int weekday)>;

    // The first day after now's date that rings: each day rings the plan the
    // calendar names for it, else currentPlan.
    static Plan next(const QDateTime &now, int leadMinutes, const SchoolCalendar &calendar,
                     const FirstBell &firstBell, const QString &currentPlan = QString());
    // The same for a plan of data.dat.
    static Plan forPlan(const Database &database, const QString &plan, const QDateTime &now,
                        int leadMinutes);

    // "下次自动开机：2026年12月17日 7:35".
    static QString armedText(const QDateTime &at);
};
