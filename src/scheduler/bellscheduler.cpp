#include "bellscheduler.h"

#include "common/appstate.h"
#include "common/clock.h"
#include "common/prompter.h"
#include "common/systemlog.h"
#include "common/tickphase.h"
#include "common/timeofday.h"
#include "common/timer.h"
#include "data/database.h"
#include "playback/belltable.h"
#include "playback/playdispatcher.h"
#include "scheduler/bellstatus.h"
#include "scheduler/missingtargets.h"
#include "scheduler/schoolcalendar.h"
#include "scheduler/todaylist.h"
#include "scheduler/zonelead.h"
#include "settings/inifile.h"
#include "settings/zonetable.h"
#include "system/soundoutputs.h"

#include <QCoreApplication>

namespace {

constexpr int FirstTickAfterBuild = 100;
constexpr int LongestSleep = 10000;
constexpr int MillisecondsPerSecondLeft = 200; // a fifth of the time left
constexpr int AfterPlay = 1200;                // the next tick falls in a later second
constexpr int AfterMiss = 200;
constexpr int ScheduleClockPeriod = 200; // every interval of the clock is a multiple of it
// A retry asks the file without waiting first, so it may come often: a bell
// due soon after the other program lets go still rings in its second.
constexpr int DataRetryInterval = 2000;

} // namespace

BellScheduler::BellScheduler(const BellContext &context, const BellTable *bells, QObject *parent)
    : QObject(parent), m_context(context), m_bells(bells), m_todayList(new TodayList(bells, this)),
      m_status(new BellStatus(this)), m_scheduleClock(context.clock->createTimer(this)),
      m_dataRetry(context.clock->createTimer(this)),
      m_dispatcher(new PlayDispatcher(context, bells, this))
{
    m_dispatcher->setItemCount([this] { return int(m_schedule.Count); });
    m_outputProblem = &SoundOutputs::problem;
    connect(m_dispatcher, &PlayDispatcher::itemPlayed, this, [this](int position) {
        m_todayList->setStatus(position, TodayList::played());
        m_lastPlayedKey = markKey(position);
        rememberMark(m_lastPlayedKey, TodayList::played());
    });
    connect(m_dispatcher, &PlayDispatcher::itemFailed, this, &BellScheduler::onItemFailed);
    m_scheduleClock->setObjectName(QStringLiteral("Timer2"));
    connect(m_scheduleClock, &Timer::timeout, this, &BellScheduler::onScheduleTick);
    m_zoneLead = new ZoneLead(
        *context.clock, m_dispatcher,
        [this](const QString &key) {
            return isRunning() && !m_held && !m_schedule.CurrentStartTime.isEmpty() &&
                   aheadKey() == key;
        },
        this);
    m_dataRetry->setObjectName(QStringLiteral("dataRetry"));
    connect(m_dataRetry, &Timer::timeout, this, &BellScheduler::onDataRetry);
}

BellScheduler::~BellScheduler() = default;

bool BellScheduler::isRunning() const
{
    return m_scheduleClock->isRunning();
}

bool BellScheduler::isPausedByOperator() const
{
    return m_status->isPaused();
}

void BellScheduler::setHeld(bool held)
{
    m_held = held;
    m_dispatcher->setHeld(held);
    prepareDueItem();
}

bool BellScheduler::recordsChanged(const QString &plan)
{
    if (plan.isEmpty() || isPausedByOperator())
        return false;
    if (plan != m_dayPlan && plan != m_context.state->CurrentPlan)
        return false;
    loadtoday(0);
    return true;
}

bool BellScheduler::isWaitingForData() const
{
    return m_dataRetry->isRunning();
}

int BellScheduler::weekdayNumber(const QDate &date)
{
    return date.dayOfWeek() % 7 + 1; // Qt counts Monday = 1 .. Sunday = 7
}

void BellScheduler::dateChanged()
{
    m_context.log->clear();
    m_toldNothingToCome.clear();
    m_dataRetry->setInterval(0); // the emptied log gets the waiting line again
    loadtoday(0);
}

