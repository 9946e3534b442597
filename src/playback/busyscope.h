#pragma once

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>

// Marks a call that may block for as long as it runs: busySinceMs holds the
// moment it began (steadyMs()), 0 when nothing blocks. A scope inside another
// leaves the outer one's moment.
class BusyScope
{
public:
    explicit BusyScope(std::atomic<qint64> &busySinceMs) : m_busySinceMs(busySinceMs)
    {
        qint64 idle = 0;
        m_owner = m_busySinceMs.compare_exchange_strong(idle, std::max<qint64>(1, steadyMs()));
    }
    ~BusyScope()
    {
        if (m_owner)
            m_busySinceMs = 0;
    }
    Q_DISABLE_COPY_MOVE(BusyScope)

    static qint64 steadyMs()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

private:
    std::atomic<qint64> &m_busySinceMs;
    bool m_owner = false;
};
