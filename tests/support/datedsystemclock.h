#pragma once

#include "common/clock.h"
#include "common/systemclock.h"

#include <QDate>

// The wall clock's time of day and precise timers, on a date of the test's
// choosing: real-time tests of what depends on the day of the month.
class DatedSystemClock final : public Clock
{
    Q_OBJECT
public:
    explicit DatedSystemClock(const QDate &date, QObject *parent = nullptr);

    QDateTime now() const override;
    Timer *createTimer(QObject *parent) override;

private:
    QDate m_date;
    SystemClock m_system;
};
