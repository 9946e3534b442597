#pragma once

#include "common/clock.h"

#include <functional>

class VirtualClock;

// A clock over a virtual clock whose timers fire late: each countdown is
// lengthened by what lateness() returns (0 when it is not set), as a busy
// window thread delays a timer. now() is the virtual clock's.
class LateClock final : public Clock
{
    Q_OBJECT
public:
    explicit LateClock(VirtualClock &base, QObject *parent = nullptr);

    QDateTime now() const override;
    Timer *createTimer(QObject *parent) override;

    VirtualClock &base() { return m_base; }
    // Milliseconds a countdown starting now is late by.
    std::function<int()> lateness;

private:
    VirtualClock &m_base;
};
