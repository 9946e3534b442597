#include "logindpowercontrol.h"

#include <QDBusError>
#include <QDBusMessage>

namespace {

const auto Service = QStringLiteral("org.freedesktop.login1");
const auto Path = QStringLiteral("/org/freedesktop/login1");
const auto Interface = QStringLiteral("org.freedesktop.login1.Manager");
constexpr int CallTimeoutMs = 25000;

} // namespace

LogindPowerControl::LogindPowerControl(std::FILE *errors) : m_errors(errors) {}

LogindPowerControl::LogindPowerControl(const QDBusConnection &bus, std::FILE *errors)
    : m_bus(bus), m_errors(errors)
{}

bool LogindPowerControl::poweroff()
{
    return call(QStringLiteral("PowerOff"));
}

bool LogindPowerControl::reboot()
{
    return call(QStringLiteral("Reboot"));
}

bool LogindPowerControl::call(const QString &method)
{
    const QDBusConnection bus = m_bus ? *m_bus : QDBusConnection::systemBus();
    QString error;
    if (!bus.isConnected()) {
        error = QStringLiteral("no D-Bus connection (%1)").arg(bus.lastError().message());
    } else {
        QDBusMessage request = QDBusMessage::createMethodCall(Service, Path, Interface, method);
        request << false; // not interactive
        // Blocks without running the event loop: the windows are closed already.
        const QDBusMessage reply = bus.call(request, QDBus::Block, CallTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage)
            error = reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
    }
    if (error.isEmpty())
        return true;
    std::fprintf(m_errors, "zorvane-bell: %s refused: %s\n", qPrintable(method),
                 error.toLocal8Bit().constData());
    std::fflush(m_errors);
    return false;
}
