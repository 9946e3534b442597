#pragma once

#include "powercontrol.h"

#include <cstdio>

// Touches nothing: writes "zorvane-bell: dry run: poweroff" (or reboot) to
// the given stream and reports success, or, made refusing, refuses both.
class DryRunPowerControl final : public PowerControl
{
public:
    explicit DryRunPowerControl(std::FILE *output = stderr, bool refusing = false);

    Phrase refusal(Action action) override;
    bool poweroff() override;
    bool reboot() override;

private:
    bool report(const char *action);

    std::FILE *m_output;
    bool m_refusing;
};
