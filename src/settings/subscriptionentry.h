#pragma once

#include "calendarsubscriptionsettings.h"

#include <QCoreApplication>
#include <QString>

// What the "订阅..." dialog checks before it stores a subscription, without a
// screen. An address is https://, http:// (allowed, but the dialog says it is
// not secure) or a file of this computer (a path or a file:// address); an
// empty address ends the subscription.
class SubscriptionEntry final
{
    Q_DECLARE_TR_FUNCTIONS(SubscriptionEntry)

public:
    // bell.ini keeps at most this many bytes of a value (in GB18030).
    static constexpr int MaxAddressBytes = 143;

    struct Outcome
    {
        bool ok = false;
        QString error; // why it cannot be stored, for a message box
        CalendarSubscriptionSettings settings;
    };

    // Checks in this order, stopping at the first: length, kind of address,
    // a server's name, a file that exists and is a file, the interval.
    static Outcome check(const QString &address, int intervalHours);
    // The warning the dialog shows under the address as it is typed; "" for
    // an address that needs none.
    static QString warning(const QString &address);

    static QString insecureText();
};
