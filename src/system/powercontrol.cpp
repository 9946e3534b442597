#include "powercontrol.h"

#include "dryrunpowercontrol.h"
#include "logindpowercontrol.h"

#include <QtGlobal>

std::unique_ptr<PowerControl> createPowerControl()
{
    if (!qEnvironmentVariableIsEmpty("ZORVANE_POWER_DRY_RUN"))
        return std::make_unique<DryRunPowerControl>();
    return std::make_unique<LogindPowerControl>();
}
