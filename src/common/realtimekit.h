#pragma once

#include <QString>

// The desktop's RealtimeKit service (org.freedesktop.RealtimeKit1 on the
// system bus), which raises the threads of a process that may not raise
// them itself, within the limits it sets: the way sound servers get their
// threads real-time on a desktop without root or limits.d. The threads it
// raises do not hand the level down (reset on fork), and the process must
// bound its real-time CPU time (RLIMIT_RTTIME) at or below the service's
// maximum, which ask() sets before it asks.
//
// Blocking D-Bus calls with a short timeout: call from the thread to raise,
// never from the window thread.
namespace RealtimeKit {

enum class Answer { Granted, Refused, NoService };

// Real-time round-robin scheduling at priority (lowered to the service's
// maximum) for thread threadId of this process.
Answer makeRealTime(qint64 threadId, int priority, QString *reason = nullptr);
// A raised nice value (raised no further than the service's minimum).
Answer makeHighPriority(qint64 threadId, int nice, QString *reason = nullptr);

// How long a call may take.
constexpr int CallTimeoutMs = 500;

} // namespace RealtimeKit
