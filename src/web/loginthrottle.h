#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

class Clock;

// Log-in attempts per address: four failures are free, the fifth and every
// later one makes that address wait, 30 s at first, twice as long each time,
// at most an hour. A success forgets the address.
class LoginThrottle final
{
public:
    static constexpr int FreeFailures = 4;
    static constexpr qint64 FirstWaitSeconds = 30;
    static constexpr qint64 LongestWaitSeconds = 3600;
    static constexpr int MaxAddresses = 10000;

    explicit LoginThrottle(Clock *clock) : m_clock(clock) {}

    // Seconds the address must still wait before its next attempt (0: none).
    qint64 waitFor(const QString &address) const;
    void failed(const QString &address);
    void succeeded(const QString &address) { m_addresses.remove(address); }

private:
    struct Record
    {
        int failures = 0;
        QDateTime blockedUntil;
        QDateTime last;
    };
    void forgetOld();

    Clock *m_clock;
    QHash<QString, Record> m_addresses;
};
