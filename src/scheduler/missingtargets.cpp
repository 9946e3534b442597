/*
 * Looks through a day's schedule for what cannot sound, logs each finding and returns the numbers
 * of the items concerned. Targets are checked first, by way of the bell table for numbered bells
 * and directly for the rest; then come the zone outputs and the zones each item names. Both passes
 * log as they go, and their item numbers are merged without duplicates. Nothing is remembered
 * between calls, so a second call logs the same findings again.
 */
#include "missingtargets.h"

#include "common/systemlog.h"
#include "playback/belltable.h"
#include "playback/localfilename.h"
#include "playback/playtarget.h"
#include "scheduler/todayschedule.h"
#include "settings/zonetable.h"

#include <array>

MissingTargets::MissingTargets(SystemLog &log, OutputCheck outputProblem)
    : m_log(log), m_outputProblem(std::move(outputProblem))
{}

QList<int> MissingTargets::find(const TodaySchedule &schedule, const BellTable *bells,
                                const ZoneTable &zones) const
{
    QList<int> missing = missingTargets(schedule, bells);
    // An item can fail both checks; it is then logged twice but listed once. New items go at the
    // end, so the result need not ascend: 3 and 5 from the first pass with 2 and 5 from the second
    // give 3, 5, 2.
    for (int item : missingOutputs(schedule, zones)) {
        if (!missing.contains(item))
            missing.append(item);
    }
    return missing;
}

// A bell's file is told once, however many items ring it.
QList<int> MissingTargets::missingTargets(const TodaySchedule &schedule,
                                          const BellTable *bells) const
{
    // Indexed by bell number, so slot 0 stays unused. Without a bell table each entry stays false
    // and items that ring a bell are not reported.
    std::array<bool, BellTable::Count + 1> bellMissing{};
    if (bells) {
        for (int n = 1; n <= BellTable::Count; ++n) {
            const QString path = bells->path(n);
            bellMissing[n] = !path.isEmpty() && !targetExists(path);
            if (bellMissing[n])
                logMissing(path);
        }
    }
    QList<int> missing;
    for (int i = 1; i <= schedule.Count; ++i) {
        const QString &target = schedule.Items[i].Target;
        const int bell = BellTable::number(target);
        if (bell != 0) {
            if (bellMissing[bell])
                missing.append(i);
        } else if (!target.trimmed().isEmpty() && !targetExists(target)) {
            // Logged per item, unlike a bell: two items with the same missing file give two lines.
            logMissing(target);
            missing.append(i);
        }
    }
    return missing;
}

// A zone whose output is gone (a card unplugged, the Snapcast server not
// running) is told like a missing file; an item whose zones were all
// deleted since rings nowhere.
QList<int> MissingTargets::missingOutputs(const TodaySchedule &schedule,
                                          const ZoneTable &zones) const
{
    for (const Zone &zone : zones.configured()) {
        // Without a check function no zone has a problem. A problem is only logged; the items that
        // use the zone are not added to the list.
        if (const QString problem = m_outputProblem ? m_outputProblem(zone) : QString();
            !problem.isEmpty())
            m_log.addLine(
                QStringLiteral("：区域“%1”的%2，到时将无法播放！").arg(zone.name, problem));
    }
    QList<int> missing;
    for (int i = 1; i <= schedule.Count; ++i) {
        const QStringList names = ZoneTable::splitNames(schedule.Items[i].Zones);
        // An item passes when it names no zone, when no zones are configured, or when at least one
        // named zone is left. An item naming two zones is reported only once both are gone.
        if (names.isEmpty() || !zones.isConfigured() || !zones.targeted(names).isEmpty())
            continue;
        m_log.addLine(QStringLiteral("：") + schedule.Items[i].Target +
                      QStringLiteral(" 所选区域都已不存在，到时将无法播放！"));
        missing.append(i);
    }
    return missing;
}

bool MissingTargets::targetExists(const QString &target)
{
    // The parsed path is what gets looked up, not the raw target; a target that yields no path
    // counts as missing.
    const QString examined = PlayTarget::parse(target.trimmed()).path;
    return !examined.isEmpty() && LocalFileName::exists(examined);
}

void MissingTargets::logMissing(const QString &target) const
{
    m_log.addLine(QStringLiteral("：") + target + QStringLiteral(" 不存在，到时将无法播放！"));
}
