#pragma once

#include "clock.h"

#include <QList>
#include <QPointer>

class VirtualTimer;

// A clock for tests: time stands still until advance() moves it, and due
// timers fire in time order on the way, each at its exact due moment.
class VirtualClock final : public Clock
{
    Q_OBJECT
public:
    explicit VirtualClock(const QDateTime &start, QObject *parent = nullptr);

    QDateTime now() const override { return m_now; }
    Timer *createTimer(QObject *parent) override;

    // Moves time forward by milliseconds, firing every timer that falls due.
    void advance(qint64 milliseconds);
    // Moves time forward to moment (never backwards), firing due timers.
    void advanceTo(const QDateTime &moment);
    // Jumps to moment without firing anything (a clock set by hand); says so
    // with wallClockSet().
    void setNow(const QDateTime &moment);

private:
    friend class VirtualTimer;
    VirtualTimer *nextDue(const QDateTime &limit) const;

    QDateTime m_now;
    QList<QPointer<VirtualTimer>> m_timers;
    quint64 m_sequence = 0;
};
