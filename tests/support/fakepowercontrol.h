#pragma once

#include "system/powercontrol.h"

#include <QStringList>

#include <functional>

// Records what the program asked of the machine and touches nothing.
class FakePowerControl final : public PowerControl
{
public:
    Phrase refusal(Action action) override
    {
        queries.append(action == Action::PowerOff ? QStringLiteral("poweroff")
                                                  : QStringLiteral("reboot"));
        return refuse.isEmpty() ? Phrase() : Phrase::plain(refuse);
    }
    bool poweroff() override { return record(QStringLiteral("poweroff")); }
    bool reboot() override { return record(QStringLiteral("reboot")); }

    QStringList calls;   // actions asked for
    QStringList queries; // actions asked about (refusal())
    bool accept = true;
    // What refusal() answers: "" when the machine would do it.
    QString refuse;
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
