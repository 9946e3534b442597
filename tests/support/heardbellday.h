#pragma once

#include "common/appstate.h"
#include "common/bellcontext.h"
#include "common/scriptedprompter.h"
#include "common/systemclock.h"
#include "common/systemlog.h"
#include "data/database.h"
#include "datedsystemclock.h"
#include "playback/belltable.h"
#include "playback/gstmediaplayer.h"
#include "scheduler/bellscheduler.h"
#include "settings/inifile.h"
#include "settings/zonetable.h"
#include "targettree.h"
#include "tonefile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <memory>

class SoundRecorder;

// A bell day heard for real: a temporary program folder with a real bell.ini
// (GB18030) and data.dat, the wall clock's time of day with precise timers,
// the GStreamer player and the scheduler. Items are set a few seconds ahead
// and heard through a SoundRecorder of the test.
class HeardBellDay final
{
public:
    // The current plan; its records play on every weekday.
    static QString plan() { return QStringLiteral("试铃"); }

    // day: the date the clock reports; the wall clock's own date when invalid.
    explicit HeardBellDay(const QDate &day = QDate());
    ~HeardBellDay();
    Q_DISABLE_COPY_MOVE(HeardBellDay)

    // A WAV of tones under the program folder; its absolute path ("" on failure).
    QString writeTones(const QString &relative, const QList<ToneFile::Tone> &tones);
    // Bell n: name, file (as bell.ini holds it) and allow-in-plan flag written
    // to bell.ini, then loadbells.
    void setBell(int n, const QString &name, const QString &file, bool allowInPlan);
    // A record of the current plan; an invalid stop time stores none.
    // zones: the zones it rings in as stored ("" every zone).
    bool addItem(const QTime &start, const QString &target, const QTime &stop = QTime(),
                 int volume = 100, const QString &zones = QString());
    // The school's zones, written to bell.ini; the day then plays each zone's
    // output on a GStreamer player of its own.
    void setZones(const ZoneTable &zones);

    // The whole second `seconds` from now (one more when this second is half
    // gone, so the day is built in time). When the next spanSeconds would
    // cross midnight, waits for the new day first.
    QTime secondsAhead(int seconds, int spanSeconds = 20);
    // A new scheduler building today's schedule, as at a program start.
    BellScheduler &startDay();
    BellScheduler &scheduler() { return *m_scheduler; }

    // The recorder's time of the start of second `time` of today (the wall
    // clock's day).
    static qint64 recorderMs(const SoundRecorder &recorder, const QTime &time);

    TargetTree tree;
    SystemClock systemClock;
    DatedSystemClock datedClock;
    Clock *clock;
    SystemLog log;
    AppState state;
    ScriptedPrompter prompter;
    GstMediaPlayer player;
    IniFile settings;
    Database database;
    BellTable bells;
    BellContext context;

private:
    void writeBellIni();

    std::unique_ptr<BellScheduler> m_scheduler;
};
