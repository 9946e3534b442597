/*
 * Finds when to switch the PC on by walking forward one day at a time from tomorrow until a day
 * has a bell whose wake time still lies ahead. forPlan reads the calendar and passes next a
 * callback that looks up a weekday's earliest record in the database. A plan that is not armed
 * carries a reason instead of times.
 */
#include "wakeplanner.h"

#include "common/timeofday.h"
#include "data/database.h"

#include <array>

WakePlanner::Plan WakePlanner::next(const QDateTime &now, int leadMinutes,
                                    const SchoolCalendar &calendar, const FirstBell &firstBell)
{
    // The outer optional tells whether a weekday was asked for yet, the inner one whether it has a
    // bell, so a weekday without bells is not asked again either. Slot 0 stays unused.
    std::array<std::optional<std::optional<QTime>>, 8> byWeekday; // read once each
    for (int ahead = 1; ahead <= DaysSearched; ++ahead) {
        const QDate date = now.date().addDays(ahead);
        const DayRun run = calendar.dayOf(date);
        // The range check also keeps the index into byWeekday within its 8 slots.
        if (run.kind == DayRun::Kind::Holiday || run.weekday < 1 || run.weekday > 7)
            continue;
        auto &first = byWeekday[run.weekday];
        if (!first)
            first = firstBell(run.weekday);
        if (!*first)
            continue;
        Plan plan;
        plan.firstBell = QDateTime(date, **first);
        plan.at = plan.firstBell.addSecs(-60LL * leadMinutes);
        // A lead that reaches back over midnight can already be past: at 23:50, a bell at 0:00
        // with a lead of 15 gives 23:45, so the search goes on to a later day.
        if (plan.at <= now)
            continue;
        plan.armed = true;
        return plan;
    }
    Plan none;
    none.reason = QString::fromUtf8(QT_TRANSLATE_NOOP("WakePlanner", "一年之内没有要打铃的日子"));
    return none;
}

WakePlanner::Plan WakePlanner::forPlan(const Database &database, const QString &plan,
                                       const QDateTime &now, int leadMinutes)
{
    bool ok = true;
    const SchoolCalendar calendar = SchoolCalendar::read(database, &ok);
    if (!ok) {
        Plan unread;
        unread.reason = QString::fromUtf8(QT_TRANSLATE_NOOP("WakePlanner", "无法读取数据文件"));
        return unread;
    }
    return next(now, leadMinutes, calendar, [&](int weekday) -> std::optional<QTime> {
        std::optional<QTime> earliest;
        for (const ScheduleRecord &record : database.weekdayRecords(plan, weekday)) {
            const int seconds = TimeOfDay::secondsOf(record.playtime);
            if (seconds < 0)
                continue;
            const QTime time = QTime(0, 0).addSecs(seconds);
            // Every record is compared, so their order does not matter.
            if (!earliest || time < *earliest)
                earliest = time;
        }
        return earliest;
    });
}

QString WakePlanner::armedText(const QDateTime &at)
{
    return QStringLiteral("下次自动开机：") + at.toString(QStringLiteral("yyyy年M月d日 H:mm"));
}