void BellScheduler::loadtoday(int weekday)
{
    AppState &state = *m_context.state;
    state.CurrentPlan =
        m_context.settings->readini(QStringLiteral("当前计划"), QStringLiteral("name"), QString());
    const bool endsPause = m_status->isPaused();
    m_status->showRunning();
    if (endsPause) {
        // The tray says so too, whichever rebuild ended the pause.
        m_status->setTrayTip(BellStatus::runningTip());
        m_status->refreshTrayIcon();
    }
    m_todayList->reset();
    m_dispatcher->setZones(ZoneTable::read(*m_context.settings));
    m_todayList->setZonesShown(m_dispatcher->zones().isConfigured());

    bool read = false;
    const SchoolCalendar calendar = SchoolCalendar::read(*m_context.database, &read);
    const QDate date = m_context.clock->currentDate();
    const DayRun today = calendar.dayOf(date);
    if (!read && m_context.database->isBusy()) {
        m_status->setPlanName(state.CurrentPlan);
        waitForData(weekday);
        return;
    }
    showDayPlan(calendar.planOn(date, state.CurrentPlan), today);
    // A weekday switch by hand replaces an exchanged day: its reason goes.
    DayRun shown = today;
    if (weekday >= 1 && shown.kind == DayRun::Kind::Exchanged) {
        shown.kind = DayRun::Kind::Plan;
        shown.exchanged.reset();
    }
    // On a holiday the holiday's tool tip says why.
    m_status->setDayReason(today.kind == DayRun::Kind::Holiday ? QString() : shown.why());
    if (today.kind == DayRun::Kind::Holiday) {
        m_dataRetry->setInterval(0);
        m_status->showHoliday(today.holiday, today.why());
        // Label1 shows the holiday's name: the note needs no reason of its own.
        tellNothingToCome(BellStatus::emptyDay(), Phrase(), Phrase::plain(today.holiday));
        warnMissing();
        endplan();
        return;
    }
    m_status->hideHoliday();
    m_schedule.Count = 0;

    // An exchanged working day runs as a weekday switch of its own; a switch
    // by hand (weekday 1 .. 7) still goes first.
    const int n = weekday >= 1 ? weekday : today.weekday;
    if (weekday < 1 && today.kind == DayRun::Kind::Exchanged)
        m_status->showExchanged(ExchangedDay::shownWeekdayName(n));
    if (!readItems(n)) {
        waitForData(weekday);
        return;
    }
    m_dataRetry->setInterval(0);
    if (m_schedule.Count == 0) {
        tellEmptyDay(n);
        warnMissing();
        endplan();
        return;
    }
    if (!findFirstPending()) {
        m_schedule.Pos = m_schedule.Count + 1;
        m_todayList->showtoday(m_schedule);
        tellNothingToCome(BellStatus::dayOver());
        warnMissing();
        restoreMarks();
        endplan();
        return;
    }
    tellNothingToCome(Phrase());
    runScheduleClock(FirstTickAfterBuild);
    prepareDueItem();
    m_todayList->showtoday(m_schedule);
    warnMissing();
    restoreMarks();
}

// The plan of the day is chosen before the weekday, holiday and exchanged-day
// rules apply to it. A plan that a period names is said in the log once a
// day and in the tray tip.
void BellScheduler::showDayPlan(const QString &plan, const DayRun &today)
{
    const QString datedPlan = today.period ? plan : QString();
    const bool changed = plan != m_dayPlan || m_dayPlanDate != m_context.clock->currentDate();
    m_dayPlan = plan;
    m_dayPlanDate = m_context.clock->currentDate();
    m_status->setPlanName(plan);
    m_status->setDatedPlan(datedPlan, today.period ? today.period->shownDaysText() : QString());
    if (changed && !datedPlan.isEmpty())
        m_context.log->addLine(QStringLiteral("：今日按日期使用计划“%1”（%2）")
                                   .arg(datedPlan, today.period->daysText()));
}

// The status says why nothing will ring today, and the log says it once.
// The window says it in the chosen language, the log in Chinese.
void BellScheduler::tellNothingToCome(const Phrase &text, const Phrase &reason,
                                      const Phrase &logReason)
{
    m_status->showNothingToCome(text.shown(), reason.shown());
    showTrayTipForState();
    if (text.isEmpty()) {
        m_toldNothingToCome.clear();
        return;
    }
    const QString why = logReason.isEmpty() ? reason.logged() : logReason.logged();
    const QString line = QStringLiteral("：") + text.logged() +
                         (why.isEmpty() ? QString() : QStringLiteral("（%1）").arg(why));
    if (line == m_toldNothingToCome)
        return;
    m_toldNothingToCome = line;
    m_context.log->addLine(line);
}

