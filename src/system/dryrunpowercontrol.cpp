#include "dryrunpowercontrol.h"

DryRunPowerControl::DryRunPowerControl(std::FILE *output) : m_output(output) {}

bool DryRunPowerControl::poweroff()
{
    return report("poweroff");
}

bool DryRunPowerControl::reboot()
{
    return report("reboot");
}

bool DryRunPowerControl::report(const char *action)
{
    std::fprintf(m_output, "zorvane-bell: dry run: %s\n", action);
    std::fflush(m_output);
    return true;
}
