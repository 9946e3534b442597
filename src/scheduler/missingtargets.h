#pragma once

#include <QList>
#include <QString>

#include <functional>

class BellTable;
class SystemLog;
class ZoneTable;
struct TodaySchedule;
struct Zone;

// What today cannot play, found when the day is built, not when it is due:
// one line for each of the ten bells and each of today's items whose file
// or folder does not exist, for each zone whose output is gone, and for
// each item whose zones were all deleted since. No message box: nobody may
// be there to answer it.
class MissingTargets final
{
public:
    // "" when the zone's output is there, else what is wrong with it.
    using OutputCheck = std::function<QString(const Zone &zone)>;

    MissingTargets(SystemLog &log, OutputCheck outputProblem);

    // Logs what is missing; the items (1 .. Count) whose row turns red.
    QList<int> find(const TodaySchedule &schedule, const BellTable *bells,
                    const ZoneTable &zones) const;

private:
    QList<int> missingTargets(const TodaySchedule &schedule, const BellTable *bells) const;
    QList<int> missingOutputs(const TodaySchedule &schedule, const ZoneTable &zones) const;
    static bool targetExists(const QString &target);
    void logMissing(const QString &target) const;

    SystemLog &m_log;
    OutputCheck m_outputProblem;
};
