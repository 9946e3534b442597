#pragma once

#include "system/powercontrol.h"

#include <QStringList>

#include <functional>

// Records what the program asked of the machine and touches nothing.
class FakePowerControl final : public PowerControl
{
public:
    bool poweroff() override { return record(QStringLiteral("poweroff")); }
    bool reboot() override { return record(QStringLiteral("reboot")); }

    QStringList calls;
    bool accept = true;
    // Runs at every call, after it is recorded (a test can look at the program then).
    std::function<void()> onCall;

private:
    bool record(const QString &call)
    {
        calls.append(call);
        if (onCall)
            onCall();
        return accept;
    }
};
