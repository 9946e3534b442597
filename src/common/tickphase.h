#pragma once

class QTime;

// Ticks locked to the wall clock: a timer that keeps a phase fires a small
// margin after a multiple of its period of the time of day. Each re-arm is
// computed from the time of day again, so the lateness of one tick is not
// carried into the next and the phase holds all day.
class TickPhase final
{
public:
    // The schedule clock's margin after each fifth of a second. Its timers
    // never fire early on their own clock: the margin covers the millisecond
    // rounding of the time of day and a slewing wall clock. A tick that still
    // falls into the second before costs no more than the margin, since its
    // re-arm goes to the next phase point.
    static constexpr int ScheduleMargin = 10;
    // The one-second clock turns on the second itself, ahead of the schedule
    // clock, so that at midnight the new day is built before the schedule
    // clock's first tick of that second. A tick that comes a little early
    // shows the same digits once more and is followed at once by the next.
    static constexpr int ClockMargin = 0;

    // Milliseconds from now to the next tick of an interval timer that keeps
    // the phase: the first phase point after now + (interval - period), or
    // after now for an interval shorter than the period. It is never later
    // than interval, up to a period earlier after a late tick, and above 0.
    static int delay(const QTime &now, int interval, int period, int margin);
    // How far a moment lies past the latest phase point: 0 exactly on one.
    static int offset(const QTime &moment, int period, int margin);
};
