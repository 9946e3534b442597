#pragma once

// The threads a bell's timing depends on run at a raised priority, so that a
// machine busy with other work still makes a bell audible within a few tens
// of milliseconds of its second: the window thread (the schedule clock lives
// there) and the threads that start a sound (the player's own thread, the
// sound server connection's thread it starts, GStreamer's streaming threads).
//
// What a thread gets depends on what the process may do (root, CAP_SYS_NICE,
// or rtprio and nice limits in /etc/security/limits.d): the playback threads
// real-time scheduling at the lowest real-time priority (below the sound
// server's), else a raised nice value; the window thread a raised nice value
// only. Where the process may not, the playback threads ask the desktop's
// RealtimeKit (see RealtimeKit). Without any of these the threads keep their
// priority and one line says so.
namespace ThreadPriority {

enum class Level { Normal, High, RealTime };
// The best a playback thread of this process got so far, and from whom.
enum class Obtained { Nothing, HighByRealtimeKit, High, RealTimeByRealtimeKit, RealTime };

constexpr int PlaybackRealTimePriority = 1;
constexpr int RaisedNice = -11;

// For a thread that starts sounds. What it starts (threads) inherits the level.
Level raisePlaybackThread();

// For the window thread: a raised nice value that the threads and programs
// it starts do not inherit.
Level raiseClockThread();

// The level the calling thread runs at.
Level current();

Obtained obtained();

} // namespace ThreadPriority
