/*
 * Turns the scheduler's live state into the JSON the console shows, and turns the console's
 * actions into calls on the scheduler, its dispatcher and the emergency signal. today() and
 * lookAhead() read afresh on each call; changed() only tells listeners that asking again is
 * worthwhile. Actions check first and act last, and answer with an HTTP-like status and a message
 * for the user. The bell table, the emergency signal, the log, the state and the database may each
 * be null: the code then leaves that part out or refuses the action.
 */
#include "web/schedulerconsole.h"

#include "common/appstate.h"
#include "common/clock.h"
#include "common/systemlog.h"
#include "common/timeofday.h"
#include "data/database.h"
#include "playback/belltable.h"
#include "playback/playdispatcher.h"
#include "scheduler/bellscheduler.h"
#include "scheduler/bellstatus.h"
#include "scheduler/daypreview.h"
#include "scheduler/emergencysignal.h"
#include "scheduler/todaylist.h"
#include "settings/zonetable.h"

#include <QJsonArray>
#include <QTime>

SchedulerConsole::SchedulerConsole(const BellContext &context, BellScheduler *scheduler,
                                   const BellTable *bells, EmergencySignal *emergency,
                                   QObject *parent)
    : QObject(parent), m_context(context), m_scheduler(scheduler), m_bells(bells),
      m_emergency(emergency)
{
    // The scheduler must exist, since it is used without a null check here and in the other
    // methods. Several sources feed the one changed() signal, so a listener must expect it more
    // than once for a single event.
    TodayList *list = scheduler->todayList();
    connect(list, &QAbstractItemModel::dataChanged, this, &SchedulerConsole::changed);
    connect(list, &QAbstractItemModel::modelReset, this, &SchedulerConsole::changed);
    connect(scheduler->status(), &BellStatus::changed, this, &SchedulerConsole::changed);
    if (emergency)
        connect(emergency, &EmergencySignal::changed, this, &SchedulerConsole::changed);
    if (context.log)
        connect(context.log, &SystemLog::changed, this, &SchedulerConsole::changed);
}

QJsonArray SchedulerConsole::todayRows() const
{
    const TodayList *list = m_scheduler->todayList();
    QJsonArray rows;
    const TodaySchedule &schedule = m_scheduler->schedule();
    // Rows count from 1, and the list and the schedule share the index: list row 3 describes
    // Items[3]. rows() is an exclusive bound, so with Count 8 and rows() 6 the loop ends after row
    // 5.
    for (int row = 1; row <= schedule.Count && row < list->rows(); ++row) {
        QString state = QStringLiteral("pending");
        const QString status = list->status(row);
        // The first match wins. A row that is both played and missing is reported as played, and
        // "next" appears only on a row that has neither failed nor gone missing.
        if (status == TodayList::played())
            state = QStringLiteral("played");
        else if (list->isFailed(row))
            state = QStringLiteral("failed");
        else if (list->isMissing(row))
            state = QStringLiteral("missing");
        else if (status == TodayList::marker())
            state = QStringLiteral("next");
        const TodayItem &item = schedule.Items[row];
        rows.append(QJsonObject{
            {QStringLiteral("time"), item.StartTime},
            {QStringLiteral("what"), list->bellcaption(item.Target)},
            {QStringLiteral("stop"), item.StopTime},
            {QStringLiteral("volume"), item.Volume},
            {QStringLiteral("zones"), ZoneTable::displayNames(ZoneTable::splitNames(item.Zones))},
            {QStringLiteral("state"), state},
        });
    }
    return rows;
}

QJsonObject SchedulerConsole::today() const
{
    const BellStatus *status = m_scheduler->status();
    const QDateTime now = m_context.clock->now();
    const TodaySchedule &schedule = m_scheduler->schedule();
    // Stays an empty object while the scheduler is stopped or has no current start time, so the
    // key is there in either case. "signal" below follows the same rule.
    QJsonObject next;
    if (m_scheduler->isRunning() && !schedule.CurrentStartTime.isEmpty()) {
        // A start at 08:00:00 seen at 07:58:30 gives 90 seconds left. Once the start has passed
        // the number is negative, and a time that cannot be parsed gives 0.
        const QTime start = TimeOfDay::parse(schedule.CurrentStartTime);
        next = {
            {QStringLiteral("time"), schedule.CurrentStartTime},
            {QStringLiteral("what"), m_scheduler->todayList()->bellcaption(schedule.CurrentTarget)},
            {QStringLiteral("secondsLeft"), start.isValid() ? now.time().secsTo(start) : 0}};
    }
    QJsonArray bells;
    for (int n = 1; m_bells && n <= BellTable::Count; ++n)
        bells.append(m_bells->name(n));
    QJsonArray zones;
    for (const Zone &zone : ZoneTable::read(*m_context.settings).configured())
        zones.append(zone.name);
    QJsonObject signal;
    if (m_emergency && m_emergency->isActive()) {
        signal = {{QStringLiteral("name"), m_emergency->signalName()},
                  {QStringLiteral("text"), m_emergency->statusText()}};
    }
    return {
        {QStringLiteral("date"), now.date().toString(QStringLiteral("yyyy/M/d"))},
        {QStringLiteral("now"), TimeOfDay::format(now.time())},
        {QStringLiteral("plan"), m_context.state ? m_context.state->CurrentPlan : QString()},
        {QStringLiteral("state"), status->stateText()},
        {QStringLiteral("note"), status->dayNote()},
        {QStringLiteral("holiday"),
         status->holidayVisible() ? status->holidayCaption() : QString()},
        {QStringLiteral("paused"), m_scheduler->isPausedByOperator()},
        {QStringLiteral("items"), todayRows()},
        {QStringLiteral("next"), next},
        {QStringLiteral("bells"), bells},
        {QStringLiteral("zones"), zones},
        {QStringLiteral("signal"), signal},
    };
}