void BellScheduler::tellEmptyDay(int weekday)
{
    const QString plan = m_dayPlan;
    if (plan.isEmpty()) {
        tellNothingToCome(BellStatus::noPlan());
        return;
    }
    if (!m_context.database->planNames().contains(plan) && !m_context.database->isBusy()) {
        tellNothingToCome(BellStatus::emptyDay(),
                          Phrase::translate("BellScheduler", "计划“%1”不存在").arg(plan));
        return;
    }
    static const char *const days[] = {
        QT_TRANSLATE_NOOP("BellScheduler", "星期日"), QT_TRANSLATE_NOOP("BellScheduler", "星期一"),
        QT_TRANSLATE_NOOP("BellScheduler", "星期二"), QT_TRANSLATE_NOOP("BellScheduler", "星期三"),
        QT_TRANSLATE_NOOP("BellScheduler", "星期四"), QT_TRANSLATE_NOOP("BellScheduler", "星期五"),
        QT_TRANSLATE_NOOP("BellScheduler", "星期六")};
    if (weekday < 1 || weekday > 7) {
        tellNothingToCome(BellStatus::emptyDay());
        return;
    }
    tellNothingToCome(BellStatus::emptyDay(),
                      Phrase::translate("BellScheduler", "%1没有记录")
                          .arg(Phrase::translate("BellScheduler", days[weekday - 1])));
}

// The tray tip follows the state into and out of "no current plan"; the
// running and paused tips are set where the pause changes.
void BellScheduler::showTrayTipForState()
{
    const QString tip = m_status->currentTrayTip();
    if (tip == m_status->trayTip())
        return;
    if (tip == BellStatus::noPlanTip() || m_status->trayTip() == BellStatus::noPlanTip())
        m_status->setTrayTip(tip);
}

QString BellScheduler::markKey(int position) const
{
    if (position < 1 || position > m_schedule.Count)
        return QString();
    const TodayItem &item = m_schedule.Items[position];
    return m_dayPlan + QLatin1Char('\n') + item.StartTime + QLatin1Char('\n') + item.Target;
}

void BellScheduler::rememberMark(const QString &key, const QString &mark)
{
    if (key.isEmpty())
        return;
    const QDate today = m_context.clock->currentDate();
    if (m_marksDate != today) {
        m_marks.clear();
        m_marksDate = today;
    }
    m_marks.insert(key, mark);
}

// The failure of a play comes later than the play: the row is found again by
// its item, since a rebuild in between may have moved it.
void BellScheduler::onItemFailed(int position)
{
    const QString key = m_lastPlayedKey.isEmpty() ? markKey(position) : m_lastPlayedKey;
    int row = 0;
    for (int i = 1; i <= m_schedule.Count && row == 0; ++i) {
        if (markKey(i) == key)
            row = i;
    }
    rememberMark(key, TodayList::failed());
    if (row != 0)
        m_todayList->markFailed(row);
}

// Items of this day and plan that were played or failed keep their mark
// across a rebuild; the pending item keeps its marker.
void BellScheduler::restoreMarks()
{
    if (m_marksDate != m_context.clock->currentDate())
        return;
    const bool pending = !m_schedule.CurrentStartTime.isEmpty();
    for (int i = 1; i <= m_schedule.Count; ++i) {
        if (pending && i >= m_schedule.Pos)
            break;
        const auto mark = m_marks.constFind(markKey(i));
        if (mark != m_marks.constEnd())
            m_todayList->setStatus(i, *mark);
    }
}

void BellScheduler::warnMissing()
{
    const MissingTargets missing(*m_context.log, m_outputProblem);
    for (int item : missing.find(m_schedule, m_bells, m_dispatcher->zones()))
        m_todayList->markMissing(item);
}

// An item in the current second is still pending, unless the clock has just
// played in this very second (a rebuild, or a pause and resume, right after a
// play must not ring the same item again).
bool BellScheduler::findFirstPending()
{
    for (int i = 1; i <= m_schedule.Count; ++i) {
        m_schedule.makeCurrent(i);
        m_schedule.SecondsLeft = secondsUntil(m_schedule.CurrentStartTime);
        if (m_schedule.SecondsLeft > 0)
            return true;
        if (m_schedule.SecondsLeft == 0 && !playedThisSecond())
            return true;
    }
    return false;
}

