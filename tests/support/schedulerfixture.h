#pragma once

#include "common/appstate.h"
#include "common/bellcontext.h"
#include "common/scriptedprompter.h"
#include "common/systemlog.h"
#include "common/virtualclock.h"
#include "data/database.h"
#include "fakemediaplayer.h"
#include "lateclock.h"
#include "playback/belltable.h"
#include "scheduler/bellscheduler.h"
#include "settings/inifile.h"
#include "targettree.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// A bell day on a virtual clock for scheduler tests: a temporary program
// folder with a real bell.ini and data.dat, a scripted prompter, a recording
// player, the ten bells and the scheduler. Move time with virtualClock. Times are UTC, so no day is
// short or long by a daylight-saving change.
class SchedulerFixture final
{
public:
    // What today's list recorded as played: the row marked "已播", when, and
    // the item and file of that moment.
    struct Play
    {
        QDateTime at;
        int row = 0;
        QString startTime;
        QString target;
        QString file;
    };

    explicit SchedulerFixture(const QDateTime &start);
    ~SchedulerFixture();
    Q_DISABLE_COPY_MOVE(SchedulerFixture)

    static QDateTime at(const QDate &date, const QString &timeOfDay);

    // Writes bell.ini's section "当前计划".
    void setCurrentPlan(const QString &plan);
    // A record of plan playing on the weekdays given (1 = Sunday .. 7 = Saturday).
    bool addRecord(const QString &plan, const QString &playtime, const QString &playname,
                   const QList<int> &weekdays, const QString &endtime = QString(),
                   int volume = 100);
    bool addHoliday(const QString &name, const QString &startdate, const QString &enddate);
    // A sound file (a few bytes, enough for the dispatcher) under the program folder.
    QString soundFile(const QString &relative) { return tree.file(relative); }
    // Bell n: its name, file and allow-in-plan flag written to bell.ini, then loadbells.
    void setBell(int n, const QString &name, const QString &file, bool allowInPlan);

    // A new scheduler, as at a program start (the old one, if any, is gone).
    BellScheduler &startScheduler();
    void stopScheduler();
    BellScheduler &scheduler() { return *m_scheduler; }

    // Number of times line occurs in the system log.
    int logCount(const QString &line) const;
    // The start times of the items played so far, in the order they played.
    QStringList playedStartTimes() const;

    TargetTree tree;
    VirtualClock virtualClock;
    LateClock clock; // timers on time unless clock.lateness is set
    SystemLog log;
    AppState state;
    ScriptedPrompter prompter;
    FakeMediaPlayer player;
    IniFile settings;
    Database database;
    BellTable bells;
    BellContext context;
    QList<Play> plays;

private:
    void writeBellIni();
    void recordPlay(int row);

    std::unique_ptr<BellScheduler> m_scheduler;
};
