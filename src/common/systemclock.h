#pragma once

#include "clock.h"

// The wall clock, with precise QTimers.
class SystemClock final : public Clock
{
    Q_OBJECT
public:
    using Clock::Clock;

    QDateTime now() const override;
    Timer *createTimer(QObject *parent) override;
};
