#pragma once

#include "data/schedulerecord.h"
#include "scheduler/schoolcalendar.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// A look ahead at another date: what the current plan will ring that day and
// why (a holiday, an exchanged working day, or the plan's own weekday). It
// reads data.dat only and never touches today's schedule.
struct DayPreview
{
    QDate date;
    DayRun run;
    QList<ScheduleRecord> records; // empty on a holiday

    static DayPreview of(const Database &database, const QString &plan, const QDate &date);

    // "2026/9/27 星期日  调休：按星期一的计划  8项".
    QString summary() const;
};
