#pragma once

#include "systemintegration.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

// The real-time clock's wake alarm, set through our helper under pkexec (its
// polkit action allows the active session without a password, so an
// unattended PC needs nobody). The helper is given a time and nothing else.
class WakeAlarm final : public QObject
{
    Q_OBJECT
public:
    // How the helper is started: pkexec and the installed helper.
    static QStringList installedHelper();

    explicit WakeAlarm(QStringList helper = installedHelper(), QObject *parent = nullptr);

    // The alarm set to at; an invalid at clears it. finished is called later,
    // on this thread, with the helper's answer; never after this object is gone.
    void set(const QDateTime &at, const SystemIntegration::Finished &finished);

private:
    QStringList m_helper;
};
