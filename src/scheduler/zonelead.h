#pragma once

#include "playback/playrequest.h"

#include <QObject>
#include <QString>

#include <functional>

class Clock;
class PlayDispatcher;
class Timer;

// A network zone (Snapcast) sounds its latency after it is fed, so the
// pending item starts there that much before its second (objectName
// "leadTimer"). The schedule arms it at every tick, so it comes to the
// millisecond however long the clock slept before; each item of a day is
// started ahead once.
class ZoneLead final : public QObject
{
    Q_OBJECT
public:
    // Started this much less early than the latency: the clients' small
    // drift then never brings a bell before its second, and the network
    // zones sound within a few ms of the local ones (which start a few tens
    // of ms into the second).
    static constexpr int MarginMs = 50;

    // stillDue(key): the item is still the pending one and may ring.
    ZoneLead(Clock &clock, PlayDispatcher *dispatcher,
             std::function<bool(const QString &)> stillDue, QObject *parent = nullptr);

    // The pending item (key names it for the day) starts at startTime; none
    // pending (key ""), an item without network zones or one whose second
    // has come disarms it.
    void arm(const QString &key, const PlayRequest &request, const QString &startTime);
    Timer *timer() const { return m_timer; }

private:
    void onTimeout();

    Clock &m_clock;
    PlayDispatcher *m_dispatcher;
    std::function<bool(const QString &)> m_stillDue;
    Timer *m_timer;
    QString m_armedKey;
    PlayRequest m_request;
    QString m_startedKey; // the item started ahead
};
