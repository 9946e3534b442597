/*
 * Asks systemd-logind over D-Bus to power off or restart the machine, and whether it would allow
 * that. refusal puts the Can… query and turns the answer into a phrase for the operator, empty
 * when allowed. poweroff and reboot go through call, which sends the request without a prior query
 * and writes a failure to the error stream. All calls block until a reply or a timeout.
 */
#include "logindpowercontrol.h"

#include <QDBusError>
#include <QDBusMessage>

namespace {

const auto Service = QStringLiteral("org.freedesktop.login1");
const auto Path = QStringLiteral("/org/freedesktop/login1");
const auto Interface = QStringLiteral("org.freedesktop.login1.Manager");
constexpr int CallTimeoutMs = 25000;
constexpr int QueryTimeoutMs = 5000;

} // namespace

LogindPowerControl::LogindPowerControl(std::FILE *errors) : m_errors(errors) {}

LogindPowerControl::LogindPowerControl(const QDBusConnection &bus, std::FILE *errors)
    : m_bus(bus), m_errors(errors)
{}

QDBusConnection LogindPowerControl::bus() const
{
    // Without a bus from the constructor, the system bus is first reached here, not at
    // construction.
    return m_bus ? *m_bus : QDBusConnection::systemBus();
}

Phrase LogindPowerControl::refusal(Action action)
{
    const QDBusConnection connection = bus();
    if (!connection.isConnected())
        return Phrase::translate("LogindPowerControl", "无法连接系统总线（%1）")
            .arg(connection.lastError().message());
    const QString method =
        action == Action::PowerOff ? QStringLiteral("CanPowerOff") : QStringLiteral("CanReboot");
    const QDBusMessage reply =
        connection.call(QDBusMessage::createMethodCall(Service, Path, Interface, method),
                        QDBus::Block, QueryTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return Phrase::translate("LogindPowerControl", "systemd-logind 没有回答（%1: %2）")
            .arg(reply.errorName())
            .arg(reply.errorMessage());
    // A reply without arguments gives an empty string here and ends in the unrecognised answer
    // below.
    const QString answer = reply.arguments().value(0).toString();
    if (answer == QLatin1String("yes"))
        return Phrase();
    // Counts as a refusal because call sends its request as not interactive, so no password could
    // be given.
    if (answer == QLatin1String("challenge"))
        return Phrase::translate("LogindPowerControl",
                                 "系统要求输入管理员密码（polkit），无人值守时无法完成");
    if (answer == QLatin1String("no"))
        return Phrase::translate("LogindPowerControl", "系统不允许本用户执行此操作（polkit）");
    if (answer == QLatin1String("na"))
        return Phrase::translate("LogindPowerControl", "本机不支持此操作");
    return Phrase::translate("LogindPowerControl", "systemd-logind 的回答无法识别（%1）")
        .arg(answer);
}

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
    const QDBusConnection bus = this->bus();
    // Stays empty only on success. Both failure texts contain fixed characters, so a failure
    // without any message of its own is still noticed.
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
    // Pushes the line out at once, as it could otherwise sit in the stream's buffer while the
    // program ends.
    std::fflush(m_errors);
    return false;
}
