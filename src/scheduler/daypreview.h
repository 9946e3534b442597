#pragma once

#include "data/schedulerecord.h"
#include "scheduler/schoolcalendar.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// A look ahead at another date: what the plan of that day (the current plan,
// or the plan a period names) will ring and why (a holiday, an exchanged working day, or the plan's
// own weekday). It reads data.dat only and never touches today's schedule.
struct DayPreview
{
    QDate date;
    DayRun run;
    QString plan;                  // the plan of the date: a period's, or the current plan
    QList<ScheduleRecord> records; // empty on a holiday

    static DayPreview of(const Database &database, const QString &plan, const QDate &date);

    // "2026/9/27 星期日  调休上班，按星期一的计划  8项".
    QString summary() const;
};
