#pragma once

#include "common/phrase.h"

#include <QString>

#include <memory>

// Switching the machine off or restarting it. The caller asks refusal() first,
// while the program still runs and can say why; the action itself comes after
// the windows have closed, so a late refusal is reported by the implementation.
class PowerControl
{
public:
    enum class Action { PowerOff, Reboot };

    virtual ~PowerControl() = default;

    // Why the machine would refuse the action now (no right, no logind, no
    // system bus), "" when it would be done.
    virtual Phrase refusal(Action action) = 0;
    // Powers the computer off. False when the request was refused.
    virtual bool poweroff() = 0;
    // Restarts the computer. False when the request was refused.
    virtual bool reboot() = 0;
};

// The power control of the running program: the machine's logind, or, when
// the environment variable ZORVANE_POWER_DRY_RUN is set and not empty, one
// that only writes what it would do to standard error (for end-to-end tests
// and trial runs on a workstation); the value "refuse" makes it refuse.
std::unique_ptr<PowerControl> createPowerControl();
