/*
 * Starts a pending item ahead of its second with one timer, which each call of arm sets anew or
 * stops. arm keeps the key and the request for the timeout, which asks stillDue before it hands
 * the request to the dispatcher.
 */
#include "zonelead.h"

#include "common/clock.h"
#include "common/timeofday.h"
#include "common/timer.h"
#include "playback/playdispatcher.h"

#include <QTime>

ZoneLead::ZoneLead(Clock &clock, PlayDispatcher *dispatcher,
                   std::function<bool(const QString &)> stillDue, QObject *parent)
    : QObject(parent), m_clock(clock), m_dispatcher(dispatcher), m_stillDue(std::move(stillDue)),
      m_timer(clock.createTimer(this))
{
    m_timer->setObjectName(QStringLiteral("leadTimer"));
    connect(m_timer, &Timer::timeout, this, &ZoneLead::onTimeout);
}

void ZoneLead::arm(const QString &key, const PlayRequest &request, const QString &startTime)
{
    const int lead = key.isEmpty() ? 0 : m_dispatcher->aheadMs(request) - MarginMs;
    const qint64 untilStart =
        qint64(TimeOfDay::secondsOf(startTime)) * 1000 - QTime(0, 0).msecsTo(m_clock.currentTime());
    if (lead <= 0 || key == m_startedKey || untilStart <= 0) {
        m_timer->setInterval(0);
        return;
    }
    m_armedKey = key;
    m_request = request;
    // With 10000 ms to go and a lead of 950 the timer runs 9050 ms. A start already inside the
    // lead gets 1 ms, because 0 disarms.
    m_timer->setInterval(int(qMax<qint64>(1, untilStart - lead)));
}

void ZoneLead::onTimeout()
{
    m_timer->setInterval(0);
    if (!m_stillDue(m_armedKey))
        return;
    // From here on arm refuses this key, so later ticks do not start the item again.
    m_startedKey = m_armedKey;
    m_dispatcher->playAhead(m_request);
}
