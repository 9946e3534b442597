/*
 * Counts failures per address and turns them into growing waits: failed() updates the record,
 * waitFor() reads the seconds left, both by m_clock.
 */
#include "web/loginthrottle.h"

#include "common/clock.h"

#include <algorithm>

qint64 LoginThrottle::waitFor(const QString &address) const
{
    const auto it = m_addresses.constFind(address);
    // A record still within the free failures has no valid blockedUntil.
    if (it == m_addresses.constEnd() || !it->blockedUntil.isValid())
        return 0;
    return std::max<qint64>(0, m_clock->now().secsTo(it->blockedUntil));
}

void LoginThrottle::failed(const QString &address)
{
    if (m_addresses.size() >= MaxAddresses)
        forgetOld();
    Record &record = m_addresses[address];
    record.failures += 1;
    record.last = m_clock->now();
    if (record.failures <= FreeFailures)
        return;
    // The first failure past the free ones waits FirstWaitSeconds, the fourth 8 times that, until
    // LongestWaitSeconds caps it. The bound of 10 keeps the shift small.
    const int doublings = std::min(record.failures - FreeFailures - 1, 10);
    const qint64 wait = std::min(FirstWaitSeconds << doublings, LongestWaitSeconds);
    record.blockedUntil = record.last.addSecs(wait);
}

// Addresses not heard of for an hour are forgotten first; the table never
// grows past MaxAddresses whatever a scan of addresses sends.
void LoginThrottle::forgetOld()
{
    const QDateTime now = m_clock->now();
    for (auto it = m_addresses.begin(); it != m_addresses.end();) {
        if (it->last.secsTo(now) > LongestWaitSeconds)
            it = m_addresses.erase(it);
        else
            ++it;
    }
    // Stops one below the maximum, leaving room for the record that failed() may add next.
    while (m_addresses.size() >= MaxAddresses)
        m_addresses.erase(m_addresses.begin());
}
