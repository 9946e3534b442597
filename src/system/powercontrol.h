#pragma once

#include <memory>

// Switching the machine off or restarting it. The program has closed its
// windows by the time it asks; a refusal is reported by the implementation,
// never to the operator.
class PowerControl
{
public:
    virtual ~PowerControl() = default;

    // Powers the computer off. False when the request was refused.
    virtual bool poweroff() = 0;
    // Restarts the computer. False when the request was refused.
    virtual bool reboot() = 0;
};

// The power control of the running program: the machine's logind, or, when
// the environment variable ZORVANE_POWER_DRY_RUN is set and not empty, one
// that only writes what it would do to standard error (for end-to-end tests
// and trial runs on a workstation).
std::unique_ptr<PowerControl> createPowerControl();
