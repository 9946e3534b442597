#pragma once

#include "common/bellcontext.h"
#include "common/phrase.h"
#include "playback/playrequest.h"
#include "scheduler/schoolcalendar.h"
#include "scheduler/todayschedule.h"
#include "settings/zone.h"

#include <QDate>
#include <QHash>
#include <QObject>

#include <functional>

class BellStatus;
class BellTable;
class PlayDispatcher;
class ZoneLead;
class Timer;
class TodayList;

// The bell day: builds today's schedule from the current plan (loadtoday),
// hands each item to playback in its start second (the schedule clock, the
// timer "Timer2"), pauses and resumes, switches today to another weekday for
// a while, and ends the day (endplan). Playback fades and stops a timed item
// by itself (TimedPlay).
//
// It owns TodaySchedule, the models the main window shows (TodayList,
// BellStatus), the schedule clock and the play dispatcher.
class BellScheduler final : public QObject
{
    Q_OBJECT
public:
    BellScheduler(const BellContext &context, const BellTable *bells, QObject *parent = nullptr);
    ~BellScheduler() override;

    TodaySchedule &schedule() { return m_schedule; }
    const TodaySchedule &schedule() const { return m_schedule; }
    TodayList *todayList() const { return m_todayList; }
    BellStatus *status() const { return m_status; }
    PlayDispatcher *dispatcher() const { return m_dispatcher; }
    // The schedule clock, objectName "Timer2": interval 0 when nothing is pending.
    Timer *scheduleClock() const { return m_scheduleClock; }
    // Runs while data.dat is held by another program: today's schedule is
    // read again at every tick until the read succeeds.
    Timer *dataRetryTimer() const { return m_dataRetry; }
    // Today's schedule is waiting for data.dat to become readable.
    bool isWaitingForData() const;
    // The schedule clock running: today's schedule runs with an item pending.
    bool isRunning() const;
    // The operator paused the bells ("运行" on the pause button).
    bool isPausedByOperator() const;
    // The plan today's schedule was built from: the plan a period of the
    // school calendar names for today, else the current plan.
    QString dayPlan() const { return m_dayPlan; }

    // A record of plan was added, edited or deleted, or the record editor
    // closed: today's schedule is rebuilt when plan is today's plan and
    // the operator has not paused the bells; an empty or ended day is rebuilt
    // too, so a record added for later today rings today. True when rebuilt.
    bool recordsChanged(const QString &plan);

    // The public entry under the program's name for it. Rebuilds today's schedule; weekday 1
    // (Sunday) .. 7 (Saturday) forces that weekday's records, below 1 means today's weekday.
    void loadtoday(int weekday);
    // The name of the first holiday period covering today, or "": the
    // recurring periods in stored order, then the periods of one year.
    // *ok false: data.dat could not be read just now.
    QString todayholiday(bool *ok = nullptr) const;
    void nextitem();
    void endplan();
    // The pause button "暂停"/"运行" and the tray menu item "暂停".
    void pauseresume();
    // Asks, then runs today on weekday n's records; name labels it ("星期一").
    void lingshidiao(int n, const QString &name);

    // While an emergency signal sounds the schedule is held: the clock runs
    // on, but an item due meanwhile is logged ("因紧急信号未播放"), not
    // played. Released, it goes on from the present time.
    // The dispatcher is held with it, so no bell button sounds over the signal.
    void setHeld(bool held);
    bool isHeld() const { return m_held; }

    // The pending item is prepared this many seconds before its second (and
    // after a rebuild inside them), so its play only has to start it.
    static constexpr int PrepareAheadSeconds = 5;

    // Why a zone's output is not there ("" when it is); SoundOutputs asks
    // the sound server. Tests give their own.
    using OutputCheck = std::function<QString(const Zone &zone)>;
    void setOutputCheck(OutputCheck check) { m_outputProblem = std::move(check); }

    // Weekday number of a date: 1 = Sunday .. 7 = Saturday.
    static int weekdayNumber(const QDate &date);

public Q_SLOTS:
    // The date shown by the main window changed: empties the system log and
    // rebuilds today's schedule for the new day.
    void dateChanged();

Q_SIGNALS:
    // endplan: the day's last item is done (before any shutdown countdown).
    void dayEnded();
    // endplan with the shutdown option on: ExitMode is 8 now, and the shutdown
    // countdown window is to be shown.
    void shutdownCountdownRequested();

private:
    void onScheduleTick();
    void showDayPlan(const QString &plan, const DayRun &today);
    void runScheduleClock(int interval);
    PlayRequest currentRequest() const;
    void prepareDueItem();
    QString aheadKey() const;
    bool readItems(int weekday);
    // Files and zone outputs that are gone, told now, not when they are due.
    void warnMissing();
    void waitForData(int weekday);
    void onDataRetry();
    bool findFirstPending();
    int secondsUntil(const QString &timeOfDay) const;
    bool playedThisSecond() const;
    void tellNothingToCome(const Phrase &text, const Phrase &reason = Phrase(),
                           const Phrase &logReason = Phrase());
    void tellEmptyDay(int weekday);
    void showTrayTipForState();
    QString markKey(int position) const;
    void rememberMark(const QString &key, const QString &mark);
    void onItemFailed(int position);
    void restoreMarks();

    BellContext m_context;
    const BellTable *m_bells;
    TodaySchedule m_schedule;
    TodayList *m_todayList;
    BellStatus *m_status;
    Timer *m_scheduleClock;
    Timer *m_dataRetry;
    int m_retryWeekday = 0;
    QString m_temporaryName; // the label of the last weekday switch
    QString m_dayPlan;
    QDate m_dayPlanDate;
    PlayDispatcher *m_dispatcher;
    ZoneLead *m_zoneLead; // starts the pending item early in its network zones
    // The second the clock last played an item in.
    QDate m_lastPlayedDate;
    int m_lastPlayedSecond = -1;
    QString m_toldNothingToCome; // the last such line in today's log
    // Today's "已播" / "失败" by plan, start time and target: a rebuild of the
    // same day and plan shows them again.
    QDate m_marksDate;
    QHash<QString, QString> m_marks;
    QString m_lastPlayedKey;
    bool m_held = false;
    OutputCheck m_outputProblem;
};