QString SchedulerConsole::dayLog() const
{
    return m_context.log ? m_context.log->text() : QString();
}

QJsonObject SchedulerConsole::lookAhead(const QDate &date) const
{
    const QString plan = m_context.state ? m_context.state->CurrentPlan : QString();
    // This answer has the same "summary" and "items" keys as the full one but no "reason", so a
    // reader must allow for that key being absent.
    if (plan.isEmpty() || !m_context.database)
        return {{QStringLiteral("summary"), BellStatus::noPlanText()},
                {QStringLiteral("items"), QJsonArray()}};
    const DayPreview preview = DayPreview::of(*m_context.database, plan, date);
    QJsonArray items;
    for (const ScheduleRecord &record : preview.records) {
        items.append(QJsonObject{
            {QStringLiteral("time"), record.playtime},
            {QStringLiteral("what"), m_scheduler->todayList()->bellcaption(record.playname)},
            {QStringLiteral("stop"), record.endtime.value_or(QString())},
            {QStringLiteral("volume"), record.volu},
        });
    }
    return {{QStringLiteral("summary"), preview.summary()},
            {QStringLiteral("reason"), preview.run.reason()},
            {QStringLiteral("items"), items}};
}

ConsoleBackend::Result SchedulerConsole::checkZones(const QStringList &zones) const
{
    const QStringList unknown = ZoneTable::read(*m_context.settings).unknownNames(zones);
    if (!unknown.isEmpty())
        return {404, QStringLiteral("没有这个区域：") + unknown.constFirst()};
    // A default Result stands for success here: ringBell() and startSignal() go on only when its
    // status is 200.
    return {};
}

QString SchedulerConsole::zoneText(const QStringList &zones)
{
    return zones.isEmpty()
               ? QString()
               : QStringLiteral("（区域：") + ZoneTable::displayNames(zones) + QStringLiteral("）");
}

ConsoleBackend::Result SchedulerConsole::ringBell(int number, const QStringList &zones,
                                                  const QString &source)
{
    if (!m_bells || number < 1 || number > BellTable::Count)
        return {404, QStringLiteral("没有这个铃声")};
    if (const Result zoneCheck = checkZones(zones); zoneCheck.status != 200)
        return zoneCheck;
    // Asked after the bell and the zones, so an unknown name gives 404 even while a signal holds
    // the bells. It also comes before the log line and play(), so a refused bell is not logged as
    // rung.
    if (m_scheduler->isHeld())
        return {409, QStringLiteral("紧急信号正在播放，铃声不响")};
    // arg() with three texts fills all places in one pass, so a bell name that happens to contain
    // "%1" is left as it is. Without zones the last place becomes empty.
    log(QStringLiteral("：%1 打铃：%2%3").arg(source, m_bells->name(number), zoneText(zones)));
    PlayRequest request;
    request.target = m_bells->path(number);
    request.zones = zones;
    m_scheduler->dispatcher()->play(request);
    return {200, QStringLiteral("已打铃：") + m_bells->name(number)};
}

ConsoleBackend::Result SchedulerConsole::pause(const QString &source)
{
    // pauseresume() serves both directions, so this check is what keeps a second pause from
    // resuming the bells. resume() makes the opposite check for the same reason.
    if (m_scheduler->isPausedByOperator())
        return {409, QStringLiteral("铃声已经暂停")};
    m_scheduler->pauseresume();
    log(QStringLiteral("：%1 暂停了今天的铃声").arg(source));
    return {200, QStringLiteral("已暂停")};
}

ConsoleBackend::Result SchedulerConsole::resume(const QString &source)
{
    if (!m_scheduler->isPausedByOperator())
        return {409, QStringLiteral("铃声没有暂停")};
    m_scheduler->pauseresume();
    log(QStringLiteral("：%1 恢复了今天的铃声").arg(source));
    return {200, QStringLiteral("已恢复")};
}

ConsoleBackend::Result SchedulerConsole::startSignal(SignalKind kind, bool drill,
                                                     const QStringList &zones,
                                                     const QString &source)
{
    if (!m_emergency)
        return {503, QStringLiteral("紧急信号不可用")};
    if (const Result zoneCheck = checkZones(zones); zoneCheck.status != 200)
        return zoneCheck;
    // No log line is written here or in stopSignal(); the source is handed to the emergency signal
    // instead.
    m_emergency->start(kind, drill, source, zones); // the page asked the operator already
    return {200, QStringLiteral("已发出") + EmergencySignal::signalName(kind, drill)};
}

ConsoleBackend::Result SchedulerConsole::stopSignal(const QString &source)
{
    if (!m_emergency || !m_emergency->isActive())
        return {409, QStringLiteral("没有正在播放的紧急信号")};
    m_emergency->stop(source);
    return {200, QStringLiteral("信号已停止")};
}

void SchedulerConsole::log(const QString &message)
{
    if (m_context.log)
        m_context.log->addLine(message);
}
