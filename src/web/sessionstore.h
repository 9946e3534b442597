#pragma once

#include "web/websession.h"

#include <optional>
#include <QHash>

class Clock;

// The console's sessions, in memory only (a restart logs everyone out).
// A session ends after 30 minutes unused or 12 hours after its log-in; the
// oldest is dropped when more than MaxSessions are open.
class SessionStore final
{
public:
    static constexpr qint64 IdleSeconds = 30 * 60;
    static constexpr qint64 LongestSeconds = 12 * 3600;
    static constexpr int MaxSessions = 200;

    explicit SessionStore(Clock *clock) : m_clock(clock) {}

    WebSession open(WebRole role);
    // The live session of that id, its use noted; none when unknown or expired.
    std::optional<WebSession> use(const QString &id);
    void close(const QString &id) { m_sessions.remove(id); }
    void closeAll() { m_sessions.clear(); }

private:
    bool expired(const WebSession &session) const;
    void dropExpired();

    Clock *m_clock;
    QHash<QString, WebSession> m_sessions;
};
