/*
 * Keeps the console's sessions under their random ids. open() clears out what has expired, makes
 * room and adds a new session; use() finds one by id, erases it if it has run out and otherwise
 * restarts its idle time. Both hand back copies.
 */
#include "web/sessionstore.h"

#include "common/clock.h"
#include "web/passwordhash.h"

WebSession SessionStore::open(WebRole role)
{
    dropExpired();
    // Sessions are dropped by last use, not by log-in time, until one place is free: with 200
    // open, one goes.
    while (m_sessions.size() >= MaxSessions) {
        auto oldest = m_sessions.begin();
        for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
            if (it->lastUsed < oldest->lastUsed)
                oldest = it;
        }
        m_sessions.erase(oldest);
    }
    WebSession session;
    session.id = PasswordHash::randomText();
    session.token = PasswordHash::randomText();
    session.role = role;
    session.loggedIn = session.lastUsed = m_clock->now();
    m_sessions.insert(session.id, session);
    return session;
}

std::optional<WebSession> SessionStore::use(const QString &id)
{
    auto it = m_sessions.find(id);
    if (id.isEmpty() || it == m_sessions.end())
        return std::nullopt;
    if (expired(*it)) {
        m_sessions.erase(it);
        return std::nullopt;
    }
    it->lastUsed = m_clock->now();
    return *it;
}

bool SessionStore::expired(const WebSession &session) const
{
    const QDateTime now = m_clock->now();
    // Exactly 1800 idle seconds already count as expired. A clock set back to before the log-in
    // ends the session too.
    return session.lastUsed.secsTo(now) >= IdleSeconds ||
           session.loggedIn.secsTo(now) >= LongestSeconds || now < session.loggedIn;
}

void SessionStore::dropExpired()
{
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (expired(*it))
            it = m_sessions.erase(it);
        else
            ++it;
    }
}