bool BellScheduler::playedThisSecond() const
{
    return m_lastPlayedDate == m_context.clock->currentDate() &&
           m_lastPlayedSecond == TimeOfDay::secondsOf(m_context.clock->currentTime());
}

int BellScheduler::secondsUntil(const QString &timeOfDay) const
{
    return TimeOfDay::secondsOf(timeOfDay) - TimeOfDay::secondsOf(m_context.clock->currentTime());
}

void BellScheduler::onScheduleTick()
{
    TodaySchedule &s = m_schedule;
    if (s.CurrentStartTime.isEmpty()) {
        m_scheduleClock->setInterval(0);
        return;
    }
    const int d = secondsUntil(s.CurrentStartTime);
    s.SecondsLeft = d;
    if (d == 0) {
        m_lastPlayedDate = m_context.clock->currentDate();
        m_lastPlayedSecond = TimeOfDay::secondsOf(m_context.clock->currentTime());
        if (m_held) {
            m_context.log->addLine(QStringLiteral("：") + s.CurrentTarget +
                                   QStringLiteral(" 因紧急信号未播放"));
        } else {
            m_dispatcher->play(currentRequest());
        }
        nextitem();
        runScheduleClock(AfterPlay);
    } else if (d > 0) {
        runScheduleClock(qMin(d * MillisecondsPerSecondLeft, LongestSleep));
    } else {
        nextitem();
        runScheduleClock(AfterMiss);
    }
    prepareDueItem();
}

PlayRequest BellScheduler::currentRequest() const
{
    PlayRequest request;
    request.target = m_schedule.CurrentTarget;
    request.stopTime = m_schedule.CurrentStopTime;
    request.position = m_schedule.Pos;
    request.volume = m_schedule.CurrentVolume;
    request.zones = ZoneTable::splitNames(m_schedule.CurrentZones);
    return request;
}

// A few seconds before the pending item's second its sound is readied; what
// was readied for anything else (an item a rebuild, a pause or the end of
// the day took away) is dropped.
// ZORVANE_PREPARE_AHEAD=0 turns it off (for a sound device that does not
// bear a stream held open, and for measuring what it gains).
void BellScheduler::prepareDueItem()
{
    static const int ahead = qEnvironmentVariableIsSet("ZORVANE_PREPARE_AHEAD")
                                 ? qEnvironmentVariableIntValue("ZORVANE_PREPARE_AHEAD")
                                 : PrepareAheadSeconds;
    const bool pending = isRunning() && !m_held && !m_schedule.CurrentStartTime.isEmpty();
    const int left = pending ? secondsUntil(m_schedule.CurrentStartTime) : 0;
    if (left >= 1 && left <= ahead)
        m_dispatcher->prepare(currentRequest());
    else
        m_dispatcher->discardPreparation();
    m_zoneLead->arm(pending ? aheadKey() : QString(), currentRequest(),
                    m_schedule.CurrentStartTime);
}

// The pending item of this day: the same record rings again tomorrow.
QString BellScheduler::aheadKey() const
{
    return m_context.clock->currentDate().toString(Qt::ISODate) + QLatin1Char('\n') +
           markKey(m_schedule.Pos);
}

// The clock's ticks fall on one phase of the wall clock, a small margin after
// a multiple of its period, so that the tick inside a start second comes just
// after that second begins, whatever the moment the clock was started.
void BellScheduler::runScheduleClock(int interval)
{
    m_scheduleClock->arm(interval,
                         TickPhase::delay(m_context.clock->currentTime(), interval,
                                          ScheduleClockPeriod, TickPhase::ScheduleMargin));
}

void BellScheduler::nextitem()
{
    TodaySchedule &s = m_schedule;
    const QString status = m_todayList->status(s.Pos);
    if (status != TodayList::played() && status != TodayList::failed())
        m_todayList->setStatus(s.Pos, QString());
    if (s.Pos == s.Count) {
        m_todayList->setStatus(s.Pos + 1, TodayList::marker());
        m_todayList->scrollToCurrent(s.Pos);
        tellNothingToCome(BellStatus::dayOver());
        endplan();
        return;
    }
    s.makeCurrent(s.Pos + 1);
    m_todayList->setStatus(s.Pos, TodayList::marker());
    m_todayList->scrollToCurrent(s.Pos);
}

