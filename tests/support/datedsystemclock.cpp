/*
 * Joins the fixed date with the system clock's time of day, so the date stays the same past
 * midnight.
 */
#include "datedsystemclock.h"

DatedSystemClock::DatedSystemClock(const QDate &date, QObject *parent) : Clock(parent), m_date(date)
{}

QDateTime DatedSystemClock::now() const
{
    return QDateTime(m_date, m_system.currentTime());
}

Timer *DatedSystemClock::createTimer(QObject *parent)
{
    return m_system.createTimer(parent);
}
