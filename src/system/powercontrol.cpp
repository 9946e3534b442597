/*
 * Chooses the implementation anew at each call from the environment, and hands the caller sole
 * ownership of it.
 */
#include "powercontrol.h"

#include "dryrunpowercontrol.h"
#include "logindpowercontrol.h"

#include <QtGlobal>

std::unique_ptr<PowerControl> createPowerControl()
{
    const QByteArray dryRun = qgetenv("ZORVANE_POWER_DRY_RUN");
    if (!dryRun.isEmpty())
        return std::make_unique<DryRunPowerControl>(stderr, dryRun == "refuse");
    return std::make_unique<LogindPowerControl>();
}
