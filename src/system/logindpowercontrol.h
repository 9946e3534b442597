#pragma once

#include "powercontrol.h"

#include <QDBusConnection>
#include <QString>

#include <cstdio>
#include <optional>

// Power-off and restart through systemd-logind (org.freedesktop.login1) on
// the system bus, never interactive: nobody is expected at the keyboard.
// Whether we may do it is logind's and polkit's decision; a refusal (no
// right, no logind, no system bus) is written to the error stream.
class LogindPowerControl final : public PowerControl
{
public:
    // The machine's logind; the system bus is reached only when asked to act.
    explicit LogindPowerControl(std::FILE *errors = stderr);
    // logind as found on bus (tests give a private bus without it).
    LogindPowerControl(const QDBusConnection &bus, std::FILE *errors);

    // logind's CanPowerOff / CanReboot: anything but "yes" is a refusal, told
    // in words an operator understands.
    Phrase refusal(Action action) override;
    bool poweroff() override;
    bool reboot() override;

private:
    QDBusConnection bus() const;
    bool call(const QString &method);

    std::optional<QDBusConnection> m_bus;
    std::FILE *m_errors;
};
