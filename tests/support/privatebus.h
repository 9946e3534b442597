#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A message bus of the test's own (dbus-daemon with the session
// configuration) and python3-dbusmock services on it, standing in for the
// system bus's logind, AccountsService or polkit. Every process started here
// is ended by its PID when the object goes; nothing reaches the real buses.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // "" when dbus-daemon or python3-dbusmock is missing (the test skips).
    static QString missingTool();

    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }

    // Starts `python3 -m dbusmock <arguments>` on this bus and waits until
    // name is owned. False (with the mock's output in error) when it is not.
    bool startMock(const QString &name, const QStringList &arguments, QString *error = nullptr);
    // Runs `python3 -c script` with the bus in DBUS_SESSION_BUS_ADDRESS;
    // its standard output, or "" after a failure.
    QByteArray runPython(const QString &script);

private:
    bool waitForName(const QString &name);

    QProcess m_daemon;
    QString m_address;
    std::vector<std::unique_ptr<QProcess>> m_mocks;
};
