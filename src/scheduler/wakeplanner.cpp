#include "wakeplanner.h"

#include "common/timeofday.h"
#include "data/database.h"

#include <QHash>

WakePlanner::Plan WakePlanner::next(const QDateTime &now, int leadMinutes,
                                    const SchoolCalendar &calendar, const FirstBell &firstBell,
                                    const QString &currentPlan)
{
    QHash<QString, std::optional<QTime>> read; // each plan's weekday read once
    for (int ahead = 1; ahead <= DaysSearched; ++ahead) {
        const QDate date = now.date().addDays(ahead);
        const DayRun run = calendar.dayOf(date);
        if (run.kind == DayRun::Kind::Holiday || run.weekday < 1 || run.weekday > 7)
            continue;
        const QString dayPlan = calendar.planOn(date, currentPlan);
        const QString key = dayPlan + QLatin1Char('\n') + QString::number(run.weekday);
        if (!read.contains(key))
            read.insert(key, firstBell(dayPlan, run.weekday));
        const std::optional<QTime> first = read.value(key);
        if (!first)
            continue;
        Plan plan;
        plan.firstBell = QDateTime(date, *first);
        plan.at = plan.firstBell.addSecs(-60LL * leadMinutes);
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
    const auto firstBell = [&](const QString &dayPlan, int weekday) -> std::optional<QTime> {
        std::optional<QTime> earliest;
        for (const ScheduleRecord &record : database.weekdayRecords(dayPlan, weekday)) {
            const int seconds = TimeOfDay::secondsOf(record.playtime);
            if (seconds < 0)
                continue;
            const QTime time = QTime(0, 0).addSecs(seconds);
            if (!earliest || time < *earliest)
                earliest = time;
        }
        return earliest;
    };
    return next(now, leadMinutes, calendar, firstBell, plan);
}

QString WakePlanner::armedText(const QDateTime &at)
{
    return QStringLiteral("下次自动开机：") + at.toString(QStringLiteral("yyyy年M月d日 H:mm"));
}