void BellScheduler::endplan()
{
    // What plays is left alone: the day's last item with a stop time is
    // faded and stopped at it like every other item.
    m_scheduleClock->setInterval(0);
    m_schedule.clearCurrent();
    m_dispatcher->discardPreparation();
    Q_EMIT dayEnded();
    AppState &state = *m_context.state;
    if (state.ShutdownAfterPlan != 0) {
        state.ExitMode = 8;
        Q_EMIT shutdownCountdownRequested();
    }
}

// data.dat is held by another program: that is not an empty day. Nothing is
// pending, the day does not end (no shutdown countdown), no holiday is taken
// either way; the read is tried again every few seconds, with one log line.
void BellScheduler::waitForData(int weekday)
{
    m_schedule.Count = 0;
    m_schedule.clearCurrent();
    m_scheduleClock->setInterval(0);
    m_dispatcher->discardPreparation();
    m_status->hideHoliday();
    m_retryWeekday = weekday;
    if (!m_dataRetry->isRunning())
        m_context.log->addLine(QStringLiteral(
            "：数据文件正被其他程序使用，暂时无法读取今日计划，将每隔几秒自动重试。"));
    m_dataRetry->setInterval(DataRetryInterval);
}

void BellScheduler::onDataRetry()
{
    Database &database = *m_context.database;
    if (database.fileIsBusy())
        return; // still held: ask again at the next tick, without waiting here
    if (database.status() == Database::Status::Busy && !database.open() &&
        database.status() == Database::Status::Busy)
        return;
    loadtoday(m_retryWeekday);
    if (m_retryWeekday >= 1 && !isWaitingForData())
        m_status->showTemporary(m_temporaryName);
}

void BellScheduler::pauseresume()
{
    if (m_status->isRunning()) {
        m_scheduleClock->setInterval(0);
        m_dispatcher->discardPreparation();
        m_dataRetry->setInterval(0); // resuming reads today's schedule again
        m_status->showPaused();
        m_status->setTrayTip(BellStatus::pausedTip());
        m_status->refreshTrayIcon();
    } else {
        runScheduleClock(FirstTickAfterBuild);
        loadtoday(0); // ends the pause: running display, tray tip and icon
    }
}

void BellScheduler::lingshidiao(int n, const QString &name)
{
    // The name is the tray's Chinese weekday; the question says it in the chosen language.
    const QString shownName =
        QCoreApplication::translate("ExchangedDay", name.toUtf8().constData());
    const Prompter::Answer answer =
        m_context.prompter->message(tr("真的要调至%1的计划吗?").arg(shownName),
                                    tr("Zorvane音乐打铃系统"), Prompter::Buttons::YesNo);
    if (answer != Prompter::Answer::Yes)
        return;
    m_temporaryName = shownName;
    loadtoday(n);
    m_status->showTemporary(shownName);
}

QString BellScheduler::todayholiday(bool *ok) const
{
    return SchoolCalendar::read(*m_context.database, ok).holidayOn(m_context.clock->currentDate());
}

// False when data.dat is held by another program; nothing is read then.
bool BellScheduler::readItems(int weekday)
{
    bool read = false;
    const QList<ScheduleRecord> records =
        m_context.database->weekdayRecords(m_dayPlan, weekday, &read);
    if (!read && m_context.database->isBusy())
        return false;
    for (const ScheduleRecord &record : records) {
        if (m_schedule.Count == TodaySchedule::MaxItems) {
            m_context.log->addUntimedLine(QStringLiteral("警告：记录数超过88，超出部分将无效！！"));
            continue;
        }
        const qint16 i = ++m_schedule.Count;
        TodayItem &item = m_schedule.Items[i];
        item.Target = record.playname;
        item.StartTime = TimeOfDay::normalise(record.playtime);
        item.Position = i;
        item.StopTime = record.endtime ? TimeOfDay::normalise(*record.endtime) : QString();
        item.Volume = record.volu;
        item.Zones = record.zones;
    }
    return true;
}
