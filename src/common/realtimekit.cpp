/*
 * Asks the RealtimeKit service to raise one thread. Both public functions read the service's limit
 * with property(), fit the request to it and send it through call(), and answerOf() turns the
 * reply into an Answer. The calls block one after another, each with its own timeout, so
 * makeRealTime() can wait for three of them.
 */
#include "realtimekit.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <algorithm>

#include <sys/resource.h>

namespace RealtimeKit {

namespace {

const QString Service = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString Path = QStringLiteral("/org/freedesktop/RealtimeKit1");

// These errors mean that nobody answered, as opposed to a service that declined. NoReply is among
// them, so a call that times out counts as no service too.
bool isNoService(const QDBusMessage &reply)
{
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           name == QLatin1String("org.freedesktop.DBus.Error.Disconnected") ||
           name == QLatin1String("org.freedesktop.DBus.Error.NoServer") ||
           name == QLatin1String("org.freedesktop.DBus.Error.NoReply");
}

QDBusMessage call(const QString &interface, const QString &method, const QVariantList &arguments)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // A missing bus is reported as an ordinary error reply, so callers need no separate path for
    // it and isNoService() recognises it.
    if (!bus.isConnected())
        return QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
                                         bus.lastError().message());
    QDBusMessage message = QDBusMessage::createMethodCall(Service, Path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, CallTimeoutMs);
}

// A property of the service, or fallback when it does not answer.
qint64 property(const QString &name, qint64 fallback, bool *noService)
{
    const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {Service, name});
    // The flag is only ever raised here, never cleared, so one flag can gather the result of
    // several reads. Other errors just give the fallback, and the request still goes ahead.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        *noService = *noService || isNoService(reply);
        return fallback;
    }
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toLongLong();
}

Answer answerOf(const QDBusMessage &reply, QString *reason)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return Answer::Granted;
    if (reason)
        *reason = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    return isNoService(reply) ? Answer::NoService : Answer::Refused;
}

} // namespace

Answer makeRealTime(qint64 threadId, int priority, QString *reason)
{
    bool noService = false;
    // The fallback is the requested priority itself, so an unreadable limit does not lower the
    // request.
    const qint64 maxPriority =
        property(QStringLiteral("MaxRealtimePriority"), priority, &noService);
    const qint64 maxRtTimeUs = property(QStringLiteral("RTTimeUSecMax"), 200000, &noService);
    if (noService) {
        if (reason)
            *reason = QStringLiteral("RealtimeKit does not answer");
        return Answer::NoService;
    }
    // The service grants nothing to a process whose real-time threads could
    // hold a CPU without end.
    rlimit limit{};
    if (::getrlimit(RLIMIT_RTTIME, &limit) == 0 &&
        (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > rlim_t(maxRtTimeUs))) {
        // Both the soft and the hard limit come down, for the whole process, and an unprivileged
        // process cannot raise the hard one again. A hard limit already at or below the service's
        // maximum is left alone.
        const rlimit bounded{rlim_t(maxRtTimeUs), rlim_t(maxRtTimeUs)};
        ::setrlimit(RLIMIT_RTTIME, &bounded);
    }
    // Priority 50 with a maximum of 20 gives 20, and priority 0 gives 1. The inner max keeps the
    // upper bound at 1 or more, as std::clamp must not get bounds that cross.
    const int granted = int(std::clamp<qint64>(priority, 1, std::max<qint64>(1, maxPriority)));
    // The casts fix the D-Bus argument types, which have to match the method's signature.
    return answerOf(
        call(Service, QStringLiteral("MakeThreadRealtime"),
             {QVariant::fromValue(quint64(threadId)), QVariant::fromValue(quint32(granted))}),
        reason);
}

Answer makeHighPriority(qint64 threadId, int nice, QString *reason)
{
    bool noService = false;
    const qint64 minNice = property(QStringLiteral("MinNiceLevel"), nice, &noService);
    if (noService) {
        if (reason)
            *reason = QStringLiteral("RealtimeKit does not answer");
        return Answer::NoService;
    }
    // A lower nice value means a higher priority, so the larger number is the milder one: -19 with
    // a minimum of -15 gives -15.
    const int granted = int(std::max<qint64>(nice, minNice));
    return answerOf(
        call(Service, QStringLiteral("MakeThreadHighPriority"),
             {QVariant::fromValue(quint64(threadId)), QVariant::fromValue(qint32(granted))}),
        reason);
}

} // namespace RealtimeKit
