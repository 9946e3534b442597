/*
 * Stands in for real power control by printing each request and answering as the refusing flag
 * says.
 */
#include "dryrunpowercontrol.h"

DryRunPowerControl::DryRunPowerControl(std::FILE *output, bool refusing)
    : m_output(output), m_refusing(refusing)
{}

Phrase DryRunPowerControl::refusal(Action)
{
    return m_refusing ? Phrase::plain(QStringLiteral("dry run: refused")) : Phrase();
}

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
    std::fprintf(m_output, "zorvane-bell: dry run: %s%s\n", action, m_refusing ? " refused" : "");
    // Flushed at once, so the line is not left in a buffer if the program ends abruptly.
    std::fflush(m_output);
    return !m_refusing;
}
