#pragma once

#include <QString>
#include <QStringList>

// One sound as every caller of playback asks for it: what, how loud, from
// where, until when, in which zones; and, for the features that come, how
// urgently. Playback starts it, fades and stops it at its stop time, and
// reports it played, failed or stopped (see TimedPlay).
struct PlayRequest
{
    // Position of a play that is no item of today's schedule; it marks no row.
    static constexpr int NotAnItem = 1000;

    QString target;           // bell key, sound file, playlist, folder or program
    int volume = 100;         // percent, normally 0 .. 100; not clamped
    qint64 startMs = 0;       // where in the sound to begin; every sound begins at 0 so far
    QString stopTime;         // time of day (8:10:00) to fade out and stop at; "" plays to its end
    QStringList zones;        // the zones (their outputs) to sound in; none: every zone
    int priority = 0;         // over whom a play may sound; every play is 0 so far
    int position = NotAnItem; // the item's row in today's list, or NotAnItem

    bool isTimed() const { return !stopTime.isEmpty(); }
};
